#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/BestTimes.h"
#include "world/Collision.h"
#include "world/MazeRun.h"

// One run of a maze, from the start pose to the win: the goal and its clock
// (MazeRun), this maze's best time, the line said at the end, the notice for
// a maze with nothing to win, and where R puts the player back.
//
// A run is won on the tick the player leaves through an exit or walks onto
// a goal cell. From then on the clock stands, the player stands (the camera
// may still turn) and the overlay shows the result until R starts again.
class RunSession {
 public:
  // Where and how the player stands at the start, and again after R.
  struct StartPose {
    glm::vec3 position{0.0f};
    float cameraYaw = 0.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // the player's heading
    float playerYaw = 90.0f;                // its model's angle, in degrees
  };
  StartPose start;

  MazeRun run;
  uint64_t mazeHash = 0;  // this maze among the best times
  BestTimes bestTimes;
  std::optional<uint32_t> bestTicks;  // this maze's best, if it has one
  bool newBest = false;               // the run just won set it
  // "Escaped in M:SS.t" or "Reached the goal in M:SS.t", once won.
  char result[48] = "";

  // Off for a run played again by a tool (a run verified, a ghost): no best
  // time read or saved, nothing said.
  bool keepsRecords = true;

  // How long the notice of a maze without a goal stays up, in ticks.
  static constexpr uint32_t kNoticeTicks = 5 * 60;
  static constexpr const char* kNoGoalNotice = "No exit in this maze: explore freely";
  uint32_t noticeTicksLeft = 0;

  // A new maze: the goal from its grid and cells, its best time read from
  // `recordPath` when it has a goal (nothing is read otherwise), the clock
  // at zero. A maze with nothing to win says so once on standard output.
  void begin(const CollisionGrid& grid, float cellSize, const std::vector<uint8_t>& cellKinds,
             uint64_t hash, const std::string& recordPath);
  // One tick of the player going from `before` to `after`. Returns true on
  // the tick the run is won; then the result is kept, said on standard
  // output and, when it is a new best, saved.
  bool tick(const glm::vec3& before, const glm::vec3& after);
  // The clock back to zero, the result cleared; the goal and the best kept.
  void restart();

  // A best time that could not be saved because another process held the
  // record's lock: tried again every kRetryTicks ticks (tick() does it) for
  // kRetryWindowTicks, then one line says it is kept and will be saved at
  // the next chance: the next win, or when the game ends
  // (saveBeforeQuit). The game never waits on the lock meanwhile.
  static constexpr uint32_t kRetryTicks = 6, kRetryWindowTicks = 2 * 60;
  void retrySave();
  // The last chance, as the game ends: a few tries over at most half a
  // second, then a line if it still could not be saved.
  void saveBeforeQuit();

  // Movement input is ignored once the run is won.
  bool playerHeld() const { return run.won(); }
  bool noticeShowing() const { return noticeTicksLeft > 0; }

 private:
  uint32_t retryTicks = 0;  // since the save was found waiting on the lock
  bool toldKept = false;    // the line that it is kept has been said
  void afterSave();
};
