#include "world/CameraClearance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Where the ray origin + back * t enters the box [lo, hi] (per axis), for
// t in [0, limit]; `limit` when it does not, or when it starts inside.
float entryDistance(const glm::vec3& origin, const glm::vec3& back, const glm::vec3& lo,
                    const glm::vec3& hi, float limit) {
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    if (back[axis] == 0.0f) {
      if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return limit;  // parallel, outside
      continue;
    }
    float a = (lo[axis] - origin[axis]) / back[axis];
    float b = (hi[axis] - origin[axis]) / back[axis];
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
  }
  if (enter > leave || leave < 0.0f) return limit;  // missed, or behind the head
  if (enter < 0.0f) return limit;                   // the head stands in it already
  return std::min(enter, limit);
}

}  // namespace

float clearCameraDistance(const CollisionGrid& grid, float cellSize, float wallHeight,
                          const glm::vec3& head, const glm::vec3& direction, float distance,
                          float margin) {
  if (!(distance > 0.0f)) return distance;
  const glm::vec3 back = -direction;
  float best = distance;

  // The floor, kept `margin` below the eye.
  if (back.y < 0.0f) {
    float t = (margin - head.y) / back.y;
    best = std::clamp(t, 0.0f, best);
  }

  if (!(cellSize > 0.0f) || grid.empty()) return best;
  const glm::vec3 end = head + back * best;
  const float reach = cellSize * 0.5f + margin;
  // The cells whose widened boxes the line's own box can touch.
  auto range = [&](float a, float b, int64_t count, int64_t& first, int64_t& last) {
    double lo = (std::min(a, b) - reach) / static_cast<double>(cellSize);
    double hi = (std::max(a, b) + reach) / static_cast<double>(cellSize);
    first = 0;
    last = -1;
    if (!(lo <= hi)) return;  // not a number: nothing to test
    lo = std::max(std::floor(lo), 0.0);
    hi = std::min(std::ceil(hi), static_cast<double>(count) - 1.0);
    if (lo > hi) return;
    first = static_cast<int64_t>(lo);
    last = static_cast<int64_t>(hi);
  };
  int64_t i0, i1;
  range(head.x, end.x, static_cast<int64_t>(grid.size()), i0, i1);
  for (int64_t i = i0; i <= i1; ++i) {
    const std::vector<uint8_t>& column = grid[static_cast<size_t>(i)];
    int64_t j0, j1;
    range(head.z, end.z, static_cast<int64_t>(column.size()), j0, j1);
    for (int64_t j = j0; j <= j1; ++j) {
      if (column[static_cast<size_t>(j)] != 0) continue;
      float cx = static_cast<float>(i) * cellSize, cz = static_cast<float>(j) * cellSize;
      glm::vec3 lo(cx - reach, -std::numeric_limits<float>::infinity(), cz - reach);
      glm::vec3 hi(cx + reach, wallHeight + margin, cz + reach);
      best = entryDistance(head, back, lo, hi, best);
    }
  }
  return best;
}
