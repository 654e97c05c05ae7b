#include "world/MazeRun.h"

#include "base/Hash.h"

#include <algorithm>
#include <cstdio>

bool mazeHasExit(const CollisionGrid& grid) {
  if (grid.empty()) return false;
  for (const std::vector<uint8_t>* column : {&grid.front(), &grid.back()})
    for (uint8_t cell : *column)
      if (cell != 0) return true;
  for (const std::vector<uint8_t>& column : grid)
    if (!column.empty() && (column.front() != 0 || column.back() != 0)) return true;
  return false;
}

void MazeRun::reset(const CollisionGrid& grid, float cellSize) {
  hasExit = mazeHasExit(grid);
  size_t rows = 0;
  for (const std::vector<uint8_t>& column : grid) rows = std::max(rows, column.size());
  float half = cellSize * 0.5f;
  minX = -half;
  minZ = -half;
  maxX = static_cast<float>(grid.size()) * cellSize - half;
  maxZ = static_cast<float>(rows) * cellSize - half;
  restart();
}

void MazeRun::restart() {
  started = false;
  escaped = false;
  ticks = 0;
}

bool MazeRun::update(const glm::vec3& before, const glm::vec3& after) {
  if (!hasExit || escaped) return false;
  if (!started && after != before) started = true;
  if (!started) return false;
  ++ticks;
  bool outside = after.x < minX || after.x > maxX || after.z < minZ || after.z > maxZ;
  if (outside) escaped = true;
  return escaped;
}

uint64_t mazeContentHash(const std::vector<MazeCell>& cells, int width, int height) {
  int32_t size[2] = {width, height};
  uint64_t hash = fnv1a(size, sizeof size);
  for (const MazeCell& c : cells) {
    const uint8_t rgb[3] = {c.red, c.green, c.blue};
    hash = fnv1a(rgb, 3, hash);
  }
  return hash;
}

void formatRunTime(uint32_t ticks, char* out, size_t size) {
  uint32_t tenths = ticks / 6;  // 60 ticks a second
  std::snprintf(out, size, "%u:%02u.%u", tenths / 600, tenths / 10 % 60, tenths % 10);
}
