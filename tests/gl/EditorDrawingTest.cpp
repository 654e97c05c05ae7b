// The editor's map on a real context: the checker's picture, pixel for
// pixel, from the cells and the live check's marks; a cell edited sent
// again alone; a maze wider than the textures' rows; zoomed out, one
// colour a cell.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "GlTestMain.h"
#include "app/EditorScreen.h"
#include "app/Game.h"
#include "app/EditorDrawing.h"
#include "world/MazeCheckPicture.h"
#include "world/MazeEdit.h"
#include "world/MazeEditCheck.h"
#include "world/MazeImage.h"

namespace {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};

// The frame's pixels, the top row first.
std::vector<uint8_t> readFrame() {
  std::vector<uint8_t> rgba(800 * 600 * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

Pixel at(const std::vector<uint8_t>& frame, int x, int y) {
  const uint8_t* p = &frame[(static_cast<size_t>(599 - y) * 800 + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2]};
}

void drawOnce(EditorDrawing& drawing, const EditorView& view, int startX, int startY) {
  glViewport(0, 0, 800, 600);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawing.drawMap(view, 800, 600, startX, startY);
}

EditorView viewAt(int width, int height, int zoomStep) {
  EditorView view;
  view.setArea(0, 0, 800, 600);
  view.setMaze(width, height);
  view.fit();
  view.zoomAt(0, 0, zoomStep - view.zoomStep());
  view.pan(static_cast<int>(-view.originX()), static_cast<int>(-view.originY()));
  return view;
}

}  // namespace

TEST(EditorDrawing, TheMapIsTheCheckersPicture) {
  Game& game = testGame();
  std::vector<MazeCell> cells;
  const std::string maze = std::string(TARVISH_ROOT) + "/docs/check_example_maze.png";
  ASSERT_EQ(loadMazeCells(maze.c_str(), cells).result, ImageLoadResult::Loaded);
  cells[5].alpha = 100;  // a translucent pixel's corner too
  const int w = 16, h = 12;
  MazeReport report = checkMaze(cells, w, h);
  const MazeReport unjoined = report;
  markPathJoins(report);

  EditorDrawing drawing;
  drawing.init(game.guiProgram);
  ASSERT_TRUE(drawing.showMaze(cells, w, h));
  drawing.updateMarks(report.cellMarks);
  ASSERT_TRUE(drawing.mapReady());
  // 32 pixels a cell, the maze's corner at the window's.
  const EditorView view = viewAt(w, h, 12);
  ASSERT_EQ(view.zoom().pixels, 32);
  ASSERT_EQ(view.originX(), 0);
  // In both palettes: the water's waves and the goal's diamond too.
  for (Palette palette : {Palette::Standard, Palette::ColourBlindSafe}) {
    const CheckPicture picture = drawCheckPicture(cells, unjoined, palette);
    ASSERT_EQ(picture.scale, 32);
    drawing.mapPalette = palette;
    drawOnce(drawing, view, report.start.x, report.start.y);
    const std::vector<uint8_t> frame = readFrame();
    EXPECT_TRUE(glErrors().empty());

    int compared = 0, differ = 0;
    for (int y = 0; y < h * 32; ++y)
      for (int x = 0; x < w * 32; ++x) {
        const int cx = x / 32, cy = y / 32, px = x % 32, py = y % 32;
        // The map's own additions: the faint line along each cell's top and
        // left, and the dot of a near miss.
        if (px == 0 || py == 0) continue;
        const MazeCell& c = cells[static_cast<size_t>(cy) * w + cx];
        if (classifyCell(c) == CellKind::Empty && nearMissColour(c.red, c.green, c.blue) != nullptr &&
            px >= 12 && px < 20 && py >= 12 && py < 20)
          continue;
        const PictureColour p = picture.at(x, y);
        ++compared;
        if (!(at(frame, x, y) == Pixel{p.red, p.green, p.blue})) ++differ;
      }
    EXPECT_EQ(differ, 0) << "of " << compared << " pixels, palette " << paletteName(palette);
    // Beside the maze nothing is drawn.
    EXPECT_EQ(at(frame, w * 32 + 3, 10), (Pixel{0, 0, 0}));
  }
}

TEST(EditorDrawing, AnEditedCellIsSentAgainAndALongMazeWraps) {
  Game& game = testGame();
  // 4096 x 3: rows wrap at 2048 texels; the cell at column 3000 shows.
  MazeEdit edit;
  edit.open(MazeEdit::newMazeCells(4096, 3), 4096, 3);
  EditorDrawing drawing;
  drawing.init(game.guiProgram);
  ASSERT_TRUE(drawing.showMaze(edit.cells(), 4096, 3));
  EditorView view = viewAt(4096, 3, 9);  // 12 pixels a cell
  ASSERT_EQ(view.zoom().pixels, 12);
  view.pan(-(3000 - 10) * 12, 0);  // column 2990 at the left edge
  drawing.updateMarks(std::vector<uint8_t>(4096 * 3, kCellReached));
  edit.takeChanges();
  edit.paint(3000, 1, EditPaint::Water);
  edit.paint(2995, 1, EditPaint::Goal);
  MazeEdit::Changes changes = edit.takeChanges();
  drawing.updateCells(edit.cells(), changes.cells);
  drawOnce(drawing, view, -1, -1);
  std::vector<uint8_t> frame = readFrame();
  const int left = static_cast<int>(view.originX());
  auto middle = [&](int cx, int cy) { return at(frame, left + cx * 12 + 6, static_cast<int>(view.originY()) + cy * 12 + 6); };
  const PictureColour blue = picture::kBlueFloor, grass = picture::kGrass, goal = picture::kGoalFloor,
                      wall = picture::kWall;
  EXPECT_EQ(middle(3000, 1), (Pixel{blue.red, blue.green, blue.blue}));
  EXPECT_EQ(middle(2999, 1), (Pixel{grass.red, grass.green, grass.blue}));
  EXPECT_EQ(middle(2995, 1), (Pixel{goal.red, goal.green, goal.blue}));
  EXPECT_EQ(middle(3000, 0), (Pixel{wall.red, wall.green, wall.blue}));
  EXPECT_TRUE(glErrors().empty());

  // New marks differing in one cell: only that span is sent, and the map
  // shows it; the marks as they were again, and it shows those.
  std::vector<uint8_t> marks(4096 * 3, kCellReached);
  marks[1 * 4096 + 3000] = 0;  // the water out of reach
  drawing.updateMarks(marks);
  drawOnce(drawing, view, -1, -1);
  frame = readFrame();
  const PictureColour away = picture::kUnreachable;
  EXPECT_EQ(middle(3000, 1), (Pixel{away.red, away.green, away.blue}));
  EXPECT_EQ(middle(2999, 1), (Pixel{grass.red, grass.green, grass.blue}));
  marks[1 * 4096 + 3000] = kCellReached;
  drawing.updateMarks(marks);
  drawOnce(drawing, view, -1, -1);
  frame = readFrame();
  EXPECT_EQ(middle(3000, 1), (Pixel{blue.red, blue.green, blue.blue}));

  // Zoomed out to 2 cells a pixel, one colour a pixel, its block's cell of
  // odd coordinates: pixel (5, 5) shows cell (11, 11), a goal, in the
  // picture's green of exits and goals (not the wall at (10, 10)); pixel
  // (0, 5), the border's wall beside floor, floor; pixel (10, 10) wall.
  MazeEdit small;
  small.open(MazeEdit::newMazeCells(64, 64), 64, 64);
  small.paint(11, 11, EditPaint::Goal);
  small.paint(10, 10, EditPaint::Wall);
  small.paint(21, 21, EditPaint::Wall);
  ASSERT_TRUE(drawing.showMaze(small.cells(), 64, 64));
  drawing.updateMarks(std::vector<uint8_t>(64 * 64, kCellReached));
  EditorView far = viewAt(64, 64, 2);
  ASSERT_EQ(far.zoom().cells, 2);
  drawOnce(drawing, far, -1, -1);
  frame = readFrame();
  const PictureColour exit = picture::kExit;
  EXPECT_EQ(at(frame, 5, 5), (Pixel{exit.red, exit.green, exit.blue}));
  EXPECT_EQ(at(frame, 6, 5), (Pixel{grass.red, grass.green, grass.blue}));
  EXPECT_EQ(at(frame, 0, 5), (Pixel{grass.red, grass.green, grass.blue}));
  EXPECT_EQ(at(frame, 10, 10), (Pixel{wall.red, wall.green, wall.blue}));
  EXPECT_EQ(at(frame, 32, 32), (Pixel{0, 0, 0}));  // past the maze's 32 pixels
}

// The whole editor up on the game, its frames drawn as the game draws them:
// once the maze is shown and checked, with the pointer over a cell and
// nothing changing, a tick and a frame allocate nothing (the status lines
// are only made again when what they say changes).
TEST(EditorDrawing, TheEditorsTicksAndFramesAllocateNothing) {
  Game& game = testGame();
  captureStdout([&] { game.gui.init(game.guiProgram); });
  EditorScreen::Opening opening;
  opening.path = "unsaved.png";
  opening.width = 41;
  opening.height = 41;
  opening.cells = MazeEdit::newMazeCells(41, 41);
  auto screen = std::make_unique<EditorScreen>(std::move(opening));
  EditorScreen& editor = *screen;
  game.showScreen(std::move(screen));
  game.carryOutScreenChange();
  ALLEGRO_EVENT tick{};
  tick.type = ALLEGRO_EVENT_TIMER;
  ALLEGRO_EVENT move{};
  move.type = ALLEGRO_EVENT_MOUSE_AXES;
  move.mouse.x = 400;
  move.mouse.y = 300;
  auto step = [&] {
    game.handleEvent(tick);
    game.drawFrame();
  };
  captureStdout([&] {
    step();
    game.handleEvent(move);
    editor.check.waitForReport();
    for (int i = 0; i < 5; ++i) step();
  });
  ASSERT_TRUE(editor.haveReport);
  ASSERT_TRUE(editor.pointerCell().valid());
  const size_t before = allocationCount();
  for (int i = 0; i < 30; ++i) step();
  EXPECT_EQ(allocationCount() - before, 0u);
  EXPECT_TRUE(glErrors().empty());
  game.showScreen(nullptr);
  game.carryOutScreenChange();
}
