#pragma once
#include <cstdint>

// Where the maze editor shows the maze in its window: how large a cell is
// and where the maze stands, zoomed and panned. Whole window pixels only:
// from one pixel a cell up, every cell is a square of the same whole number
// of pixels, so its edges and marks are as crisp as the checker's picture;
// below that, one pixel shows every second, fourth or eighth cell. No
// OpenGL: the screen draws what this says.
class EditorView {
 public:
  // A zoom step: `pixels` window pixels for `cells` cells along a side.
  struct Zoom {
    int pixels, cells;
  };
  static constexpr Zoom kZooms[] = {{1, 8},  {1, 4},  {1, 2},  {1, 1},  {2, 1},
                                    {3, 1},  {4, 1},  {6, 1},  {8, 1},  {12, 1},
                                    {16, 1}, {24, 1}, {32, 1}, {48, 1}, {64, 1}};
  static constexpr int kZoomCount = static_cast<int>(sizeof kZooms / sizeof kZooms[0]);
  // A maze fitted to the view is shown at most this large, however small.
  static constexpr int kFitLargest = 32;
  // However far it is panned, this much of the maze (or all of a smaller
  // one) stays in view, so it can always be found again.
  static constexpr int kKeptInView = 48;

  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const {
      return px >= x && py >= y && px < x + width && py < y + height;
    }
  };
  struct Cell {
    int x = -1, y = -1;
    bool valid() const { return x >= 0; }
  };

  // The part of the window the maze is shown in, and the maze's size.
  void setArea(int x, int y, int width, int height);
  void setMaze(int width, int height);
  // The whole maze, centred, at the largest zoom that shows it whole (up
  // to kFitLargest pixels a cell); a maze too large for the smallest zoom
  // shows its top-left corner.
  void fit();
  // Cell (x, y) in the middle of the view, the zoom kept.
  void centreOn(int x, int y);

  // `steps` zoom steps in (positive) or out, keeping the maze's point under
  // window pixel (px, py) where it is.
  void zoomAt(int px, int py, int steps);
  void pan(int dx, int dy);

  const Zoom& zoom() const { return kZooms[zoomIndex]; }
  int zoomStep() const { return zoomIndex; }
  // The window pixel of cell (0, 0)'s top-left corner.
  int64_t originX() const { return leftX; }
  int64_t originY() const { return topY; }
  const Rect& area() const { return view; }

  // The cell under window pixel (px, py); invalid off the maze or outside
  // the view. `clamped`: the nearest cell of the maze instead (a drag that
  // leaves the maze goes on along its edge).
  Cell cellAt(int px, int py) const;
  Cell cellAtClamped(int px, int py) const;
  // The pixels cell (x, y) covers (a single pixel when several cells share
  // one), whether or not they are in view.
  Rect cellRect(int x, int y) const;
  // The maze's pixels that are in view (empty when none is).
  Rect visibleMaze() const;

 private:
  int64_t extentX() const;
  int64_t extentY() const;
  void keepInView();

  Rect view;
  int mazeWidth = 0, mazeHeight = 0;
  int zoomIndex = 3;  // one pixel a cell
  int64_t leftX = 0, topY = 0;
};
