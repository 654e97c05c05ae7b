/*
 * Turns the speed exponent into run ticks due in one game tick, and words the replay's progress,
 * pace and camera.
 */
#include "app/Replay.h"

#include <cstdio>

#include "world/MazeRun.h"

uint32_t Replay::ticksThisTick() {
  if (paused || ended()) return 0;
  // Speed 3 gives 8 ticks a call; speed -2 returns 0 three times, then 1 on the fourth.
  if (speed >= 0) return 1u << speed;
  // Slower than the game: one of the run's ticks every 2, or 4, of its own.
  if (++owed < (1u << -speed)) return 0;
  owed = 0;
  return 1;
}

void Replay::describe(char* out, size_t size) const {
  char now[24], all[24], pace[16];
  formatRunTime(at, now, sizeof now);
  formatRunTime(length(), all, sizeof all);
  if (speed >= 0)
    std::snprintf(pace, sizeof pace, "%u x", 1u << speed);
  else
    std::snprintf(pace, sizeof pace, "1/%u x", 1u << -speed);
  const char* views[] = {"as played", "at the head", "free camera"};
  std::snprintf(out, size, "Replay %s of %s, %s, %s%s", now, all, pace,
                views[static_cast<int>(view)], paused ? ", paused" : ended() ? ", ended" : "");
}
