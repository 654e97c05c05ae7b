/*
 * Follows one maze from its start to its win and sees the winning time into the best times.
 * begin() sets up the goal and clock and reads the record, tick() passes each movement to MazeRun,
 * and the winning tick records the time and composes the result line. A save that finds the lock
 * held stays pending in bestTimes: later ticks retry it through retrySave(), and saveBeforeQuit()
 * makes the last tries. Both report through afterSave().
 */
#include "app/RunSession.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/PrintablePath.h"

void RunSession::begin(const CollisionGrid& grid, float cellSize,
                       const std::vector<uint8_t>& cellKinds, uint64_t hash,
                       const std::string& recordPath) {
  run.reset(grid, cellSize, &cellKinds);
  mazeHash = hash;
  bestTicks.reset();
  newBest = false;
  result[0] = '\0';
  noticeTicksLeft = 0;
  if (!keepsRecords) return;
  if (run.hasGoal()) {
    bestTimes.load(recordPath);
    bestTicks = bestTimes.best(mazeHash);
  } else {
    noticeTicksLeft = kNoticeTicks;
    std::printf("%s.\n", kNoGoalNotice);
  }
}

bool RunSession::tick(const glm::vec3& before, const glm::vec3& after) {
  if (noticeTicksLeft > 0) --noticeTicksLeft;
  retrySave();
  if (!run.update(before, after)) return false;
  if (!keepsRecords) return true;
  char time[24];
  formatRunTime(run.ticks, time, sizeof time);
  newBest = bestTimes.record(mazeHash, run.ticks);
  retryTicks = 0;  // a fresh second or two of tries for what is still unsaved
  afterSave();
  // The record as merged with the file: another game's better time shows.
  bestTicks = bestTimes.best(mazeHash);
  std::snprintf(result, sizeof result, "%s in %s", run.escaped ? "Escaped" : "Reached the goal",
                time);
  std::printf("%s%s\n", result, newBest ? "  New best!" : "");
  return true;
}

// A save still waiting on the lock is left alone: retryTicks and toldKept stay, so the earlier win
// goes on being retried.
void RunSession::restart() {
  run.restart();
  newBest = false;
  result[0] = '\0';
}

namespace {
// The pointer returned points into `out`, so the caller's string has to outlive its use and stay
// unchanged.
const char* lockOf(const std::string& path, std::string& out) {
  out = printablePath(path + ".lock");
  return out.c_str();
}
}  // namespace

// Speaks only after retrySave() has said the time is kept; a save that succeeds before then passes
// in silence.
void RunSession::afterSave() {
  if (bestTimes.lastSave == BestTimes::SaveResult::Saved && toldKept) {
    std::printf("Best times: the time kept earlier is saved now, in %s.\n",
                printablePath(bestTimes.path).c_str());
    toldKept = false;
  }
}

void RunSession::retrySave() {
  if (bestTimes.lastSave != BestTimes::SaveResult::Busy || !bestTimes.hasUnsaved() ||
      retryTicks >= kRetryWindowTicks)
    return;  // nothing waiting, or said: the next win or the end tries again
  // With 6 and 120 ticks this makes 20 tries, the last on tick 120 itself, so its outcome decides
  // whether the line below is said. The count then rests at 120 until a win sets it to zero.
  ++retryTicks;
  if (retryTicks % kRetryTicks == 0) {
    bestTimes.saveUnsaved();
    afterSave();
  }
  if (retryTicks == kRetryWindowTicks && bestTimes.lastSave == BestTimes::SaveResult::Busy &&
      !toldKept) {
    std::string lock;
    std::printf("Best times could not be saved now: another process holds %s. The time is kept "
                "and will be saved at the next chance (the next win, or when the game ends).\n",
                lockOf(bestTimes.path, lock));
    toldKept = true;
  }
}

void RunSession::saveBeforeQuit() {
  if (!bestTimes.hasUnsaved() || bestTimes.lastSave != BestTimes::SaveResult::Busy) return;
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (bestTimes.saveUnsaved() != BestTimes::SaveResult::Busy) break;
    usleep(50 * 1000);
  }
  afterSave();
  if (bestTimes.lastSave == BestTimes::SaveResult::Busy) {
    std::string lock;
    std::printf("Best times could not be saved to %s: another process still holds %s, so this "
                "game's unsaved time is lost.\n",
                printablePath(bestTimes.path).c_str(), lockOf(bestTimes.path, lock));
  }
}
