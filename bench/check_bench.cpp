// The level checker on the largest mazes the game accepts: the report (kinds,
// stray colours, the flood from the start, the path to the nearest exit) and
// the picture's pixels. No window needed.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "world/MazeCheck.h"
#include "world/MazeCheckPicture.h"

namespace {

// A perfect maze with an exit knocked through the bottom-right border.
std::vector<MazeCell> mazeWithExit(int size) {
  std::vector<MazeCell> cells = perfectMazeCells(size, 7);
  MazeCell& exit = cells[static_cast<size_t>(size - 2) * size + size - 1];
  exit.red = exit.green = exit.blue = 255;
  return cells;
}

void CheckPerfectMaze(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<MazeCell> cells = mazeWithExit(size);
  size_t pathLength = 0;
  for (auto _ : state) {
    MazeReport report = checkMaze(cells, size, size);
    pathLength = report.pathToExit.size();
    benchmark::DoNotOptimize(report.cellMarks.data());
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(size) * size,
                                                 benchmark::Counter::kIsIterationInvariantRate);
  state.counters["path cells"] = static_cast<double>(pathLength);
}

// The worst case for the colour count: every cell a colour of its own.
void CheckAllColoursDistinct(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<MazeCell> cells(static_cast<size_t>(size) * size);
  for (size_t i = 0; i < cells.size(); ++i) {
    uint32_t v = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;  // distinct for i < 2^24
    cells[i].red = uint8_t(v), cells[i].green = uint8_t(v >> 8), cells[i].blue = uint8_t(v >> 16);
  }
  for (auto _ : state) {
    MazeReport report = checkMaze(cells, size, size);
    benchmark::DoNotOptimize(report.strayColourCount);
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(size) * size,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void DrawPicture(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<MazeCell> cells = mazeWithExit(size);
  MazeReport report = checkMaze(cells, size, size);
  for (auto _ : state) {
    CheckPicture pic = drawCheckPicture(cells, report);
    benchmark::DoNotOptimize(pic.rgb.data());
  }
}

}  // namespace

BENCHMARK(CheckPerfectMaze)->Arg(41)->Arg(1001)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckAllColoursDistinct)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPicture)->Arg(41)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
