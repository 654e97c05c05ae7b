// A tick and a frame of the game. Run from the repository root inside an X
// server (the frame loads the shipped assets):
//   xvfb-run -a build/bench/game_bench
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>

#include "BenchSupport.h"
#include "world/MazeGenerator.h"
#include "world/Collision.h"
#include "base/Seams.h"
#include "overlay/TextLayout.h"

namespace {

CollisionGrid perfectMazeGrid(int size) {
  MazeImage maze = generatePerfectMaze(size, size, 11);
  CollisionGrid grid(static_cast<size_t>(size), std::vector<uint8_t>(static_cast<size_t>(size)));
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) grid[x][y] = maze.isOpen(x, y) ? 1 : 0;
  return grid;
}

// A tick with W held, walking the player back and forth along its corridor,
// its run recorded as in play: a run of ten minutes at a time, started
// again, so the recording's memory is the one a player's runs reuse.
void Tick(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  Game game{NoRun{}};
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  game.mazeGrid = perfectMazeGrid(size);
  game.player.position = glm::vec3(6, 0, 6);
  game.player.boxCenter = glm::vec3(6, 1, 6);
  game.onKeyDown(ALLEGRO_KEY_W);
  game.recorder.begin(game.runStart());
  size_t allocations = heapAllocations();
  int64_t ticks = 0;
  for (auto _ : state) {
    game.tick();
    if (++ticks % 120 == 0) game.cameraYaw += 3.14159f;  // turn round now and then
    if (ticks % RunRecorder::kFirstTicks == 0) game.recorder.begin(game.runStart());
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

// CPU time of every thread of the process so far.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A clock that moves one tick per call, so the particles see a steady 60
// updates a second however fast the benchmark runs.
double tickClockNow = 0.0;
double tickClock() { return tickClockNow += 1.0 / 60.0; }

// The shipped level, loaded once into the benchmark's game.
Game& loadedGame() {
  Game& game = benchGame();
  static bool loaded = false;
  if (!loaded) {
    std::fflush(stdout);
    std::srand(1);  // the same level colours and particles on every run
    game.loadScene();
    game.tick();
    loaded = true;
  }
  return game;
}

// Holds the button long enough for the pool to reach its steady state:
// 12 a tick living 3 s, 2160 alive.
void fillParticles(ParticleSystem& particles) {
  setGameClock(tickClock);
  for (int i = 0; i < 400; ++i) particles.update(glm::vec3(0.0f), true);
}

void ParticleUpdate(benchmark::State& state) {
  setGameClock(tickClock);
  ParticleSystem particles;
  particles.initPool();
  particles.emitterVelocity = glm::vec3(0, 3, 10);
  fillParticles(particles);
  size_t allocations = heapAllocations();
  for (auto _ : state) particles.update(glm::vec3(0.0f, 9.0f, -7.0f), true);
  state.counters["live"] = particles.liveCount;
  state.counters["allocations/update"] =
      static_cast<double>(heapAllocations() - allocations) / static_cast<double>(state.iterations());
  setGameClock(nullptr);
}

void PrintFrameRate(benchmark::State& state) {
  Game& game = loadedGame();
  game.setUpOverlay();
  glm::mat4 mvp = game.projection * game.view;
  size_t allocations = heapAllocations();
  for (auto _ : state) {
    game.gui.text.print("FPS: 60", &mvp[0][0]);
    glFinish();
  }
  state.counters["allocations/print"] =
      static_cast<double>(heapAllocations() - allocations) / static_cast<double>(state.iterations());
}

// One frame of the shipped maze at 800 x 600 from the start position,
// without the retrace wait, until the GPU has finished it; with no
// particles, or with the 2160 of a held button.
void Frame(benchmark::State& state) {
  Game& game = loadedGame();
  bool withParticles = state.range(0) != 0;
  if (withParticles) {
    // The game's own ticks with the button held, so the emitter, the
    // throw and the far-to-near order are those of the game's camera.
    setGameClock(tickClock);
    std::srand(2);
    game.particles.restartClock();
    game.leftButtonDown = true;
    for (int i = 0; i < 400; ++i) game.tick();
    game.leftButtonDown = false;
  } else {
    game.particles.liveCount = 0;
  }
  setGameClock(nullptr);
  size_t allocations = heapAllocations();
  double cpuStart = processCpuSeconds();
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    game.drawOverlay();
    glFinish();
  }
  const double cpuSeconds = processCpuSeconds() - cpuStart;
  // Counted before the counters below are made: they allocate.
  const size_t frameAllocations = heapAllocations() - allocations;
  // The wall time is the benchmark's own; the CPU time is the whole
  // process's, llvmpipe's rasterizer threads included, which is what a
  // software-rendered frame really costs the machine.
  state.counters["process CPU ms/frame"] = cpuSeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["allocations/frame"] =
      static_cast<double>(frameAllocations) / static_cast<double>(state.iterations());
  state.counters["particles"] = game.particles.liveCount;
}

}  // namespace

BENCHMARK(Tick)->Arg(41)->Arg(1001)->Arg(4001);
BENCHMARK(ProbeEveryCell)->Arg(41)->Arg(1001)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParticleUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(PrintFrameRate)->Unit(benchmark::kMicrosecond);
BENCHMARK(Frame)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
