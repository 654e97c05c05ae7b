/*
 * Reads maze images, runs the level checker on each and hands the facts to a menu without making
 * it wait. start() gives the list to a thread running work(), which stores each result in `found`
 * and flags it in `fresh` under the mutex; poll() copies the flagged ones into `facts`, which the
 * worker never touches. Without a thread, poll() surveys one image a call itself. start() and
 * startNow() call stop() before they change `paths`, because the worker reads it without the lock.
 */
#include "app/MazeSurvey.h"

#include <algorithm>

#include "base/Threads.h"
#include "world/MazeImage.h"
#include "world/MazeRun.h"
#include "world/MazeScan.h"

std::string MazeFacts::verdict() const {
  switch (state) {
    case State::Pending: return "checking...";
    case State::Unreadable: return "cannot be read";
    case State::Read: break;
  }
  if (problems == 0) return wayOut ? "playable" : "playable, no way out";
  return problems == 1 ? "1 problem" : std::to_string(problems) + " problems";
}

MazeFacts surveyMaze(const std::string& path) {
  MazeFacts f;
  std::vector<MazeCell> cells;
  LoadedImage read = loadMazeCells(path.c_str(), cells);
  if (read.result != ImageLoadResult::Loaded) {
    f.state = MazeFacts::State::Unreadable;
    f.why = describeMazeLoadFailure(read);
    return f;
  }
  f.state = MazeFacts::State::Read;
  f.width = read.size.width;
  f.height = read.size.height;
  f.hash = mazeContentHash(cells, f.width, f.height);
  MazeReport report = checkMaze(cells, f.width, f.height, read.size.format);
  f.problems = static_cast<int>(report.problems().size());
  int64_t exitSteps = report.exitReachable() ? static_cast<int64_t>(report.pathToExit.size()) - 1 : -1;
  int64_t goalSteps = report.goalReachable() ? static_cast<int64_t>(report.pathToGoal.size()) - 1 : -1;
  f.wayOut = exitSteps >= 0 || goalSteps >= 0;
  // -1 means out of reach, so a plain minimum would not do: exit -1 and goal 30 give 30, exit 12
  // and goal 30 give 12, and both -1 stay -1.
  f.stepsToWayOut = exitSteps < 0 ? goalSteps : goalSteps < 0 ? exitSteps : std::min(exitSteps, goalSteps);
  return f;
}

MazeSurvey::~MazeSurvey() { stop(); }

// Waits for the image in hand, as the worker looks at `cancel` only between images. The flag is
// cleared after the join, or the next worker would quit at once.
void MazeSurvey::stop() {
  cancel = true;
  if (worker.joinable()) worker.join();
  cancel = false;
  onThread = false;
}

void MazeSurvey::start(std::vector<std::string> list) {
  stop();
  paths = std::move(list);
  facts.assign(paths.size(), MazeFacts{});
  {
    std::lock_guard<std::mutex> lock(mutex);
    found.assign(paths.size(), MazeFacts{});
    fresh.assign(paths.size(), false);
    doneCount = 0;
  }
  nextInline = 0;
  if (paths.empty()) return;
  onThread = startThread(worker, [this] { work(); });
}

void MazeSurvey::startNow(std::vector<std::string> list) {
  stop();
  paths = std::move(list);
  facts.clear();
  for (const std::string& path : paths) facts.push_back(surveyMaze(path));
  std::lock_guard<std::mutex> lock(mutex);
  found.clear();
  fresh.clear();
  nextInline = paths.size();
}

void MazeSurvey::work() {
  for (size_t i = 0; i < paths.size() && !cancel; ++i) {
    // The slow survey runs before the lock is taken, so poll() never waits for an image to be
    // read.
    MazeFacts f = surveyMaze(paths[i]);
    std::lock_guard<std::mutex> lock(mutex);
    found[i] = std::move(f);
    fresh[i] = true;
    ++doneCount;
  }
}

bool MazeSurvey::poll() {
  if (!onThread) {
    if (nextInline >= paths.size()) return false;
    facts[nextInline] = surveyMaze(paths[nextInline]);
    ++nextInline;
    return true;
  }
  bool changed = false;
  std::lock_guard<std::mutex> lock(mutex);
  for (size_t i = 0; i < fresh.size(); ++i)
    if (fresh[i]) {
      facts[i] = found[i];
      fresh[i] = false;
      changed = true;
    }
  return changed;
}

bool MazeSurvey::done() const {
  for (const MazeFacts& f : facts)
    if (f.state == MazeFacts::State::Pending) return false;
  return true;
}
