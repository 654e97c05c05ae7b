// Verifying a run: a 10-minute run played again without a window, from
// reading its maze to its last checksum, on mazes of three sizes; and the
// simulation's tick alone. Reports ticks simulated a second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "app/Game.h"
#include "app/VerifyCommand.h"
#include "world/RandomMaze.h"

namespace {

constexpr uint32_t kTenMinutes = 10 * 60 * 60;

// Ten minutes of a player on the random maze of `size` and seed 7:
// walking, running now and then, the mouse turning in bursts; recorded as
// the game records it.
RunFile tenMinuteRun(int size) {
  Game game{NoRun{}};
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  game.loadToolLevel(mazeCellsOf(generateRandomMaze(size, 7)), [&] {
    LoadedImage read;
    read.result = ImageLoadResult::Loaded;
    read.size.width = read.size.height = size;
    return read;
  }());
  std::mt19937 rng(3);
  TickInput in;
  int burst = 0;
  for (uint32_t t = 0; t < kTenMinutes; ++t) {
    if (t % 90 == 0) in.forward = !in.forward || t % 270 == 0;
    in.run = t % 600 > 500;
    if (burst == 0 && rng() % 20 == 0) burst = 30;
    in.lookX = burst > 0 ? static_cast<int32_t>(rng() % 17) - 8 : 0;
    if (burst > 0) --burst;
    game.simulate(in);
    game.recorder.record(in, game.simulationChecksum());
  }
  RunFile run = game.recordedRun();
  run.randomSize = static_cast<uint32_t>(size);
  run.randomSeed = 7;
  run.mazePath.clear();
  run.result = RunResult::Unfinished;  // a run that wanders, to verify all the same
  return run;
}

void VerifyTenMinutes(benchmark::State& state) {
  const RunFile run = tenMinuteRun(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    RunVerdict v = verifyRun(run, "");
    if (v.kind != RunVerdict::Kind::Holds) state.SkipWithError(v.why.c_str());
    benchmark::DoNotOptimize(v);
  }
  state.counters["ticks/s"] =
      benchmark::Counter(kTenMinutes, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x real time"] =
      benchmark::Counter(kTenMinutes / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(VerifyTenMinutes)->Arg(41)->Arg(1001)->Arg(2047)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
