#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "world/MazeCheck.h"

// What the menus show beside a maze image without playing it: whether it
// reads, its size, its content's hash (its best time's key), and the level
// checker's verdict (world/MazeCheck.h): playable, or how many problems.
struct MazeFacts {
  enum class State : uint8_t { Pending, Unreadable, Read };
  State state = State::Pending;
  std::string why;  // Unreadable: the reason (describeMazeLoadFailure)
  int width = 0, height = 0;
  uint64_t hash = 0;
  int problems = 0;          // of the checker's
  bool wayOut = false;       // an exit or a goal cell the start reaches
  int64_t stepsToWayOut = -1;  // along the shortest way, when there is one
  // "playable", "2 problems", "cannot be read"
  std::string verdict() const;
};

// The facts of one maze image, read and checked now (the worker's step).
MazeFacts surveyMaze(const std::string& path);

// The facts of a list of images, found on a thread of their own so a menu
// never freezes over a folder of large mazes: start() hands the list over,
// poll() (each tick) takes what is done. When no thread can be had
// (base/Threads.h), poll() does one image a call on the caller's thread
// instead. A new start(), or the survey's end, stops the work before.
class MazeSurvey {
 public:
  MazeSurvey() = default;
  ~MazeSurvey();
  MazeSurvey(const MazeSurvey&) = delete;
  MazeSurvey& operator=(const MazeSurvey&) = delete;

  void start(std::vector<std::string> paths);
  // The same, done at once on the caller's thread: for a few small images
  // (a pack's), whose facts a page wants before its first frame.
  void startNow(std::vector<std::string> paths);
  void stop();
  // Copies finished facts into results(); true when any changed.
  bool poll();
  const std::vector<MazeFacts>& results() const { return facts; }
  bool done() const;
  // Whether the last start() got a thread (false: poll does the work).
  bool threaded() const { return onThread; }

 private:
  void work();
  std::vector<std::string> paths;
  std::vector<MazeFacts> facts;  // the caller's copy
  std::thread worker;
  bool onThread = false;
  size_t nextInline = 0;  // without a thread: the next image poll() does
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::vector<MazeFacts> found;  // the worker's, under the mutex
  std::vector<bool> fresh;       // found but not yet copied
  size_t doneCount = 0;
};
