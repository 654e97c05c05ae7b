#include "app/RunSession.h"

#include <cstdio>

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
  if (!run.update(before, after)) return false;
  if (!keepsRecords) return true;
  char time[24];
  formatRunTime(run.ticks, time, sizeof time);
  newBest = bestTimes.record(mazeHash, run.ticks);
  // The record as merged with the file: another game's better time shows.
  bestTicks = bestTimes.best(mazeHash);
  std::snprintf(result, sizeof result, "%s in %s", run.escaped ? "Escaped" : "Reached the goal",
                time);
  std::printf("%s%s\n", result, newBest ? "  New best!" : "");
  return true;
}

void RunSession::restart() {
  run.restart();
  newBest = false;
  result[0] = '\0';
}
