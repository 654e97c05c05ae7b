#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "GlTestMain.h"
#include "base/AssetPaths.h"
#include "world/MazeGenerator.h"

// The wall tops are rectangles of wall cells, the texture repeated once per
// cell both ways, so they must look as the tops did when they were one quad
// per run of wall cells along a row. The same maze is drawn with its own
// tops and with tops made here the old way, row by row, and the frames are
// compared from views where many tops show.

namespace {

constexpr int kSize = 61;
constexpr float kCell = 6.0f, kWallHeight = 8.0f;

// One upward quad per maximal run of wall cells along a row, written as the
// scan wrote the tops before they reached down: corners (start, za),
// (start, zb), (end, zb), (start, za), (end, zb), (end, za), u from 0 to the
// length, v from 1 at za to 0 at zb.
void rowTops(const MazeImage& maze, std::vector<glm::vec3>& p, std::vector<glm::vec2>& t,
             std::vector<glm::vec3>& n) {
  const float half = kCell * 0.5f;
  auto wall = [&](int x, int y) { return !maze.isOpen(x, y); };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      if (!wall(x, y) || (x > 0 && wall(x - 1, y))) continue;
      int length = 1;
      while (x + length < kSize && wall(x + length, y)) ++length;
      float xa = x * kCell - half, xb = (x + length - 1) * kCell + half;
      float za = y * kCell - half, zb = y * kCell + half;
      float u = static_cast<float>(length);
      const glm::vec3 c[6] = {{xa, kWallHeight, za}, {xa, kWallHeight, zb}, {xb, kWallHeight, zb},
                              {xa, kWallHeight, za}, {xb, kWallHeight, zb}, {xb, kWallHeight, za}};
      const glm::vec2 uv[6] = {{0, 1}, {0, 0}, {u, 0}, {0, 1}, {u, 0}, {u, 1}};
      for (int i = 0; i < 6; ++i) {
        p.push_back(c[i]);
        t.push_back(uv[i]);
        n.push_back({0, 1, 0});
      }
    }
}

struct View {
  const char* name;
  bool free;  // the free camera at `position`, else the follow camera behind the player there
  glm::vec3 position;
  float yaw, pitch;
};

struct WallTopsTest : testing::Test {
  Game& game = testGame();
  MazeImage maze = generatePerfectMaze(kSize, kSize, 33);
  Scene* scene = nullptr;
  size_t topModel = 0;

  void SetUp() override {
    scene = buildMazeLevel(game, maze, kWallHeight, kCell);
    captureStdout([&] {
      game.buildSkybox(500.0f);
      game.gui.init(game.guiProgram);
    });
    game.player.boxCenter = game.player.position + glm::vec3(0, 1, 0);
    game.wallHeight = kWallHeight;  // the follow camera keeps clear of the walls
    game.cellSize = kCell;
    for (size_t i = 0; i < scene->modelMesh.size(); ++i)
      if (scene->modelMesh[i] == kWallTopMesh) topModel = i;
  }
  void TearDown() override {
    releaseLevel(game);
    game.wallHeight = game.cellSize = 0;
    game.freeCamera = game.firstPerson = false;
    game.cameraYaw = 0;
    game.cameraPitch = -0.785f;
  }

  void place(const View& v) {
    game.firstPerson = false;
    game.freeCamera = v.free;
    game.freeCameraPlayerControl = false;
    if (v.free) {
      game.cameraPosition = v.position;
    } else {
      game.player.boxCenter += v.position - game.player.position;
      game.player.position = v.position;
    }
    game.cameraYaw = v.yaw;
    game.cameraPitch = v.pitch;
    game.zoom = 0;
    game.mouseX = game.windowWidth / 2;
    game.mouseY = game.windowHeight / 2;
    // Ticks enough for the follow camera to settle back to its distance.
    game.followCamera.reset();
    for (int i = 0; i < 3; ++i) game.tick();
  }

  // The maze alone, as the game's frame draws it: the player, the sky and
  // the lights over the goals are left out.
  std::vector<uint8_t> frame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.setUpCamera();
    scene->draw(game.projection, game.view);
    glFinish();
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
};

// Pixels where a colour channel differs by more than `levels`.
size_t differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int levels) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      if (std::abs(a[i + c] - b[i + c]) > levels) {
        ++n;
        break;
      }
  return n;
}

}  // namespace

TEST_F(WallTopsTest, RectanglesLookAsTheRowsDid) {
  ASSERT_EQ(scene->modelMesh[topModel], kWallTopMesh);
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> t;
  rowTops(maze, p, t, n);
  // The rectangles are fewer than the rows: the test compares two meshes.
  ASSERT_LT(scene->models[topModel]->vertices.size() * 5, p.size() * 4);
  auto rows = std::make_unique<Model>();
  ASSERT_TRUE(rows->addMesh(p, t, n, assetPath(asset::kWallTexture).c_str(), game.textureProgram, false));

  const float middle = kSize / 2 * kCell;
  const View views[] = {
      {"from high above, looking down", true, {middle, 250, middle}, 0.0f, -1.57f},
      {"from above, at a slant", true, {middle, 60, -20}, 0.3f, -0.6f},
      // At the start the follow camera sees over the walls only looking
      // well down: at the game's first pitch it stays below the tops.
      {"the follow camera at the start, looking down", false, game.player.position, 0.0f, -1.2f},
      {"the follow camera in the maze, diagonal", false, game.player.position + glm::vec3(24, 0, 24),
       0.785f, -1.2f},
  };
  const size_t pixels = 800 * 600;
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    place(v);
    std::vector<uint8_t> merged = frame();
    scene->cullingEnabled = false;  // the tables are the merged mesh's
    scene->models[topModel].swap(rows);
    std::vector<uint8_t> byRows = frame();
    auto none = std::make_unique<Model>();
    scene->models[topModel].swap(none);
    std::vector<uint8_t> withoutTops = frame();
    scene->models[topModel].swap(none);
    scene->models[topModel].swap(rows);
    scene->cullingEnabled = true;

    // Many tops in the picture.
    EXPECT_GT(differing(merged, withoutTops, 8), pixels / 20);
    // and they look the same: a few levels on a small share of pixels.
    size_t off = differing(merged, byRows, 6);
    EXPECT_LT(off, pixels / 500) << off << " pixels differ by more than 6 levels";
  }
  EXPECT_TRUE(glErrors().empty());
}
