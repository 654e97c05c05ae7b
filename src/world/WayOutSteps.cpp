/*
 * Finds each cell's distance to the nearest way out with a single breadth-first walk that starts
 * from all the ways out together, instead of one search per cell.
 */
#include "world/WayOutSteps.h"

#include "base/CellKind.h"

std::vector<int32_t> stepsToWayOut(const std::vector<uint8_t>& cellKinds, int width, int height) {
  // A negative side counts as 0, so it cannot turn into a huge unsigned size.
  const size_t cells = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
  std::vector<int32_t> steps(cells, -1);
  if (cells == 0 || cellKinds.size() != cells) return steps;
  auto floorAt = [&](size_t i) { return isFloorKind(static_cast<CellKind>(cellKinds[i])); };
  // A walk outward from every way out at once, a ring of cells at a time.
  std::vector<uint32_t> ring;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const CellKind kind = static_cast<CellKind>(cellKinds[i]);
      if (kind == CellKind::Goal || isExitCell(kind, x, y, width, height)) {
        steps[i] = 0;
        ring.push_back(static_cast<uint32_t>(i));
      }
    }
  // The queue grows while it is read, hence the index: push_back may move the storage. Cells leave
  // it in order of distance, so the first value a cell gets is its smallest. Five floor cells in a
  // row with a way out at both ends get 0, 1, 2, 1, 0.
  for (size_t next = 0; next < ring.size(); ++next) {
    const uint32_t i = ring[next];
    const int x = static_cast<int>(i % static_cast<uint32_t>(width)), y = static_cast<int>(i / static_cast<uint32_t>(width));
    const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& a : around) {
      if (a[0] < 0 || a[1] < 0 || a[0] >= width || a[1] >= height) continue;
      const size_t j = static_cast<size_t>(a[1]) * static_cast<size_t>(width) + static_cast<size_t>(a[0]);
      if (steps[j] >= 0 || !floorAt(j)) continue;
      steps[j] = steps[i] + 1;
      ring.push_back(static_cast<uint32_t>(j));
    }
  }
  return steps;
}
