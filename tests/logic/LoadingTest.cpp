// The level read and scanned on a second thread, the loading screen's
// rules, and the mipmaps made on the processor.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "ScratchFolder.h"

#include "app/LevelLoad.h"
#include "base/Threads.h"
#include "gfx/GpuObjects.h"
#include "overlay/LoadingScreen.h"
#include "world/RandomMaze.h"

// Each pixel of the next level is the rounded mean of its 2 x 2 block; an
// odd last row or column counts twice; a side of 1 stays 1.
TEST(Mipmaps, HalvingIsTheRoundedMeanOfEachBlock) {
  struct Case {
    int w, h;
    std::vector<uint8_t> grey;  // one channel, repeated into all four
    int halfW, halfH;
    std::vector<uint8_t> half;
  } cases[] = {
      {2, 2, {0, 1, 1, 0}, 1, 1, {1}},       // 0.5 rounds up
      {2, 2, {0, 0, 1, 0}, 1, 1, {0}},       // 0.25 rounds down
      {2, 2, {10, 20, 30, 41}, 1, 1, {25}},  // 25.25
      {4, 2, {0, 4, 8, 8, 4, 0, 255, 255}, 2, 1, {2, 132}},
      {3, 1, {9, 3, 7}, 1, 1, {6}},          // the last column's partner is missing
      {1, 4, {0, 100, 200, 255}, 1, 2, {50, 228}},
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<uint8_t> rgba;
    for (uint8_t v : c.grey) rgba.insert(rgba.end(), {v, v, v, v});
    int w = 0, h = 0;
    std::vector<uint8_t> half = halveImage(rgba, c.w, c.h, w, h);
    EXPECT_EQ(w, c.halfW);
    EXPECT_EQ(h, c.halfH);
    std::vector<uint8_t> expected;
    for (uint8_t v : c.half) expected.insert(expected.end(), {v, v, v, v});
    EXPECT_EQ(half, expected);
  }
}

// The bar moves forward through the stages; the screen shows only once a
// load has taken longer than a few frames, then some twenty times a second.
TEST(LoadingScreen, WhenItShowsAndHowFarTheBarIs) {
  EXPECT_EQ(loadingFraction(LoadingStage::Reading, 0.0), 0.0);
  EXPECT_EQ(loadingFraction(LoadingStage::Reading, 0.5), 0.05);
  EXPECT_EQ(loadingFraction(LoadingStage::Scanning, 0.0), 0.1);
  EXPECT_DOUBLE_EQ(loadingFraction(LoadingStage::Scanning, 0.5), 0.25);
  EXPECT_DOUBLE_EQ(loadingFraction(LoadingStage::Scanning, 1.0), 0.4);
  EXPECT_EQ(loadingFraction(LoadingStage::Uploading, 0.0), 0.4);
  EXPECT_EQ(loadingFraction(LoadingStage::Uploading, 0.5), 0.7);
  EXPECT_EQ(loadingFraction(LoadingStage::Uploading, 1.0), 1.0);
  EXPECT_EQ(loadingFraction(LoadingStage::Uploading, 7.0), 1.0);
  EXPECT_EQ(loadingFraction(LoadingStage::Uploading, -1.0), 0.4);

  LoadingScreen screen;
  screen.begin(100.0);
  // Times a binary fraction apart, so the sums are exact.
  EXPECT_FALSE(screen.due(100.0));
  EXPECT_FALSE(screen.due(100.0625));
  EXPECT_TRUE(screen.due(100.125));
  screen.shown(100.125);
  EXPECT_FALSE(screen.due(100.15625));
  EXPECT_TRUE(screen.due(100.1875));
  EXPECT_EQ(screen.framesShown, 1);
  screen.begin(200.0);  // the next load starts afresh
  EXPECT_EQ(screen.framesShown, 0);
  EXPECT_FALSE(screen.due(200.0625));
}

// The second thread's scene is the one a scan then and there makes; a file
// that cannot be read gives its reason and no scene; what a load makes is
// handed over once; a load can be let go of at any time, and started again;
// with no thread to be had it is done at once, the same.
TEST(LevelLoad, TheScannedLevelIsTheOneScannedThenAndThere) {
  const std::vector<MazeCell> cells = mazeCellsOf(generateRandomMaze(61, 3));
  Scene direct;
  MazeLayout layout = direct.scanCells(cells, 61, 61, 8.0f, 6.0f);

  for (bool refused : {false, true}) {
    SCOPED_TRACE(refused ? "no thread to be had" : "on its thread");
    threadsRefusedForTesting() = refused;
    LevelLoad load;
    load.startRandom(61, 3, 8.0f, 6.0f);
    while (!load.waitFor(1.0)) {
    }
    EXPECT_TRUE(load.busy());  // finished, not yet taken
    std::optional<LoadedLevel> taken = load.take();
    EXPECT_FALSE(load.busy());
    EXPECT_FALSE(load.take().has_value());  // once
    ASSERT_TRUE(taken.has_value());
    ASSERT_EQ(taken->read.result, ImageLoadResult::Loaded);
    ASSERT_NE(taken->scene, nullptr);
    EXPECT_EQ(taken->layout.grid, layout.grid);
    EXPECT_EQ(taken->layout.start, layout.start);
    EXPECT_EQ(taken->scene->cellKinds, direct.cellKinds);
    EXPECT_EQ(taken->scene->contentHash, direct.contentHash);
    EXPECT_TRUE(taken->scene->scanned.wall.positions == direct.scanned.wall.positions);
    EXPECT_TRUE(taken->scene->scanned.grass.uvs == direct.scanned.grass.uvs);
    EXPECT_EQ(load.stage(), LevelLoad::Stage::Done);
    EXPECT_EQ(load.scanned(), 1.0);  // every row counted and written

    load.startFile("no such maze.png", 8.0f, 6.0f);
    taken = load.take();  // waits for it
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->read.result, ImageLoadResult::Missing);
    EXPECT_EQ(taken->scene, nullptr);
    EXPECT_TRUE(taken->layout.grid.empty());

    load.startRandom(201, 4, 8.0f, 6.0f);
    load.abandon();  // whenever it is: waited for and thrown away
    EXPECT_FALSE(load.busy());
    EXPECT_FALSE(load.take().has_value());
  }
  threadsRefusedForTesting() = false;
}

// A level never drawn is scanned for its layout alone: the very grid,
// start, kinds and hash the full scan gives, no meshes.
TEST(LevelLoad, ALayoutAloneIsTheFullScansLayout) {
  const std::vector<std::vector<MazeCell>> mazes = {
      mazeCellsOf(generateRandomMaze(41, 3)),
      // every kind of cell, the start not the first red in reading order
      [] {
        std::vector<MazeCell> c(5 * 4, MazeCell{0, 0, 0, 255});
        const MazeCell kinds[] = {{255, 255, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255},
                                  {255, 255, 0, 255},   {12, 200, 7, 255}, {255, 0, 0, 10}};
        for (size_t i = 0; i < c.size(); i += 2) c[i] = kinds[i / 2 % 6];
        return c;
      }(),
  };
  const int sides[][2] = {{41, 41}, {5, 4}};
  for (size_t m = 0; m < mazes.size(); ++m) {
    SCOPED_TRACE(m);
    Scene full, layoutOnly;
    MazeLayout a = full.scanCells(mazes[m], sides[m][0], sides[m][1], 8.0f, 6.0f);
    MazeLayout b = layoutOnly.scanLayout(mazes[m], sides[m][0], sides[m][1], 6.0f);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.start, b.start);
    EXPECT_EQ(full.cellKinds, layoutOnly.cellKinds);
    EXPECT_EQ(full.contentHash, layoutOnly.contentHash);
    EXPECT_EQ(full.start.kind, layoutOnly.start.kind);
    EXPECT_EQ(full.start.x, layoutOnly.start.x);
    EXPECT_EQ(full.start.y, layoutOnly.start.y);
    EXPECT_TRUE(layoutOnly.scanned.wall.positions.empty());
  }
}

// The scan's progress: every row counted and every row written, on one
// thread or two, 2 x height in all.
TEST(LevelLoad, TheScanCountsEveryRowTwice) {
  const std::vector<MazeCell> cells = mazeCellsOf(generateRandomMaze(41, 8));
  for (ScanThreads threads : {ScanThreads::One, ScanThreads::Two}) {
    std::atomic<int> rows{0};
    scanMaze(cells, 41, 41, 8.0f, 6.0f, ScanOptions{threads, &rows});
    EXPECT_EQ(rows.load(), 82);
  }
}

// A reload reads first and keeps the pixels; only then is the scan begun,
// so the level before can be let go of in between, and a file that does
// not read is never scanned.
TEST(LevelLoad, AReadAloneKeepsItsCellsForTheScan) {
  ScratchFolder folder;
  const std::string path = folder.path("maze.png");
  {
    std::ofstream out(path, std::ios::binary);
    out << encodePng(5, 3, PngColour::Rgba8, [](int x, int y) {
      return (x == 0 || y != 1) ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
    });
  }
  LevelLoad load;
  load.startRead(path);
  std::optional<LoadedLevel> read = load.take();
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->read.result, ImageLoadResult::Loaded);
  EXPECT_EQ(read->scene, nullptr);  // read, not scanned
  load.startScan(8.0f, 6.0f);
  std::optional<LoadedLevel> scanned = load.take();
  ASSERT_TRUE(scanned.has_value());
  ASSERT_NE(scanned->scene, nullptr);
  const CollisionGrid& grid = scanned->layout.grid;
  ASSERT_EQ(grid.size(), 5u);
  EXPECT_EQ(grid[3][1], 1);
  EXPECT_EQ(grid[0][1], 0);

  load.startRead(folder.path("missing.png"));
  read = load.take();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->read.result, ImageLoadResult::Missing);
  EXPECT_EQ(read->scene, nullptr);
}
