#include "world/Collision.h"

#include <algorithm>
#include <cassert>
#include <cmath>

ProbeHits probeEveryCell(const CollisionGrid& grid, float cellSize, const ProbeBox& xProbe,
                         const ProbeBox& zProbe) {
  ProbeHits hits;
  for (size_t i = 0; i < grid.size(); ++i)
    for (size_t j = 0; j < grid[i].size(); ++j) {
      if (grid[i][j] != 0) continue;
      int ci = static_cast<int>(i), cj = static_cast<int>(j);
      if (boxOverlapsCell(zProbe, ci, cj, cellSize)) hits.hitZ = true;
      if (boxOverlapsCell(xProbe, ci, cj, cellSize)) hits.hitX = true;
    }
  return hits;
}

namespace {

// Indices [first, last] of the cells along one axis that a box spanning
// [centre - half, centre + half] could touch, widened by two cells so that
// rounding can never leave out a cell the exact test would accept, and
// clipped to [0, count). Empty (first > last) when none can.
void nearbyRange(float centre, float half, float cellSize, int64_t count, int64_t& first,
                 int64_t& last) {
  first = 0;
  last = -1;
  double reach = std::fabs(static_cast<double>(half));  // a box turned inside out reaches no farther
  double lo = (static_cast<double>(centre) - reach) / cellSize - 0.5;
  double hi = (static_cast<double>(centre) + reach) / cellSize + 0.5;
  if (!(lo <= hi)) return;  // NaN: touches nothing
  lo = std::max(std::floor(lo) - 2.0, 0.0);
  hi = std::min(std::ceil(hi) + 2.0, static_cast<double>(count) - 1.0);
  if (lo > hi) return;
  first = static_cast<int64_t>(lo);
  last = static_cast<int64_t>(hi);
  assert(first >= 0 && last < count && "a probe's cell range must lie inside the grid");
}

bool touchesSolidCell(const CollisionGrid& grid, float cellSize, const ProbeBox& box) {
  if (!(cellSize > 0.0f)) {
    // Cells of no size or turned around: nothing to narrow the search by.
    for (size_t i = 0; i < grid.size(); ++i)
      for (size_t j = 0; j < grid[i].size(); ++j)
        if (grid[i][j] == 0 &&
            boxOverlapsCell(box, static_cast<int>(i), static_cast<int>(j), cellSize))
          return true;
    return false;
  }
  int64_t i0, i1;
  nearbyRange(box.centerX, box.halfX, cellSize, static_cast<int64_t>(grid.size()), i0, i1);
  for (int64_t i = i0; i <= i1; ++i) {
    const std::vector<uint8_t>& column = grid[static_cast<size_t>(i)];
    int64_t j0, j1;
    nearbyRange(box.centerZ, box.halfZ, cellSize, static_cast<int64_t>(column.size()), j0, j1);
    for (int64_t j = j0; j <= j1; ++j)
      if (column[static_cast<size_t>(j)] == 0 &&
          boxOverlapsCell(box, static_cast<int>(i), static_cast<int>(j), cellSize))
        return true;
  }
  return false;
}

}  // namespace

ProbeHits probeNearbyCells(const CollisionGrid& grid, float cellSize, const ProbeBox& xProbe,
                           const ProbeBox& zProbe) {
  ProbeHits hits;
  hits.hitX = touchesSolidCell(grid, cellSize, xProbe);
  hits.hitZ = touchesSolidCell(grid, cellSize, zProbe);
  return hits;
}
