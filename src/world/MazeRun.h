#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/Collision.h"
#include "world/MazeScan.h"

// The goal of a maze: leave it. An exit is a floor cell (white, red or
// blue) on the border of the maze image; a run is won when the player
// leaves the image's rectangle, which the border walls allow only through
// an exit. The clock counts ticks from the first tick the player moves to
// the tick it escapes.

// Whether the maze has any exit (a floor cell, 1 in the collision grid, on
// the border). Looks only at the border.
bool mazeHasExit(const CollisionGrid& grid);

struct MazeRun {
  bool hasExit = false;  // no exit: no goal, no clock
  // The image's rectangle in world x and z.
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  bool started = false;  // the player has moved since the start
  bool escaped = false;
  uint32_t ticks = 0;  // ticks run since the first movement, the escape's included

  // Sets the goal up for a grid of cells of `cellSize`, the clock at zero.
  void reset(const CollisionGrid& grid, float cellSize);
  // The clock back to zero, the goal kept: a restart.
  void restart();
  // One tick: the player went from `before` to `after`. Returns true on the
  // tick the player escapes.
  bool update(const glm::vec3& before, const glm::vec3& after);
};

// Names a maze by its content: its size and the red, green and blue of
// every cell in reading order (alpha and the file's encoding do not count).
uint64_t mazeContentHash(const std::vector<MazeCell>& cells, int width, int height);

// Writes ticks at 60 a second as "M:SS.t" (tenths, cut off, not rounded).
// `out` holds at least 24 bytes.
void formatRunTime(uint32_t ticks, char* out, size_t size);
