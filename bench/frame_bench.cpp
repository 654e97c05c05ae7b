// One frame of a generated perfect maze at 800 x 600, to glFinish, with and
// without drawing only what the camera can see, for mazes from 41 x 41 to
// 2047 x 2047 and three views: the start (the top-left room, the camera
// behind the player as the game starts), down a corridor from the centre
// (first person), and the free camera 300 units above the centre looking
// straight down. Run inside an X server from the repository
// root (the frame loads the shipped textures and shaders):
//   xvfb-run -a build/bench/frame_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchSupport.h"
#include "world/MazeGenerator.h"

namespace {

constexpr float kCell = 6.0f;

// The maze being measured, built once per size.
struct BenchMaze {
  int size = 0;
  MazeImage image;
  Scene* scene = nullptr;  // owned by the game's scene stack
};

BenchMaze& mazeOfSize(int size) {
  static BenchMaze maze;
  static bool worldReady = false;
  Game& game = benchGame();
  if (!worldReady) {
    std::fflush(stdout);
    game.buildSkybox(500.0f);
    game.particles.init(game.particleProgram);
    game.gui.init(game.guiProgram);
    game.sceneStack.resize(9);
    worldReady = true;
  }
  if (maze.size != size) {
    game.sceneStack[1].reset();
    maze.image = generatePerfectMaze(size, size, 7);
    game.sceneStack[1] = std::make_unique<Scene>();
    maze.scene = game.sceneStack[1].get();
    int saved = dup(1);
    std::fflush(stdout);
    FILE* null = std::freopen("/dev/null", "w", stdout);
    (void)null;
    game.mazeGrid =
        maze.scene->buildFromCells(perfectMazeCells(size, 7), size, size, 8.0f, kCell, game.textureProgram).grid;
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    maze.size = size;
  }
  return maze;
}

// The longest straight run of corridor along a row or a column that starts
// within 20 cells of the maze's centre: its first cell and the yaw that
// looks along it. Near the centre, so that the view is of the same kind in
// every maze from 161 x 161 up, the maze filling the view to the far plane
// (a large maze's longest corridor may run along its border, with half the
// view outside the maze).
void centralCorridor(const MazeImage& maze, glm::vec3& position, float& yaw) {
  int best = 0;
  const int centreX = maze.width / 2, centreY = maze.height / 2, reach = 20;
  position = glm::vec3(centreX * kCell, 0, centreY * kCell);
  yaw = 0.0f;
  for (int pass = 0; pass < 2; ++pass)
    for (int a = 0; a < (pass == 0 ? maze.height : maze.width); ++a) {
      int run = 0;
      int length = pass == 0 ? maze.width : maze.height;
      for (int b = 0; b <= length; ++b) {
        int x = pass == 0 ? b : a, y = pass == 0 ? a : b;
        if (b < length && maze.isOpen(x, y)) {
          ++run;
          continue;
        }
        int firstX = pass == 0 ? b - run : a, firstY = pass == 0 ? a : b - run;
        if (run > best && std::abs(firstX - centreX) <= reach && std::abs(firstY - centreY) <= reach) {
          best = run;
          position = glm::vec3(firstX * kCell, 0, firstY * kCell);
          yaw = pass == 0 ? 1.5707964f : 0.0f;
        }
        run = 0;
      }
    }
}

enum ViewKind { kStart, kCorridor, kAbove };

// Places the player and the camera as a tick of the game does.
void placeView(Game& game, const BenchMaze& maze, ViewKind view) {
  game.firstPerson = view == kCorridor;
  game.freeCamera = view == kAbove;
  game.freeCameraPlayerControl = false;
  game.zoom = 0.0f;
  glm::vec3 player(kCell, 0, kCell);  // the start cell
  game.cameraYaw = 0.0f;
  game.cameraPitch = -0.785f;  // as the game starts
  if (view == kCorridor) {
    centralCorridor(maze.image, player, game.cameraYaw);
    game.cameraPitch = 0.0f;
  } else if (view == kAbove) {
    float centre = (maze.size - 1) * 0.5f * kCell;
    game.cameraPosition = glm::vec3(centre, 300.0f, centre);
    game.cameraPitch = -1.57f;
  }
  game.player.boxCenter = player + glm::vec3(0, 1, 0);
  game.player.position = player;
  game.mouseX = game.windowWidth / 2;
  game.mouseY = game.windowHeight / 2;
  game.tick();
  game.particles.liveCount = 0;
}

void MazeFrame(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  ViewKind view = static_cast<ViewKind>(state.range(1));
  bool culling = state.range(2) != 0;
  Game& game = benchGame();
  BenchMaze& maze = mazeOfSize(size);
  maze.scene->cullingEnabled = culling;
  placeView(game, maze, view);
  size_t allocations = heapAllocations();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    game.drawOverlay();
    glFinish();
  }
  // What the last frame drew.
  size_t drawn = 0, total = 0, ranges = 0;
  for (size_t i = 0; i < maze.scene->models.size(); ++i) {
    size_t all = maze.scene->models[i]->vertexCount();
    total += all;
    const int *first, *count;
    int n = culling ? maze.scene->culling.select(static_cast<MazeMeshKind>(maze.scene->modelMesh[i]),
                                                 first, count)
                    : -1;
    if (n < 0) drawn += all;
    ranges += n < 0 ? 1 : static_cast<size_t>(n);
    for (int r = 0; r < n; ++r) drawn += static_cast<size_t>(count[r]);
  }
  maze.scene->cullingEnabled = true;
  state.counters["vertices drawn"] = static_cast<double>(drawn);
  state.counters["ranges"] = static_cast<double>(ranges);
  state.counters["maze vertices"] = static_cast<double>(total);
  state.counters["table MB"] = static_cast<double>(maze.scene->culling.bytes()) / 1e6;
  state.counters["allocations/frame"] =
      static_cast<double>(heapAllocations() - allocations) / static_cast<double>(state.iterations());
  state.SetLabel(view == kStart ? "start view" : view == kCorridor ? "down a corridor from the centre"
                                                                   : "300 above the centre, down");
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int size : {41, 161, 301, 1001, 2047})
    for (int view : {kStart, kCorridor, kAbove})
      for (int culling : {1, 0}) b->Args({size, view, culling});
}

}  // namespace

BENCHMARK(MazeFrame)
    ->Apply(sizes)
    ->ArgNames({"size", "view", "culling"})
    ->MeasureProcessCPUTime()  // the renderer's threads too
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
