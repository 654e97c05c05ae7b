/*
 * Keeps one byte for each maze cell and sets it once the player has had the cell in sight. reset
 * sizes the grid, then lookFrom marks cells through see, which does the bounds check for it. The
 * last cell looked from is remembered, so repeated calls from one cell cost little.
 */
#include "world/SeenCells.h"

#include <algorithm>
#include <cmath>

#include "base/CellKind.h"

void SeenCells::reset(int w, int h) {
  width = std::max(w, 0);
  height = std::max(h, 0);
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  lastX = lastY = -1;
}

// Forgetting the last cell matters: otherwise a player standing still would see nothing new until
// the next step.
void SeenCells::clear() {
  std::fill(cells.begin(), cells.end(), 0);
  lastX = lastY = -1;
}

void SeenCells::see(int x, int y) {
  if (x >= 0 && y >= 0 && x < width && y < height)
    cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 1;
}

void SeenCells::lookFrom(const std::vector<uint8_t>& cellKinds, const glm::vec3& position,
                         float cellSize) {
  if (width == 0 || height == 0 || !(cellSize > 0.0f) ||
      cellKinds.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return;
  float fx = std::floor(position.x / cellSize + 0.5f), fy = std::floor(position.z / cellSize + 0.5f);
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(width) && fy < static_cast<float>(height)))
    return;  // off the maze (or not a number): nothing new in sight
  int x = static_cast<int>(fx), y = static_cast<int>(fy);
  if (x == lastX && y == lastY) return;
  lastX = x;
  lastY = y;

  auto floor = [&](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < width && cy < height &&
           isFloorKind(static_cast<CellKind>(
               cellKinds[static_cast<size_t>(cy) * static_cast<size_t>(width) + static_cast<size_t>(cx)]));
  };
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) see(x + dx, y + dy);
  constexpr int kDx[4] = {1, -1, 0, 0}, kDy[4] = {0, 0, 1, -1};
  for (int d = 0; d < 4; ++d) {
    int cx = x + kDx[d], cy = y + kDy[d];
    while (floor(cx, cy)) {
      see(cx, cy);
      // Swapping the two step arrays gives the sideways step: looking along (1, 0), these are the
      // cells at cy + 1 and cy - 1.
      see(cx + kDy[d], cy + kDx[d]);  // the two cells beside the look
      see(cx - kDy[d], cy - kDx[d]);
      cx += kDx[d];
      cy += kDy[d];
    }
    // This may lie just outside the maze, where see does nothing.
    see(cx, cy);  // what stopped it
  }
}
