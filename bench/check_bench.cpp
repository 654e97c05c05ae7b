// The level checker on the largest mazes the game accepts: the report (kinds,
// stray colours, the flood from the start, the path to the nearest exit),
// the picture's pixels, the PNG writer, and the fix. No window needed.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "BenchSupport.h"
#include "gfx/ImageEncode.h"
#include "world/MazeCheck.h"
#include "world/MazeCheckPicture.h"
#include "world/MazeFix.h"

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

// The picture of the largest maze, encoded and written to disk (a file in
// /tmp, flushed to disk as every file the game writes is).
void WritePicturePng(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<MazeCell> cells = mazeWithExit(size);
  MazeReport report = checkMaze(cells, size, size);
  CheckPicture pic = drawCheckPicture(cells, report);
  char folder[] = "/tmp/tarvish_check_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::string path = std::string(folder) + "/picture.png";
  for (auto _ : state) {
    std::string why = writePngFile(path, RgbRows{pic.rgb.data(), pic.width, pic.height,
                                                 static_cast<ptrdiff_t>(pic.width) * 3, 3});
    if (!why.empty()) state.SkipWithError(why.c_str());
  }
  unlink(path.c_str());
  rmdir(folder);
  state.counters["pixels"] = static_cast<double>(pic.width) * pic.height;
}

// The fix on a maze whose every cell is a step or two off its colour (the
// fix's worst case: each cell looked up in the table), from a fresh copy
// each time.
void FixNudgedMaze(benchmark::State& state) {
  int size = static_cast<int>(state.range(0));
  std::vector<MazeCell> nudged = mazeWithExit(size);
  for (size_t i = 0; i < nudged.size(); ++i) {
    MazeCell& c = nudged[i];
    c.red = static_cast<uint8_t>(c.red == 0 ? 1 + i % 3 : 254 - i % 3);
    c.alpha = static_cast<uint8_t>(250 + i % 6);
  }
  std::vector<MazeCell> cells;
  for (auto _ : state) {
    state.PauseTiming();
    cells = nudged;
    state.ResumeTiming();
    MazeFixCounts counts = fixMazeCells(cells, size, size);
    benchmark::DoNotOptimize(counts.alphasSet);
  }
  state.counters["cells/s"] = benchmark::Counter(static_cast<double>(size) * size,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(CheckPerfectMaze)->Arg(41)->Arg(1001)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckAllColoursDistinct)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPicture)->Arg(41)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePicturePng)->Arg(41)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK(FixNudgedMaze)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
