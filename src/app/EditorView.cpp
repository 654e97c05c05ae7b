/*
 * Converts between maze cells and window pixels for a maze that can be zoomed and panned. The
 * shared state is the view's rectangle, the maze's size, an index into the zoom table and the
 * window position of the maze's corner, which may lie far outside the view. Changes to these are
 * followed by a check that part of the maze stays visible, except in fit(), which places the maze
 * itself. fit() measures the maze against the view, so both must be set before it.
 */
#include "app/EditorView.h"

#include <algorithm>
#include <cmath>

namespace {

// Floor division: the cell left of the origin is -1, not 0.
int64_t floorDiv(int64_t a, int64_t b) {
  // Division in C++ rounds towards zero: -1 / 8 gives 0 and is moved to -1, while -8 / 8 is exact
  // and stays.
  const int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

void EditorView::setArea(int x, int y, int width, int height) {
  view = Rect{x, y, std::max(width, 0), std::max(height, 0)};
  keepInView();
}

void EditorView::setMaze(int width, int height) {
  mazeWidth = std::max(width, 0);
  mazeHeight = std::max(height, 0);
  keepInView();
}

int64_t EditorView::extentX() const {
  const Zoom& z = zoom();
  // Rounded up, so a last partial group of cells still gets its pixel: 9 cells at {1, 4} take (9 +
  // 3) / 4 = 3.
  return (int64_t{mazeWidth} * z.pixels + z.cells - 1) / z.cells;
}

int64_t EditorView::extentY() const {
  const Zoom& z = zoom();
  return (int64_t{mazeHeight} * z.pixels + z.cells - 1) / z.cells;
}

void EditorView::fit() {
  zoomIndex = 0;
  // Largest first, so the first that fits wins; index 0 stays when none does. A 20 x 15 maze in a
  // 640 x 480 view gets 32 pixels a cell.
  for (int i = kZoomCount - 1; i >= 0; --i) {
    const Zoom& z = kZooms[i];
    if (z.pixels > kFitLargest) continue;
    const int64_t w = (int64_t{mazeWidth} * z.pixels + z.cells - 1) / z.cells;
    const int64_t h = (int64_t{mazeHeight} * z.pixels + z.cells - 1) / z.cells;
    if (w <= view.width && h <= view.height) {
      zoomIndex = i;
      break;
    }
  }
  const int64_t w = extentX(), h = extentY();
  leftX = view.x + (w <= view.width ? (view.width - w) / 2 : 0);
  topY = view.y + (h <= view.height ? (view.height - h) / 2 : 0);
}

void EditorView::centreOn(int x, int y) {
  const Rect r = cellRect(x, y);
  // Moves the corner by the distance from the cell's middle to the view's; keepInView() may then
  // stop it short in a small view.
  leftX += (view.x + view.width / 2) - (r.x + r.width / 2);
  topY += (view.y + view.height / 2) - (r.y + r.height / 2);
  keepInView();
}

void EditorView::zoomAt(int px, int py, int steps) {
  const int next = std::clamp(zoomIndex + steps, 0, kZoomCount - 1);
  if (next == zoomIndex) return;
  const Zoom before = zoom(), after = kZooms[next];
  // The maze's point under the pointer, in cells, stays under it.
  const double mx = static_cast<double>(px - leftX) * before.cells / before.pixels;
  const double my = static_cast<double>(py - topY) * before.cells / before.pixels;
  zoomIndex = next;
  // With the pointer 100 pixels from the corner at {2, 1}, mx is 50; at {3, 1} that point lies 150
  // pixels in, so the corner moves 50 to the left.
  leftX = px - static_cast<int64_t>(std::llround(mx * after.pixels / after.cells));
  topY = py - static_cast<int64_t>(std::llround(my * after.pixels / after.cells));
  keepInView();
}

void EditorView::pan(int dx, int dy) {
  leftX += dx;
  topY += dy;
  keepInView();
}

void EditorView::keepInView() {
  auto keep = [](int64_t& origin, int64_t extent, int start, int length) {
    const int64_t kept = std::min<int64_t>(extent, kKeptInView);
    // For a view of 200 pixels from 0 and a maze of 1000, the corner may lie from -952 to 152.
    const int64_t lowest = start + kept - extent, highest = int64_t{start} + length - kept;
    // The limits cross when view and maze are both small, and std::clamp is undefined then, so the
    // corner is left as it is.
    if (lowest <= highest) origin = std::clamp(origin, lowest, highest);
  };
  keep(leftX, extentX(), view.x, view.width);
  keep(topY, extentY(), view.y, view.height);
}

EditorView::Cell EditorView::cellAtClamped(int px, int py) const {
  // Without cells the upper limit below would be -1, under the lower one.
  if (mazeWidth <= 0 || mazeHeight <= 0) return {};
  const Zoom& z = zoom();
  const int64_t x = floorDiv((px - leftX) * z.cells, z.pixels);
  const int64_t y = floorDiv((py - topY) * z.cells, z.pixels);
  return {static_cast<int>(std::clamp<int64_t>(x, 0, mazeWidth - 1)),
          static_cast<int>(std::clamp<int64_t>(y, 0, mazeHeight - 1))};
}

EditorView::Cell EditorView::cellAt(int px, int py) const {
  if (!view.contains(px, py) || mazeWidth <= 0 || mazeHeight <= 0) return {};
  const Zoom& z = zoom();
  // At {1, 8} pixel 3 gives cell 24, the first of the eight it stands for.
  const int64_t x = floorDiv((px - leftX) * z.cells, z.pixels);
  const int64_t y = floorDiv((py - topY) * z.cells, z.pixels);
  if (x < 0 || y < 0 || x >= mazeWidth || y >= mazeHeight) return {};
  return {static_cast<int>(x), static_cast<int>(y)};
}

EditorView::Rect EditorView::cellRect(int x, int y) const {
  const Zoom& z = zoom();
  if (z.cells > 1)
    return {static_cast<int>(leftX + x / z.cells), static_cast<int>(topY + y / z.cells), 1, 1};
  return {static_cast<int>(leftX + int64_t{x} * z.pixels), static_cast<int>(topY + int64_t{y} * z.pixels),
          z.pixels, z.pixels};
}

EditorView::Rect EditorView::visibleMaze() const {
  const int64_t x0 = std::max<int64_t>(leftX, view.x), y0 = std::max<int64_t>(topY, view.y);
  const int64_t x1 = std::min<int64_t>(leftX + extentX(), int64_t{view.x} + view.width);
  const int64_t y1 = std::min<int64_t>(topY + extentY(), int64_t{view.y} + view.height);
  if (x1 <= x0 || y1 <= y0) return {};
  // Already clipped to the view, so the 64-bit values fit an int.
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}
