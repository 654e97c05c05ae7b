#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/Collision.h"
#include "world/MazeScan.h"

// The goal of a maze: leave it, or reach a goal cell. An exit is a floor
// cell on the border of the maze image; a run is won when the player leaves
// the image's rectangle, which the border walls allow only through an exit,
// or when the player's position enters a goal cell (yellow). The clock
// counts ticks from the first tick the player moves to the tick the run is
// won, and then stops.

// Whether the maze has any exit (a floor cell, 1 in the collision grid, on
// the border). Looks only at the border.
bool mazeHasExit(const CollisionGrid& grid);

struct MazeRun {
  bool hasExit = false;       // a floor cell on the border
  bool hasGoalCells = false;  // a yellow cell
  // The image's rectangle in world x and z, and its cells.
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
  float cellSize = 0;
  int width = 0, height = 0;
  std::vector<bool> goalCells;  // row by row, when the maze has any
  bool started = false;  // the player has moved since the start
  bool escaped = false;      // won by leaving through an exit
  bool reachedGoal = false;  // won by walking onto a goal cell
  uint32_t ticks = 0;  // ticks run since the first movement, the winning one included

  // No exit and no goal cell: no clock, nothing to win.
  bool hasGoal() const { return hasExit || hasGoalCells; }
  bool won() const { return escaped || reachedGoal; }

  // Sets the goal up for a grid of cells of `cellSize`, the clock at zero.
  // `cellKinds` (a CellKind a cell, row by row) says where the goal cells
  // are; without it the maze has none.
  void reset(const CollisionGrid& grid, float cellSize,
             const std::vector<uint8_t>* cellKinds = nullptr);
  // The clock back to zero, the goal kept: a restart.
  void restart();
  // One tick: the player went from `before` to `after`. Returns true on the
  // tick the run is won.
  bool update(const glm::vec3& before, const glm::vec3& after);
  // Whether the cell under a position is a goal cell.
  bool onGoalCell(const glm::vec3& position) const;
};

// Names a maze by its content: its size and the red, green and blue of
// every cell in reading order (alpha and the file's encoding do not count).
uint64_t mazeContentHash(const std::vector<MazeCell>& cells, int width, int height);

// Writes ticks at 60 a second as "M:SS.t" (tenths, cut off, not rounded).
// `out` holds at least 24 bytes.
void formatRunTime(uint32_t ticks, char* out, size_t size);
