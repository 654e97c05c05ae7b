#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "GlTestMain.h"
#include "world/MazeGenerator.h"

// Drawing only what the camera can see must not change a single pixel: the
// same frame is drawn with the scene's culling on and off and compared,
// over views that show its traps, on a maze large enough that most of it is
// culled.

namespace {

constexpr int kSize = 301;
constexpr float kCell = 6.0f;

struct View {
  const char* name;
  enum Mode { Third, First, Free } mode;
  glm::vec3 position;  // the player's, or the free camera's
  float yaw, pitch;
  float fov;
  bool mazeShows;  // some of the maze is in the picture
};

struct Corridor {
  int x, y;   // first cell
  int dx, dy; // direction along it
  int length;
};

// The longest straight run of open cells along a row or a column.
Corridor longestCorridor(const MazeImage& maze) {
  Corridor best{1, 1, 1, 0, 0};
  for (int pass = 0; pass < 2; ++pass)
    for (int a = 0; a < kSize; ++a) {
      int run = 0;
      for (int b = 0; b <= kSize; ++b) {
        int x = pass == 0 ? b : a, y = pass == 0 ? a : b;
        if (b < kSize && maze.isOpen(x, y)) {
          ++run;
          continue;
        }
        if (run > best.length)
          best = pass == 0 ? Corridor{b - run, a, 1, 0, run} : Corridor{a, b - run, 0, 1, run};
        run = 0;
      }
    }
  return best;
}

// A floor cell near the middle with a wall on its +z side.
glm::ivec2 cellBeforeAWall(const MazeImage& maze) {
  for (int y = kSize / 2; y < kSize - 1; ++y)
    for (int x = kSize / 2; x < kSize - 1; ++x)
      if (maze.isOpen(x, y) && !maze.isOpen(x, y + 1)) return {x, y};
  return {1, 1};
}

struct CullingTest : testing::Test {
  Game& game = testGame();
  MazeImage maze = generatePerfectMaze(kSize, kSize, 21);
  Scene* scene = nullptr;

  void SetUp() override {
    scene = buildMazeLevel(game, maze, 8.0f, kCell);
    captureStdout([&] {
      game.buildSkybox(500.0f);
      game.particles.init(game.particleProgram);
      fillParticleColors(game.particles.colors);
      game.gui.init(game.guiProgram);
    });
    game.player.boxCenter = game.player.position + glm::vec3(0, 1, 0);
  }
  void TearDown() override {
    releaseLevel(game);
    game.firstPerson = game.freeCamera = false;
    game.zoom = 0;
    game.cameraYaw = 0;
    game.cameraPitch = -0.785f;
  }

  // Puts the camera where a tick of the game would for this view.
  void place(const View& v) {
    game.firstPerson = v.mode == View::First;
    game.freeCamera = v.mode == View::Free;
    game.freeCameraPlayerControl = false;
    if (v.mode == View::Free) {
      game.cameraPosition = v.position;
    } else {
      game.player.boxCenter += v.position - game.player.position;
      game.player.position = v.position;
    }
    game.cameraYaw = v.yaw;
    game.cameraPitch = v.pitch;
    game.zoom = game.fieldOfView - v.fov;
    game.mouseX = game.windowWidth / 2;
    game.mouseY = game.windowHeight / 2;
    game.tick();
  }

  std::vector<uint8_t> frame(bool culling) {
    scene->cullingEnabled = culling;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    game.drawOverlay();
    glFinish();
    std::vector<uint8_t> pixels(800 * 600 * 4);
    glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    scene->cullingEnabled = true;
    return pixels;
  }

  // Vertices the culled frame drew, as a share of the maze's.
  double drawnShare() {
    size_t drawn = 0, total = 0;
    for (size_t i = 0; i < scene->models.size(); ++i) {
      size_t all = scene->models[i]->vertexCount();
      total += all;
      const int *first, *count;
      int mesh = scene->modelMesh[i];  // -1: a model drawn whole
      int n = mesh < 0 ? -1 : scene->culling.select(static_cast<MazeMeshKind>(mesh), first, count);
      if (n < 0) {
        drawn += all;
        continue;
      }
      for (int r = 0; r < n; ++r) drawn += static_cast<size_t>(count[r]);
    }
    return static_cast<double>(drawn) / static_cast<double>(total);
  }
};

size_t differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t n = 0;
  for (size_t i = 0; i < a.size(); i += 4)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++n;
  return n;
}

}  // namespace

TEST_F(CullingTest, FramesArePixelIdenticalWithAndWithoutCulling) {
  Corridor corridor = longestCorridor(maze);
  ASSERT_GE(corridor.length, 10);
  float corridorYaw = corridor.dx ? 1.5707964f : 0.0f;  // along +x or +z
  glm::vec3 corridorStart(corridor.x * kCell, 0, corridor.y * kCell);
  glm::ivec2 wall = cellBeforeAWall(maze);
  glm::vec3 beforeWall(wall.x * kCell, 0, wall.y * kCell + 2.4f);  // 0.6 from the face
  glm::vec3 middle(kSize / 2 * kCell, 0, kSize / 2 * kCell);
  if (!maze.isOpen(kSize / 2, kSize / 2)) middle += glm::vec3(kCell, 0, 0);
  glm::vec3 above(middle.x, 300, middle.z);
  const float down = -1.57f;

  const View views[] = {
      {"start view", View::Third, {6, 0, 6}, 0.0f, -0.785f, 45, true},
      {"start view, first person", View::First, {6, 0, 6}, 0.0f, 0.0f, 45, true},
      {"down the longest corridor", View::First, corridorStart, corridorYaw, 0.0f, 45, true},
      {"down the corridor, third person", View::Third, corridorStart, corridorYaw, -0.2f, 45, true},
      {"against a wall", View::First, beforeWall, 0.0f, 0.0f, 45, true},
      {"third person, diagonal", View::Third, middle, 0.785f, -0.4f, 45, true},
      {"first person, diagonal back", View::First, middle, -2.356f, 0.1f, 45, true},
      {"free camera in the maze", View::Free, middle + glm::vec3(0, 20, 0), 2.0f, -0.3f, 45, true},
      {"zoomed in to 1 degree", View::First, corridorStart, corridorYaw, 0.0f, 1, true},
      {"zoomed out to 179 degrees", View::First, middle, 0.3f, 0.0f, 179, true},
      {"179 degrees, third person", View::Third, {6, 0, 6}, 0.785f, -0.785f, 179, true},
      {"free camera high above, looking down", View::Free, above, 0.0f, down, 45, true},
      {"high above, looking down at 179 degrees", View::Free, above, 0.0f, down, 179, true},
      {"high above, looking down at 1 degree", View::Free, above, 0.0f, down, 1, true},
      {"100 above, at the horizon", View::Free, {middle.x, 100, middle.z}, 0.5f, 0.0f, 45, true},
      {"300 above, at the horizon", View::Free, above, 0.5f, 0.0f, 45, false},
      {"300 above, at the horizon, 179 degrees", View::Free, above, 0.5f, 0.0f, 179, true},
      {"outside the maze, looking in", View::Free, {-50, 30, -50}, 0.785f, -0.2f, 45, true},
  };
  // Nothing of the maze: the same frame without it.
  auto empty = std::make_unique<Scene>();
  double startShare = 1.0;
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    place(v);
    std::vector<uint8_t> culled = frame(true);
    double share = drawnShare();
    std::vector<uint8_t> whole = frame(false);
    EXPECT_EQ(differingPixels(culled, whole), 0u);
    if (&v == &views[0]) startShare = share;
    game.sceneStack[1].swap(empty);
    std::vector<uint8_t> without = frame(true);
    game.sceneStack[1].swap(empty);
    if (v.mazeShows) {
      EXPECT_GT(differingPixels(culled, without), 200u) << "the maze is hardly in the picture";
    } else {
      EXPECT_EQ(differingPixels(culled, without), 0u);
      // and every mesh that has a table selected nothing.
      for (int kind : scene->modelMesh) {
        if (kind < 0) continue;  // a model drawn whole (the border's outer faces)
        const int *first, *count;
        int n = scene->culling.select(static_cast<MazeMeshKind>(kind), first, count);
        EXPECT_TRUE(n == 0 || (n < 0 && !scene->culling.chunks.mesh[kind].culled())) << "mesh " << kind;
      }
    }
  }
  // Most of the maze was left out of the start view.
  EXPECT_LT(startShare, 0.1);
  EXPECT_TRUE(glErrors().empty());
}

TEST_F(CullingTest, TicksAndCulledFramesAllocateNothing) {
  game.onKeyDown(ALLEGRO_KEY_W);
  game.leftButtonDown = true;
  place({"start", View::Third, {6, 0, 6}, 0.4f, -0.5f, 45, true});
  for (int i = 0; i < 5; ++i) {
    game.tick();
    game.drawFrame();
  }
  size_t before = allocationCount();
  for (int i = 0; i < 30; ++i) {
    game.cameraYaw += 0.2f;  // a new view every frame
    game.tick();
    game.drawFrame();
  }
  // High above, where the view meets the most rows.
  place({"above", View::Free, {900, 300, 900}, 0.0f, -1.57f, 179, true});
  game.drawFrame();
  EXPECT_EQ(allocationCount() - before, 0u);
  game.onKeyUp(ALLEGRO_KEY_W);
  game.leftButtonDown = false;
  EXPECT_TRUE(glErrors().empty());
}
