/*
 * Checks a maze on a worker thread while it is being edited. reset and update queue cells under
 * the mutex and count the hand-in; checkHandedIn swaps the queue out, brings its own copy up to
 * date and runs checkMaze with the mutex released, then stores the report for takeReport. reset
 * has to come first, since it alone tries to start the worker and supplies the whole maze that
 * later changes are laid over.
 */
#include "world/MazeEditCheck.h"

#include <utility>

#include "base/Threads.h"

void markPathJoins(MazeReport& report) {
  const size_t n = report.cellMarks.size();
  const int w = report.width;
  for (const std::vector<CellPos>* path : {&report.pathToExit, &report.pathToGoal})
    for (size_t k = 1; k < path->size(); ++k) {
      const CellPos a = (*path)[k - 1], b = (*path)[k];
      const size_t ia = static_cast<size_t>(a.y) * static_cast<size_t>(w) + static_cast<size_t>(a.x);
      const size_t ib = static_cast<size_t>(b.y) * static_cast<size_t>(w) + static_cast<size_t>(b.x);
      if (ia >= n || ib >= n) continue;
      // With a width of 5, a step from (1, 2) to (2, 2) sets right on cell 11 and left on cell 12.
      // The bits are or-ed in, so a cell in mid-path keeps the joins to both its neighbours.
      if (b.x > a.x) report.cellMarks[ia] |= kCellPathRight, report.cellMarks[ib] |= kCellPathLeft;
      if (b.x < a.x) report.cellMarks[ia] |= kCellPathLeft, report.cellMarks[ib] |= kCellPathRight;
      if (b.y > a.y) report.cellMarks[ia] |= kCellPathDown, report.cellMarks[ib] |= kCellPathUp;
      if (b.y < a.y) report.cellMarks[ia] |= kCellPathUp, report.cellMarks[ib] |= kCellPathDown;
    }
}

LiveMazeCheck::~LiveMazeCheck() {
  {
    // Without the mutex the worker could test the flag, miss the notify and sleep on, and join
    // would never return.
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

void LiveMazeCheck::startWorker() {
  if (workerTried) return;
  workerTried = true;
  // Refused, the checks run on the caller's thread (checkHandedIn below).
  startThread(worker, [this] { work(); });
}

void LiveMazeCheck::reset(const std::vector<MazeCell>& cells, int w, int h, uint64_t revision) {
  startWorker();
  std::unique_lock<std::mutex> lock(mutex);
  freshMaze = true;
  freshCells = cells;
  freshWidth = w;
  freshHeight = h;
  // Changes still queued belong to the maze being replaced; left in, they would be painted over
  // the fresh cells.
  changes.clear();
  handedRevision = revision;
  ++handedIn;
  if (!worker.joinable()) {
    checkHandedIn(lock);
    return;
  }
  lock.unlock();
  wake.notify_one();
}

void LiveMazeCheck::update(const std::vector<uint32_t>& changed, const std::vector<MazeCell>& cells,
                           uint64_t revision) {
  std::unique_lock<std::mutex> lock(mutex);
  // Values are copied here, so the worker never reads the editor's own cells.
  for (uint32_t i : changed)
    if (i < cells.size()) changes.push_back({i, cells[i]});
  handedRevision = revision;
  ++handedIn;
  if (!worker.joinable()) {
    checkHandedIn(lock);
    return;
  }
  lock.unlock();
  wake.notify_one();
}

void LiveMazeCheck::work() {
  // A check is never waited on while editing: the frames come first.
  runThisThreadInTheBackground();
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return stopping || handedIn != takenIn; });
    if (stopping) return;
    checkHandedIn(lock);
  }
}

void LiveMazeCheck::checkHandedIn(std::unique_lock<std::mutex>& lock) {
  if (handedIn == takenIn) return;
  // Taken under the lock, checked without it: the editor hands in more
  // meanwhile, for the next check.
  const uint64_t revision = handedRevision, sequence = handedIn;
  // Three hand-ins during the first check leave handedIn at 4 and takenIn at 1; the next check
  // takes all three together and moves takenIn, then madeIn, straight to 4.
  takenIn = sequence;
  bool fresh = freshMaze;
  std::vector<MazeCell> freshOnes;
  if (fresh) {
    freshOnes.swap(freshCells);
    width = freshWidth;
    height = freshHeight;
    freshMaze = false;
  }
  std::vector<Change> taken;
  taken.swap(changes);
  lock.unlock();

  if (fresh) copy.swap(freshOnes);
  for (const Change& c : taken)
    if (c.index < copy.size()) copy[c.index] = c.cell;
  MazeReport report = checkMaze(copy, width, height, ImageFormat::Png);
  markPathJoins(report);

  lock.lock();
  // A report not yet taken is overwritten here, so takeReport gives the latest alone.
  newest = std::move(report);
  newestRevision = revision;
  newestWaiting = true;
  madeIn = sequence;
  made.notify_all();
}

bool LiveMazeCheck::takeReport(MazeReport& report, uint64_t& revision) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!newestWaiting) return false;
  report = std::move(newest);
  newest = MazeReport{};
  revision = newestRevision;
  newestWaiting = false;
  return true;
}

void LiveMazeCheck::waitForReport() {
  std::unique_lock<std::mutex> lock(mutex);
  made.wait(lock, [this] { return madeIn == handedIn; });
}

uint64_t LiveMazeCheck::revision() const {
  std::lock_guard<std::mutex> lock(mutex);
  return handedRevision;
}
