#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "app/RunFile.h"

class Game;

// The best run of the maze being played, raced: a translucent figure that
// walks it exactly as it was walked, and the time against it at a few
// split points on the way.
//
// The ghost is the best run played again beside the live one, on a game of
// its own that is simulated and never drawn (it costs a tick of the
// simulation a tick). It stands at the start until the player sets off,
// then takes its own first step on the player's first and goes on a tick
// for each of the player's ticks, so both clocks run together; it never
// collides with anything. The split points are where the player first
// comes within three quarters, half and a quarter of the start's distance
// to the nearest way out, in steps; the best run's times there are found
// by playing it through once when the ghost is made.
class Ghost {
 public:
  static constexpr int kSplits = 3;
  // How long a split's difference stays up, in ticks.
  static constexpr uint32_t kSplitShownTicks = 4 * 60;
  static constexpr float kOpacity = 0.4f;

  Ghost();
  ~Ghost();
  Ghost(const Ghost&) = delete;
  Ghost& operator=(const Ghost&) = delete;

  // Shown or hidden (G, and the settings); it races all the same.
  bool shown = true;

  // The best run of the maze `live` plays, made ready at its start, when
  // the maze has one that agrees with its best time; none otherwise.
  void prepare(const Game& live);
  void clear();
  bool ready() const { return runner != nullptr; }
  // After a tick of the live game: once the player has set off, a tick of
  // the best run; the split points the player reached.
  void follow(const Game& live);

  glm::vec3 position() const;
  glm::vec3 direction() const;
  // The model's angle, eased toward the heading a frame at a time.
  float modelYaw = 90.0f;

  // The last split point the player reached (1 to kSplits, 0 for none yet)
  // and the player's time there against the best run's, in ticks (below 0:
  // ahead); shown while splitTicksLeft counts down.
  int split = 0;
  int32_t splitDifference = 0;
  uint32_t splitTicksLeft = 0;

 private:
  std::unique_ptr<Game> runner;
  RunFile best;
  size_t next = 0;  // the best run's next input
  // Steps to the nearest way out, cell by cell, and the split points'.
  std::vector<int32_t> steps;
  int width = 0, height = 0;
  float cellSize = 0.0f;
  int32_t splitSteps[kSplits] = {};
  uint32_t bestSplit[kSplits] = {};  // the best run's clock there (0: never)
  bool passed[kSplits] = {};         // the live run reached it
  int32_t stepsAt(const glm::vec3& position) const;
};
