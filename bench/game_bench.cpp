// A tick and a frame of the game. Run from the repository root inside an X
// server (the frame loads the shipped assets):
//   xvfb-run -a build/bench/game_bench
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "MazeGenerator.h"
#include "app/Collision.h"

namespace {

CollisionGrid perfectMazeGrid(int size) {
  MazeImage maze = generatePerfectMaze(size, size, 11);
  CollisionGrid grid(static_cast<size_t>(size), std::vector<uint8_t>(static_cast<size_t>(size)));
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) grid[x][y] = maze.isOpen(x, y) ? 1 : 0;
  return grid;
}

// A tick with W held, walking the player back and forth along its corridor.
void Tick(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  Game game{NoRun{}};
  game.windowWidth = 800;
  game.windowHeight = 600;
  game.mouseSensitivity = 0.003f;
  game.setInputDefaults();
  game.mazeGrid = perfectMazeGrid(size);
  game.player.position = glm::vec3(6, 0, 6);
  game.player.boxCenter = glm::vec3(6, 1, 6);
  game.onKeyDown(ALLEGRO_KEY_W);
  size_t allocations = heapAllocations();
  int64_t ticks = 0;
  for (auto _ : state) {
    game.tick();
    if (++ticks % 120 == 0) game.cameraYaw += 3.14159f;  // turn round now and then
  }
  state.counters["allocations/tick"] =
      static_cast<double>(heapAllocations() - allocations) / static_cast<double>(ticks);
}

// The literal scan of every cell, for comparison.
void ProbeEveryCell(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  CollisionGrid grid = perfectMazeGrid(size);
  ProbeBox box{6.0f, 6.1f, 0.5f, 0.5f};
  for (auto _ : state) benchmark::DoNotOptimize(probeEveryCell(grid, 6.0f, box, box));
}

// One frame of the shipped maze at 800 x 600 from the start position,
// without the retrace wait, until the GPU has finished it.
void Frame(benchmark::State& state) {
  Game& game = benchGame();
  static bool loaded = false;
  if (!loaded) {
    std::fflush(stdout);
    game.loadScene();
    loaded = true;
  }
  game.tick();
  size_t allocations = heapAllocations();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    game.drawOverlay();
    glFinish();
  }
  state.counters["allocations/frame"] =
      static_cast<double>(heapAllocations() - allocations) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(Tick)->Arg(41)->Arg(1001)->Arg(4001);
BENCHMARK(ProbeEveryCell)->Arg(41)->Arg(1001)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
