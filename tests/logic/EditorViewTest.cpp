// Where the editor shows the maze: fitted whole, zoomed about the pointer,
// panned within bounds, and a window pixel's cell and a cell's pixels the
// two ways round.
#include <gtest/gtest.h>

#include "app/EditorView.h"

namespace {

// A map area of 800 x 480 below a 28-pixel tool bar, as the editor's
// (app/EditorScreen.h) is in a window a little taller than 600.
EditorView viewOf(int mazeWidth, int mazeHeight) {
  EditorView v;
  v.setArea(0, 28, 800, 480);
  v.setMaze(mazeWidth, mazeHeight);
  v.fit();
  return v;
}

}  // namespace

TEST(EditorView, AMazeIsFittedWholeAndCentredAtTheLargestZoomThatShowsIt) {
  struct Case {
    int width, height;
    int pixels, cells;  // the zoom chosen
    int originX, originY;
  };
  const Case cases[] = {
      {16, 12, 32, 1, 144, 76},    // capped at 32 pixels a cell
      {41, 41, 8, 1, 236, 104},    // 11 would fit, 8 is the step below
      {3, 3, 32, 1, 352, 220},
      {101, 11, 6, 1, 97, 235},    // the width decides
      {2047, 2047, 1, 8, 272, 140},  // 256 pixels: 1 pixel for 8 cells
      {801, 1, 1, 2, 0 + 199, 267},  // 401 pixels wide
      {4194304, 1, 1, 8, 0, 267},    // too wide even so: its left end shown
  };
  for (const Case& c : cases) {
    const EditorView v = viewOf(c.width, c.height);
    EXPECT_EQ(v.zoom().pixels, c.pixels) << c.width << " x " << c.height;
    EXPECT_EQ(v.zoom().cells, c.cells) << c.width << " x " << c.height;
    EXPECT_EQ(v.originX(), c.originX) << c.width << " x " << c.height;
    EXPECT_EQ(v.originY(), c.originY) << c.width << " x " << c.height;
  }
}

TEST(EditorView, APixelsCellAndACellsPixelsAgree) {
  const EditorView v = viewOf(16, 12);
  // The middle of cell (3, 4), its corners, and just outside the maze.
  EXPECT_EQ(v.cellAt(144 + 3 * 32 + 16, 76 + 4 * 32 + 16).x, 3);
  EXPECT_EQ(v.cellAt(144 + 3 * 32 + 16, 76 + 4 * 32 + 16).y, 4);
  EXPECT_EQ(v.cellAt(144, 76).x, 0);
  EXPECT_EQ(v.cellAt(144 + 16 * 32 - 1, 76 + 12 * 32 - 1).x, 15);
  EXPECT_FALSE(v.cellAt(143, 100).valid());
  EXPECT_FALSE(v.cellAt(144 + 16 * 32, 100).valid());
  EXPECT_FALSE(v.cellAt(400, 20).valid());  // the tool bar, not the maze
  // Clamped, a drag off the maze stays on its edge.
  EXPECT_EQ(v.cellAtClamped(-500, 2000).x, 0);
  EXPECT_EQ(v.cellAtClamped(-500, 2000).y, 11);
  const EditorView::Rect r = v.cellRect(15, 11);
  EXPECT_EQ(r.x, 144 + 15 * 32);
  EXPECT_EQ(r.y, 76 + 11 * 32);
  EXPECT_EQ(r.width, 32);
  const EditorView::Rect visible = v.visibleMaze();
  EXPECT_EQ(visible.x, 144);
  EXPECT_EQ(visible.width, 512);
  EXPECT_EQ(visible.height, 384);
  // Eight cells a pixel: the pixel of cell 17 is the third.
  const EditorView large = viewOf(2047, 2047);
  EXPECT_EQ(large.cellRect(17, 0).x, 272 + 2);
  EXPECT_EQ(large.cellAt(272 + 2, 140).x, 16);
}

TEST(EditorView, ZoomKeepsThePointersCellUnderItAndPanKeepsTheMazeInView) {
  EditorView v = viewOf(2047, 2047);
  const int px = 301, py = 222;
  for (int steps : {1, 3, 5, 2, -4, 6, -2}) {
    const EditorView::Cell before = v.cellAt(px, py);
    v.zoomAt(px, py, steps);
    const EditorView::Cell after = v.cellAt(px, py);
    // Zoomed in from several cells a pixel the pixel's first cell may move
    // by less than the pixel held; never more.
    const int slack = std::max(1, EditorView::kZooms[std::max(0, v.zoomStep() - steps)].cells);
    EXPECT_LE(std::abs(after.x - before.x), slack) << steps;
    EXPECT_LE(std::abs(after.y - before.y), slack) << steps;
  }
  v.zoomAt(px, py, 100);  // as far as it goes
  EXPECT_EQ(v.zoom().pixels, 64);
  v.zoomAt(px, py, -100);
  EXPECT_EQ(v.zoom().cells, 8);

  // However far it is dragged, kKeptInView pixels of the maze stay in view.
  EditorView small = viewOf(16, 12);
  small.pan(100000, -100000);
  const EditorView::Rect kept = small.visibleMaze();
  EXPECT_EQ(kept.width, EditorView::kKeptInView);
  EXPECT_EQ(kept.height, EditorView::kKeptInView);
  small.pan(-30, 30);
  EXPECT_EQ(small.visibleMaze().width, EditorView::kKeptInView + 30);
  small.fit();
  EXPECT_EQ(small.originX(), 144);
  // Cell (1, 1) in the middle of the view.
  EditorView centred = viewOf(201, 201);
  centred.zoomAt(400, 268, 4);
  centred.centreOn(100, 100);
  EXPECT_EQ(centred.cellAt(400, 268).x, 100);
  EXPECT_EQ(centred.cellAt(400, 268).y, 100);
}
