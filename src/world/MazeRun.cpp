/*
 * Derives from a collision grid how a maze can be won, then follows a run tick by tick until it
 * is. reset comes before update, which tests the rectangle and goal flags set there; restart
 * clears only the progress. The grid is indexed by column, then row, while cell kinds and
 * goalCells use y * width + x.
 */
#include "world/MazeRun.h"

#include "base/Hash.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/CellKind.h"

bool mazeHasExit(const CollisionGrid& grid) {
  if (grid.empty()) return false;
  for (const std::vector<uint8_t>* column : {&grid.front(), &grid.back()})
    for (uint8_t cell : *column)
      if (cell != 0) return true;
  // The first and last columns are done; this tests the top and bottom cell of each column,
  // skipping empty ones, which have no front().
  for (const std::vector<uint8_t>& column : grid)
    if (!column.empty() && (column.front() != 0 || column.back() != 0)) return true;
  return false;
}

void MazeRun::reset(const CollisionGrid& grid, float cellSize,
                    const std::vector<uint8_t>* cellKinds) {
  hasExit = mazeHasExit(grid);
  size_t rows = 0;
  for (const std::vector<uint8_t>& column : grid) rows = std::max(rows, column.size());
  this->cellSize = cellSize;
  width = static_cast<int>(grid.size());
  height = static_cast<int>(rows);
  float half = cellSize * 0.5f;
  // Cell centres lie on multiples of cellSize, so the edges are half a cell further out: 5 columns
  // of size 2 span -1 to 9.
  minX = -half;
  minZ = -half;
  maxX = static_cast<float>(grid.size()) * cellSize - half;
  maxZ = static_cast<float>(rows) * cellSize - half;

  hasGoalCells = false;
  goalCells.clear();
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Kinds of any other size are ignored, which keeps the indexing below in range.
  if (cellKinds != nullptr && cellKinds->size() == cells) {
    for (size_t i = 0; i < cells && !hasGoalCells; ++i)
      hasGoalCells = (*cellKinds)[i] == static_cast<uint8_t>(CellKind::Goal);
    if (hasGoalCells) {
      goalCells.assign(cells, false);
      for (size_t i = 0; i < cells; ++i)
        goalCells[i] = (*cellKinds)[i] == static_cast<uint8_t>(CellKind::Goal);
    }
  }
  restart();
}

void MazeRun::restart() {
  started = false;
  escaped = false;
  reachedGoal = false;
  ticks = 0;
}

// With cells of size 2, x = 2.9 gives floor(1.45 + 0.5) = 1, the cell spanning 1 to 3.
bool MazeRun::onGoalCell(const glm::vec3& position) const {
  if (!hasGoalCells || cellSize <= 0.0f) return false;
  // Cell (x, y) is centred on (x * cellSize, y * cellSize): the cell under a
  // point is its coordinate over the cell size, rounded.
  float fx = std::floor(position.x / cellSize + 0.5f), fz = std::floor(position.z / cellSize + 0.5f);
  if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(width) && fz < static_cast<float>(height)))
    return false;  // outside, or not a number
  size_t i = static_cast<size_t>(fz) * static_cast<size_t>(width) + static_cast<size_t>(fx);
  return goalCells[i];
}

bool MazeRun::update(const glm::vec3& before, const glm::vec3& after) {
  // A won run stops here, so the clock freezes and true is returned on the winning tick alone.
  if (!hasGoal() || won()) return false;
  if (!started && after != before) started = true;
  if (!started) return false;
  ++ticks;
  bool outside = after.x < minX || after.x > maxX || after.z < minZ || after.z > maxZ;
  if (outside && hasExit)
    escaped = true;
  else if (onGoalCell(after))
    reachedGoal = true;
  return won();
}

uint64_t mazeContentHash(const std::vector<MazeCell>& cells, int width, int height) {
  int32_t size[2] = {width, height};
  // The size goes in first, so the same cells arranged 2 x 3 and 3 x 2 feed the hash different
  // bytes.
  uint64_t hash = fnv1a(size, sizeof size);
  for (const MazeCell& c : cells) {
    const uint8_t rgb[3] = {c.red, c.green, c.blue};
    hash = fnv1a(rgb, 3, hash);
  }
  return hash;
}

void formatRunTime(uint32_t ticks, char* out, size_t size) {
  // For example, 3725 ticks are 620 tenths, written "1:02.0".
  uint32_t tenths = ticks / 6;  // 60 ticks a second
  std::snprintf(out, size, "%u:%02u.%u", tenths / 600, tenths / 10 % 60, tenths % 10);
}
