#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "GlTestMain.h"
#include "ImageFixtures.h"
#include "MazeRows.h"
#include "TempFiles.h"
#include "world/MazeScan.h"
#include "world/MazeImage.h"
#include "world/Scene.h"

namespace {

// Runs fn with the working directory set to dir, as the game runs from its root.
template <typename Fn>
void inDirectory(const std::filesystem::path& dir, Fn fn) {
  std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  fn();
  std::filesystem::current_path(back);
}

ALLEGRO_COLOR mazeColour(char c) {
  switch (c) {
    case '#': return al_map_rgb(0, 0, 0);
    case 'R': return al_map_rgb(255, 0, 0);
    case 'B': return al_map_rgb(0, 0, 255);
    case 'g': return al_map_rgb(0, 160, 0);
    default: return al_map_rgb(255, 255, 255);
  }
}

std::string mazeImage(const std::string& name, const std::vector<std::string>& rows) {
  return writeImage(name, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                    [&](int x, int y) { return mazeColour(rows[y][x]); });
}

}  // namespace

TEST(Scene, PixelsAreReadInTheirOwnColours) {
  std::string path = writeImage("noise.png", 37, 23, [](int x, int y) {
    return al_map_rgb((x * 37 + y * 11) & 255, (x * 5 + y * 91) & 255, (x * 201 + y * 3) & 255);
  });
  ALLEGRO_BITMAP* image = al_load_bitmap(path.c_str());
  ASSERT_NE(image, nullptr);
  std::vector<MazeCell> cells;
  LoadedImage load = loadMazeCells(path.c_str(), cells);
  ASSERT_EQ(load.result, ImageLoadResult::Loaded);
  EXPECT_EQ(load.size.width, 37);
  EXPECT_EQ(load.size.height, 23);
  ASSERT_EQ(cells.size(), 37u * 23u);
  for (int y = 0; y < 23; ++y)
    for (int x = 0; x < 37; ++x) {
      unsigned char r, g, b, a;
      al_unmap_rgba(al_get_pixel(image, x, y), &r, &g, &b, &a);
      const MazeCell& c = cells[static_cast<size_t>(y) * 37 + x];
      ASSERT_EQ(glm::ivec4(c.red, c.green, c.blue, c.alpha), glm::ivec4(r, g, b, 255)) << x << "," << y;
    }
  al_destroy_bitmap(image);
}

TEST(Scene, BuildFromCellsMakesTheModelsInOrder) {
  MazeRows maze = mazeFromRows({"#####", "#R.B#", "#g#.#", "#####"});
  Scene scene;
  MazeLayout layout;
  std::string out = captureStdout([&] {
    layout = scene.buildFromCells(maze.cells, maze.width, maze.height, 8.0f, 6.0f,
                                  testGame().textureProgram);
  });
  EXPECT_EQ(out, "");  // building prints nothing; the loading around it does
  EXPECT_EQ(layout.start, glm::vec3(6, 0, 6));
  const CollisionGrid& grid = layout.grid;
  ASSERT_EQ(grid.size(), 5u);
  EXPECT_EQ(grid[1][1], 1);
  EXPECT_EQ(grid[1][2], 0);  // the hole
  // Walls, grass, red, blue, then the wall tops (rectangles: the first row,
  // the left and right borders' walls of the two inner rows, the inner wall,
  // the last row), then the border's faces outward (a run per side), the
  // last two drawn whole.
  ASSERT_EQ(scene.models.size(), 6u);
  const char* textures[] = {"assets/sandstone_small.jpg", "assets/grass_001.png",
                            "assets/grass_001_red.png", "assets/grass_001_blue.png",
                            "assets/sandstone_small.jpg", "assets/sandstone_small.jpg"};
  size_t quads[] = {0, 2, 1, 1, 1 + 2 + 1 + 1, 4};
  EXPECT_EQ(scene.modelMesh, (std::vector<int>{kWallMesh, kGrassMesh, kRedMesh, kBlueMesh,
                                               kWallTopMesh, -1}));
  for (size_t i = 0; i < 6; ++i) {
    Model* m = scene.models[i].get();
    EXPECT_TRUE(m->ready);
    ASSERT_EQ(m->textures.size(), 1u);
    EXPECT_EQ(m->textures[0]->getFileName(), textures[i]);
    EXPECT_NE(m->textures[0]->glTexture, 0u);
    if (i > 0) {
      EXPECT_EQ(m->vertices.size(), quads[i] * 6);
    }
    EXPECT_EQ(scene.instances[i]->modelIndex, static_cast<int>(i));
    EXPECT_EQ(scene.instances[i]->modelMatrix, glm::mat4(1.0f));
  }
  EXPECT_TRUE(glErrors().empty());
}

TEST(Scene, DrawsItsInstancesInOrderWithTheirMatrices) {
  Game& game = testGame();
  Scene scene;
  std::vector<glm::vec3> p = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  std::vector<glm::vec2> t(6, glm::vec2(0.5f));
  std::vector<glm::vec3> n(6, glm::vec3(0, 0, 1));
  std::string red = writeImage("red.png", 16, 16, [](int, int) { return al_map_rgb(255, 0, 0); });
  std::string blue = writeImage("blue.png", 16, 16, [](int, int) { return al_map_rgb(0, 0, 255); });
  for (const std::string& image : {red, blue}) {
    auto m = std::make_unique<Model>();
    m->addMesh(p, t, n, image.c_str(), game.textureProgram, false);
    scene.addModel(std::move(m));
  }
  glm::mat4 projection(1.0f), view(1.0f);
  projection[0][0] = 0.5f;  // the quads cover the middle half of the width
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  scene.draw(projection, view);
  unsigned char px[4];
  glReadPixels(400, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[2], 255);  // the second model drew last, over the first
  EXPECT_EQ(px[0], 0);
  glReadPixels(100, 300, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[2], 0);  // outside the half width: nothing drawn
  for (const std::unique_ptr<Model>& m : scene.models) EXPECT_EQ(m->mvp, projection * view);
  glEnable(GL_DEPTH_TEST);
  EXPECT_TRUE(glErrors().empty());
}

TEST(Scene, LoadSceneBuildsTheShippedMazeAndPlacesThePlayer) {
  Game game{NoRun{}};
  Game& real = testGame();
  game.textureProgram = real.textureProgram;
  game.wallHeight = 8.0f;
  game.cellSize = 6.0f;
  std::string out = captureStdout([&] { game.loadScene(); });
  EXPECT_EQ(out.rfind("\nLoading scene from image: assets/mazes/maze_02.png...\n"
                      "Time taken to create scene array: ", 0), 0u) << out;
  EXPECT_EQ(out.find("file not found"), std::string::npos) << out;
  ASSERT_EQ(game.sceneStack.size(), 9u);
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(game.sceneStack[i] != nullptr, i == 1);
  EXPECT_GE(game.sceneStack[1]->models.size(), 3u);  // walls, grass, red (and blue)

  // The player stands on the red pixel, its box one unit up.
  ALLEGRO_BITMAP* image = al_load_bitmap("assets/mazes/maze_02.png");
  ASSERT_NE(image, nullptr);
  int redX = -1, redY = -1;
  for (int y = 0; y < al_get_bitmap_height(image); ++y)
    for (int x = 0; x < al_get_bitmap_width(image); ++x) {
      unsigned char r, g, b;
      al_unmap_rgb(al_get_pixel(image, x, y), &r, &g, &b);
      if (r == 255 && g == 0 && b == 0) redX = x, redY = y;
    }
  ASSERT_EQ(game.mazeGrid.size(), static_cast<size_t>(al_get_bitmap_width(image)));
  al_destroy_bitmap(image);
  EXPECT_EQ(game.player.position, glm::vec3(redX * 6.0f, 0, redY * 6.0f));
  EXPECT_EQ(game.player.boxCenter, glm::vec3(redX * 6.0f, 1, redY * 6.0f));
  EXPECT_EQ(game.mazeGrid[redX][redY], 1);
  game.textureProgram = 0;  // borrowed from the test's game
  EXPECT_TRUE(glErrors().empty());
}

TEST(Scene, MissingOrOversizedMazeLeavesTheLevelEmpty) {
  // A PNG header that claims 100000 x 100000 pixels: refused before decoding.
  std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x02\0\0\0", 29);
  // The reason on a line of its own, then the line the game has always printed.
  auto cannotLoad = [](const std::string& reason) {
    return "Maze image assets/mazes/maze_02.png: " + reason +
           ".\nCould not load scene from image file: assets/mazes/maze_02.png\n";
  };
  struct Case {
    const char* name;
    std::string file;  // empty: no maze file at all
    std::string line;
  } cases[] = {
      {"missing", "", cannotLoad("no such file")},
      {"not an image", "garbage", cannotLoad("not a PNG or JPEG image")},
      {"too large", huge,
       "Maze image assets/mazes/maze_02.png is 100000 x 100000 pixels, more than the 4194304 cells "
       "a maze may have (2048 x 2048); the level is left empty.\n"},
      // libjpeg skips the stray byte before the frame header; so does the size check.
      {"a jpeg claiming 20000 x 20000", jpegClaimingSize(20000, 20000),
       "Maze image assets/mazes/maze_02.png is 20000 x 20000 pixels, more than the 4194304 cells "
       "a maze may have (2048 x 2048); the level is left empty.\n"},
      {"cut short", truncatedPng(2048, 2048),
       cannotLoad("the file is cut short: it ends before the image does")},
      {"a named pipe", "pipe", cannotLoad("a named pipe, not a regular file")},
      {"a folder", "folder", cannotLoad("a folder, not a file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path dir = scratchDir() / (std::string("level_") + c.name);
    std::filesystem::create_directories(dir / "assets/mazes");
    std::filesystem::path maze = dir / "assets/mazes/maze_02.png";
    if (c.file == "pipe")
      ASSERT_EQ(mkfifo(maze.c_str(), 0600), 0);
    else if (c.file == "folder")
      std::filesystem::create_directories(maze);
    else if (!c.file.empty())
      writeFile((std::string("level_") + c.name + "/assets/mazes/maze_02.png"), c.file);
    Game game{NoRun{}};
    game.cellSize = 6.0f;
    game.player.position = glm::vec3(3, 0, 3);
    game.player.boxCenter = glm::vec3(3, 1, 3);
    std::string out;
    inDirectory(dir, [&] { out = captureStdout([&] { game.loadScene(); }); });
    EXPECT_EQ(out.rfind("\nLoading scene from image: assets/mazes/maze_02.png...\n" + c.line, 0), 0u)
        << out;
    EXPECT_TRUE(glErrors().empty());
    ASSERT_EQ(game.sceneStack.size(), 9u);
    ASSERT_NE(game.sceneStack[1], nullptr);
    EXPECT_TRUE(game.sceneStack[1]->models.empty());
    EXPECT_TRUE(game.mazeGrid.empty());
    EXPECT_EQ(game.player.position, glm::vec3(0));
    EXPECT_EQ(game.player.boxCenter, glm::vec3(0, 1, 0));
  }
}

// Without a red cell the player starts on the first floor cell, not inside
// the top-left wall, and the game says so; with no floor at all, at the
// origin, and it says that too.
TEST(Scene, MazeWithoutRedStartsOnTheFirstFloorCell) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    glm::vec3 position;
    std::string line;
  } cases[] = {
      {"floor", {"####", "##B#", "#..#"}, {12, 0, 6},
       "has no red start cell; the player starts on the first floor cell, column 2, row 1.\n"},
      {"no floor", {"##", "#g"}, {0, 0, 0},
       "has no red start cell and no floor; the player starts at the top-left cell's centre.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game game{NoRun{}};
    game.cellSize = 6.0f;
    game.wallHeight = 8.0f;
    game.level.source.path = mazeImage(std::string("nored_") + c.name + ".png", c.rows);
    std::string out = captureStdout([&] { game.loadScene(); });
    EXPECT_NE(out.find("Maze image " + game.level.source.path + " " + c.line), std::string::npos) << out;
    EXPECT_EQ(game.player.position, c.position);
    EXPECT_EQ(game.player.boxCenter, c.position + glm::vec3(0, 1, 0));
    EXPECT_TRUE(glErrors().empty());
  }
}

namespace {
const Rgba kWall{0, 0, 0, 255}, kFloor{255, 255, 255, 255}, kStart{255, 0, 0, 255};
const char* kAlphaMaze[5] = {"#####", "#R..#", "#.#.#", "#...#", "#####"};
Rgba alphaMazeCell(int x, int y) {
  char c = kAlphaMaze[y][x];
  return c == '#' ? kWall : c == 'R' ? kStart : kFloor;
}
CellKind alphaMazeKind(int x, int y) {
  char c = kAlphaMaze[y][x];
  return c == '#' ? CellKind::Wall : c == 'R' ? CellKind::Start : CellKind::Grass;
}
}  // namespace

// Alpha means nothing in a maze image: transparent white floors stay floors,
// alpha 254 everywhere loses nothing, a palette's transparent white is white.
TEST(Scene, AlphaIsIgnoredInMazeImages) {
  struct Case {
    const char* name;
    PngColour colour;
    std::function<uint8_t(Rgba)> alpha;
  } cases[] = {
      {"clear floors", PngColour::Rgba8, [](Rgba c) { return c == kFloor ? 0 : 255; }},
      {"alpha 254", PngColour::Rgba8, [](Rgba) { return 254; }},
      {"alpha 1", PngColour::Rgba8, [](Rgba) { return 1; }},
      {"palette, white clear", PngColour::Palette8, [](Rgba c) { return c == kFloor ? 0 : 255; }},
      {"palette, all half clear", PngColour::Palette8, [](Rgba) { return 128; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = writeFile(std::string("alpha_") + c.name + ".png",
                                 encodePng(5, 5, c.colour, [&](int x, int y) {
                                   Rgba p = alphaMazeCell(x, y);
                                   p[3] = c.alpha(p);
                                   return p;
                                 }));
    std::vector<MazeCell> cells;
    ASSERT_EQ(loadMazeCells(path.c_str(), cells).result, ImageLoadResult::Loaded);
    ASSERT_EQ(cells.size(), 25u);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 5; ++x) {
        const MazeCell& cell = cells[static_cast<size_t>(y) * 5 + x];
        Rgba stored = alphaMazeCell(x, y);
        EXPECT_EQ(classifyCell(cell), alphaMazeKind(x, y)) << x << "," << y;
        // Kept as the file has it, for the level checker; nothing multiplied in.
        EXPECT_EQ(cell.alpha, c.alpha(stored)) << x << "," << y;
        EXPECT_EQ((Rgba{cell.red, cell.green, cell.blue, 255}), stored) << x << "," << y;
      }
  }
}

// A maze may be one row or one column of 4,194,304 cells: more than libpng's
// usual 1,000,000 pixels a side, within the maze's limit.
TEST(Scene, LongThinMazesLoad) {
  const int n = 2048 * 2048;
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "one row" : "one column");
    int w = wide ? n : 1, h = wide ? 1 : n;
    std::string path = writeFile(wide ? "row.png" : "column.png",
                                 encodePng(w, h, PngColour::Rgb8, [](int x, int y) {
                                   int i = x + y;
                                   return i == 0 ? kStart : i == 1 ? kFloor : kWall;
                                 }));
    std::vector<MazeCell> cells;
    LoadedImage load;
    std::string out = captureStdout([&] { load = loadMazeCells(path.c_str(), cells); });
    ASSERT_EQ(load.result, ImageLoadResult::Loaded) << out;
    EXPECT_EQ(out, "");
    EXPECT_EQ(load.size.width, w);
    EXPECT_EQ(load.size.height, h);
    ASSERT_EQ(cells.size(), static_cast<size_t>(n));
    EXPECT_EQ(classifyCell(cells[0]), CellKind::Start);
    EXPECT_EQ(classifyCell(cells[1]), CellKind::Grass);
    EXPECT_EQ(classifyCell(cells[n - 1]), CellKind::Wall);
  }
}
