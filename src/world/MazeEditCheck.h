#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "world/MazeCheck.h"

// The checker's report of the maze being edited, kept current after every
// edit without holding the editor up: the very checkMaze that --check runs,
// on a copy of the cells of the checker's own, on a thread of its own. The
// editor hands it what changed and takes the newest report when one is
// ready; edits that come while a check runs are checked together next, so
// on a large maze (0.15 s of CPU a check at 2047 x 2047) the report lags by
// a check or two and never queues up. With no thread to be had the check
// runs at once on the caller's.
//
// The maze is checked as the editor saves it: a PNG, whatever it was read
// from (so a JPEG opened in the editor gets no word for its format).

// Bits the live report adds to MazeReport::cellMarks beside the checker's
// own (kCellReached, kCellOnPath): along the shortest paths, which of a
// cell's neighbours the path goes on to, so a picture can join them.
constexpr uint8_t kCellPathRight = 4;
constexpr uint8_t kCellPathLeft = 8;
constexpr uint8_t kCellPathDown = 16;
constexpr uint8_t kCellPathUp = 32;

// Sets those bits along the report's paths.
void markPathJoins(MazeReport& report);

class LiveMazeCheck {
 public:
  LiveMazeCheck() = default;
  ~LiveMazeCheck();
  LiveMazeCheck(const LiveMazeCheck&) = delete;
  LiveMazeCheck& operator=(const LiveMazeCheck&) = delete;

  // A maze checked afresh: the checker copies `cells` (width x height).
  // `revision` names the maze as it is now (MazeEdit::revision).
  void reset(const std::vector<MazeCell>& cells, int width, int height, uint64_t revision);
  // The cells at `changed` have changed since: their values now are in
  // `cells` (the editor's own, the same size as given to reset).
  void update(const std::vector<uint32_t>& changed, const std::vector<MazeCell>& cells,
              uint64_t revision);

  // The newest report made since the last call, and the revision it is of;
  // false when none has been made since.
  bool takeReport(MazeReport& report, uint64_t& revision);
  // Waits until the report of the last revision handed in has been made
  // (for tests and benchmarks; the editor never waits).
  void waitForReport();
  // The revision last handed in.
  uint64_t revision() const;
  // Whether the checks run on a thread of their own.
  bool threaded() const { return worker.joinable(); }

 private:
  struct Change {
    uint32_t index;
    MazeCell cell;
  };
  void startWorker();
  void work();
  // Takes what was handed in, checks it and keeps the report; called with
  // the lock held, which it lets go of while it checks.
  void checkHandedIn(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex;
  std::condition_variable wake, made;
  std::thread worker;
  bool workerTried = false;
  bool stopping = false;

  // Handed in, not yet taken by the check.
  bool freshMaze = false;
  std::vector<MazeCell> freshCells;
  int freshWidth = 0, freshHeight = 0;
  std::vector<Change> changes;
  uint64_t handedRevision = 0;
  // Hand-ins counted: what was handed in, taken by a check, and checked.
  uint64_t handedIn = 0, takenIn = 0, madeIn = 0;

  // The checker's own copy: only the check touches it.
  std::vector<MazeCell> copy;
  int width = 0, height = 0;

  // The newest report made.
  MazeReport newest;
  uint64_t newestRevision = 0;
  bool newestWaiting = false;
};
