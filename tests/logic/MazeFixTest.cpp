#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ImageFixtures.h"
#include "MazeRows.h"
#include "cli/CheckCommand.h"
#include "gfx/ImageEncode.h"
#include "world/MazeCheck.h"
#include "world/MazeFix.h"
#include "world/MazeImage.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

MazeCell cell(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  MazeCell c;
  c.red = r, c.green = g, c.blue = b, c.alpha = a;
  return c;
}

using Scratch = ScratchFolder;

// The anti-aliased maze of the tests below: a clean maze whose cells were
// nudged a few steps off their colours, as anti-aliasing or a colour
// profile does, some made translucent, and one cell of a grey too far from
// wall and grass alike to be guessed at. Unplayable as it is: the start is
// nudged off red, and the corridor is cut by near misses.
struct AntiAliased {
  MazeRows clean = mazeFromRows({"#######", "#R....#", "#.###.#", "#...#..", "#######"});
  std::vector<MazeCell> cells = clean.cells;
  AntiAliased() {
    auto at = [&](int x, int y) -> MazeCell& { return cells[static_cast<size_t>(y) * clean.width + x]; };
    at(1, 1) = cell(250, 3, 0);         // the start, 5 steps off red
    at(3, 1) = cell(255, 251, 247);     // grass, 8 steps off white
    at(5, 2) = cell(249, 255, 255, 0);  // grass, off white and transparent
    at(0, 0) = cell(8, 8, 8);           // a wall, 8 steps off black
    at(2, 2) = cell(0, 0, 0, 200);      // a wall, exact but translucent
    at(6, 0) = cell(128, 128, 128);     // far from everything: left as it is
  }
};

}  // namespace

// The fixing rule, cell by cell: exact colours stay, near misses (within
// kNearMissSteps on each of red, green and blue) become their colour, other
// colours stay, and every alpha becomes 255.
TEST(MazeFix, TheRuleCellByCell) {
  struct Case {
    const char* name;
    MazeCell in, out;
    CellKind snappedTo;  // Empty: not snapped
  } cases[] = {
      {"black", cell(0, 0, 0), cell(0, 0, 0), CellKind::Empty},
      {"white", cell(255, 255, 255), cell(255, 255, 255), CellKind::Empty},
      {"red", cell(255, 0, 0), cell(255, 0, 0), CellKind::Empty},
      {"blue", cell(0, 0, 255), cell(0, 0, 255), CellKind::Empty},
      {"yellow", cell(255, 255, 0), cell(255, 255, 0), CellKind::Empty},
      {"exact, transparent", cell(255, 0, 0, 0), cell(255, 0, 0), CellKind::Empty},
      {"one step off red", cell(254, 0, 0), cell(255, 0, 0), CellKind::Start},
      {"8 steps off on every channel", cell(247, 8, 8), cell(255, 0, 0), CellKind::Start},
      {"near white", cell(250, 252, 255), cell(255, 255, 255), CellKind::Grass},
      {"near black", cell(5, 3, 0), cell(0, 0, 0), CellKind::Wall},
      {"near blue", cell(2, 0, 249), cell(0, 0, 255), CellKind::Blue},
      {"near yellow", cell(251, 255, 4), cell(255, 255, 0), CellKind::Goal},
      {"near miss, translucent", cell(254, 0, 0, 64), cell(255, 0, 0), CellKind::Start},
      {"9 steps off on one channel", cell(255, 9, 0), cell(255, 9, 0), CellKind::Empty},
      {"anti-aliased grey", cell(128, 128, 128), cell(128, 128, 128), CellKind::Empty},
      {"green", cell(0, 255, 0, 10), cell(0, 255, 0), CellKind::Empty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MazeCell> cells = {c.in};
    MazeFixCounts counts = fixMazeCells(cells, 1, 1);
    EXPECT_EQ(cells[0].red, c.out.red);
    EXPECT_EQ(cells[0].green, c.out.green);
    EXPECT_EQ(cells[0].blue, c.out.blue);
    EXPECT_EQ(cells[0].alpha, 255);
    EXPECT_EQ(counts.alphasSet, c.in.alpha != 255 ? 1 : 0);
    EXPECT_EQ(counts.snappedCells(), c.snappedTo != CellKind::Empty ? 1 : 0);
    if (c.snappedTo != CellKind::Empty) {
      EXPECT_EQ(counts.snapped[static_cast<int>(c.snappedTo)], 1);
    }
    bool stray = classifyCell(c.in) == CellKind::Empty && c.snappedTo == CellKind::Empty;
    EXPECT_EQ(counts.strayLeft, stray ? 1 : 0);
  }
}

// A whole maze: what the report calls near misses is exactly what the fix
// snaps, the fixed maze is playable, and no cell already meaningful changed.
TEST(MazeFix, AnAntiAliasedMazeBecomesPlayable) {
  AntiAliased m;
  MazeReport before = checkMaze(m.cells, m.clean.width, m.clean.height);
  EXPECT_FALSE(before.playable());
  EXPECT_EQ(before.nearMissCellCount, 4);

  std::vector<MazeCell> fixed = m.cells;
  MazeFixCounts counts = fixMazeCells(fixed, m.clean.width, m.clean.height);
  EXPECT_EQ(counts.snappedCells(), before.nearMissCellCount);
  EXPECT_EQ(counts.snapped[static_cast<int>(CellKind::Start)], 1);
  EXPECT_EQ(counts.snapped[static_cast<int>(CellKind::Grass)], 2);
  EXPECT_EQ(counts.snapped[static_cast<int>(CellKind::Wall)], 1);
  EXPECT_EQ(counts.alphasSet, 2);
  EXPECT_EQ(counts.strayLeft, 1);

  for (size_t i = 0; i < fixed.size(); ++i) {
    SCOPED_TRACE(i);
    if (classifyCell(m.cells[i]) != CellKind::Empty) {
      EXPECT_EQ(fixed[i].red, m.cells[i].red);
      EXPECT_EQ(fixed[i].green, m.cells[i].green);
      EXPECT_EQ(fixed[i].blue, m.cells[i].blue);
    } else if (i != 6) {  // every near miss is the clean maze's own colour again
      EXPECT_EQ(classifyCell(fixed[i]), classifyCell(m.clean.cells[i]));
    }
  }
  // The grey is left, so the fixed maze still names it; everything else is clean.
  MazeReport after = checkMaze(fixed, m.clean.width, m.clean.height);
  EXPECT_EQ(after.problems(), std::vector<MazeProblem>{MazeProblem::MeaninglessColours});
  EXPECT_EQ(after.strayCellCount, 1);
  EXPECT_EQ(after.nearMissCellCount, 0);
  EXPECT_EQ(after.translucentCount, 0);
  fixed[6] = cell(0, 0, 0);
  EXPECT_TRUE(checkMaze(fixed, m.clean.width, m.clean.height).playable());
}

TEST(MazeFix, WhatChangedIsWorded) {
  auto counts = [](std::vector<std::pair<CellKind, int64_t>> snapped, int64_t alphas, int64_t left) {
    MazeFixCounts c;
    for (auto [kind, n] : snapped) c.snapped[static_cast<int>(kind)] = n;
    c.alphasSet = alphas;
    c.strayLeft = left;
    return c;
  };
  struct Case {
    const char* name;
    MazeFixCounts counts;
    std::string text;
  } cases[] = {
      {"nothing", counts({}, 0, 0), "Fixed: nothing: there are no near misses, and every alpha is 255.\n"},
      {"alphas only", counts({}, 40, 0), "Fixed: no near misses; 40 alphas set to 255.\n"},
      {"one alpha", counts({}, 1, 0), "Fixed: no near misses; 1 alpha set to 255.\n"},
      {"colours in the table's order", counts({{CellKind::Start, 12}, {CellKind::Grass, 3}}, 0, 0),
       "Fixed: 3 cells made white (255, 255, 255), 12 made red (255, 0, 0).\n"},
      {"one cell, alphas and strays left", counts({{CellKind::Goal, 1}}, 2, 7),
       "Fixed: 1 cell made yellow (255, 255, 0); 2 alphas set to 255.\n"
       "Left as they are: 7 cells of colours more than 8 steps from any meaningful colour, too "
       "far off to guess at.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatFix(c.counts), c.text);
  }
}

// The one PNG writer: exact colours back through the game's own reader,
// a fourth byte left out, and the longest row a maze may have (libpng's
// own limit of 1,000,000 pixels lifted).
TEST(ImageEncode, WritesExactColoursThatReadBack) {
  Scratch s;
  struct Case {
    int width, height, bytesPerPixel;
  } cases[] = {{1, 1, 3}, {7, 5, 4}, {13, 3, 3}, {kMaxMazeCells, 1, 4}, {1, 2000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.bytesPerPixel);
    std::vector<uint8_t> pixels(static_cast<size_t>(c.width) * c.height * c.bytesPerPixel);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 131 + i / 7);
    std::string path = s.path("out.png");
    ASSERT_EQ(writePngFile(path, RgbRows{pixels.data(), c.width, c.height,
                                         static_cast<ptrdiff_t>(c.width) * c.bytesPerPixel,
                                         c.bytesPerPixel}),
              "");
    std::vector<MazeCell> back;
    LoadedImage load = loadMazeCells(path.c_str(), back);
    ASSERT_EQ(load.result, ImageLoadResult::Loaded);
    EXPECT_EQ(load.size.format, ImageFormat::Png);
    ASSERT_EQ(load.size.width, c.width);
    ASSERT_EQ(load.size.height, c.height);
    size_t mismatches = 0;
    for (size_t i = 0; i < back.size(); ++i) {
      const uint8_t* p = &pixels[i * c.bytesPerPixel];
      mismatches += back[i].red != p[0] || back[i].green != p[1] || back[i].blue != p[2] ||
                    back[i].alpha != 255;
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

TEST(ImageEncode, RefusesWhatItCannotWrite) {
  Scratch s;
  uint8_t pixels[12] = {};
  RgbRows rows{pixels, 2, 2, 6, 3};
  EXPECT_EQ(writePngFile(s.path("no/such/folder/out.png"), rows), "No such file or directory");
  fs::create_directory(s.path("folder"));
  EXPECT_EQ(writePngFile(s.path("folder"), rows), "it is a folder, not a regular file");
  EXPECT_NE(writePngFile(s.path("bad.png"), RgbRows{pixels, 2, 2, 5, 3}), "");  // rows overlap
  EXPECT_NE(writePngFile(s.path("bad.png"), RgbRows{nullptr, 2, 2, 6, 3}), "");
  EXPECT_FALSE(fs::exists(s.path("bad.png")));
  // Nothing left behind by a refusal.
  for (const auto& entry : fs::directory_iterator(s.dir))
    EXPECT_TRUE(entry.path().filename() == "folder") << entry.path();
}

// The whole command on files: the copy is written, read back and checked;
// every cell that was meaningful in the maze is the same in the copy, the
// maze is untouched, and the status is the copy's.
TEST(CheckCommandFix, WritesAndChecksTheCopy) {
  Scratch s;
  AntiAliased m;
  m.cells[6] = cell(0, 0, 0);  // no far colour: the copy can be clean
  std::string maze = s.path("maze.png"), fixed = s.path("fixed.png");
  ASSERT_TRUE(writeBytes(maze, encodePng(m.clean.width, m.clean.height, PngColour::Rgba8,
                                         [&](int x, int y) {
                                           const MazeCell& c = m.cells[y * m.clean.width + x];
                                           return Rgba{c.red, c.green, c.blue, c.alpha};
                                         })));
  std::string before;
  {
    std::FILE* f = std::fopen(maze.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) before.append(buffer, n);
    std::fclose(f);
  }

  testing::internal::CaptureStdout();
  int status = runCheckCommand(maze, "", fixed);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("\nFixed: 1 cell made black (0, 0, 0), 2 made white (255, 255, 255), 1 made "
                     "red (255, 0, 0); 2 alphas set to 255.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\nChecking the fixed copy: " + fixed + "\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nVerdict: playable.\n"), std::string::npos) << out;

  std::vector<MazeCell> copy;
  ASSERT_EQ(loadMazeCells(fixed.c_str(), copy).result, ImageLoadResult::Loaded);
  ASSERT_EQ(copy.size(), m.cells.size());
  for (size_t i = 0; i < copy.size(); ++i) {
    EXPECT_EQ(copy[i].alpha, 255);
    if (classifyCell(m.cells[i]) != CellKind::Empty) {
      EXPECT_EQ(copy[i].red, m.cells[i].red) << i;
      EXPECT_EQ(copy[i].green, m.cells[i].green) << i;
      EXPECT_EQ(copy[i].blue, m.cells[i].blue) << i;
    }
  }
  std::vector<MazeCell> again;
  ASSERT_EQ(loadMazeCells(maze.c_str(), again).result, ImageLoadResult::Loaded);
  EXPECT_EQ(again[1 * m.clean.width + 1].red, 250);  // the maze itself is as it was
  EXPECT_EQ(again[2 * m.clean.width + 5].alpha, 0);
}

// The start never moves: a near-red cell after the start in reading order
// (which, made red, would be the start) becomes what most of its neighbours
// are, or is left and reported; before it, it is red floor; a maze without
// a red start gets the one it was drawn with.
TEST(MazeFix, TheStartNeverMoves) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // 'r' is near red (254, 0, 0)
    std::vector<std::string> fixed;
    int64_t toNeighbours, left;
  } cases[] = {
      {"before the start: red floor", {"#####", "#r.R#", "#####"}, {"#####", "#R.R#", "#####"}, 0, 0},
      {"after the start, in the open", {"#####", "#R..#", "#.r.#", "#...#", "#####"},
       {"#####", "#R..#", "#...#", "#...#", "#####"}, 1, 0},
      {"after the start, in a wall", {"#####", "#R..#", "##r##", "#####"},
       {"#####", "#R..#", "#####", "#####"}, 1, 0},
      {"after the start, as much wall as floor around", {"#####", "#R#.#", "#.r.#", "#####"},
       {"#####", "#R#.#", "#.r.#", "#####"}, 0, 1},
      {"no red start: all red, the last the start", {"#####", "#.r.#", "#...#", "#..r#", "#####"},
       {"#####", "#.R.#", "#...#", "#..R#", "#####"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MazeRows maze = mazeFromRows(c.rows);
    std::vector<MazeCell> cells = maze.cells;
    MazeStart before = findMazeStart(cells, maze.width, maze.height);
    MazeFixCounts counts = fixMazeCells(cells, maze.width, maze.height);
    MazeRows expected = mazeFromRows(c.fixed);
    for (size_t i = 0; i < cells.size(); ++i) {
      const MazeCell& want = expected.cells[i];
      EXPECT_EQ(cells[i].red, want.red) << i;
      EXPECT_EQ(cells[i].green, want.green) << i;
      EXPECT_EQ(cells[i].blue, want.blue) << i;
    }
    EXPECT_EQ(counts.nearRedToNeighbours, c.toNeighbours);
    EXPECT_EQ(counts.nearRedLeft.count, c.left);
    MazeStart after = findMazeStart(cells, maze.width, maze.height);
    if (before.kind == MazeStart::Kind::Red) {
      EXPECT_EQ(after.x, before.x);
      EXPECT_EQ(after.y, before.y);
    }
    EXPECT_EQ(after.kind, MazeStart::Kind::Red);
  }
}
