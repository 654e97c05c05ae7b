// The maze editor without a window: one edit's way to a fresh checker's
// report (the cell painted, what changed handed to the live check, the
// check on its own thread, the report taken), the paint itself, and the
// largest step, a fill of nearly every cell. Perfect mazes with an exit,
// as the checker's own benchmark uses.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "world/MazeEdit.h"
#include "world/MazeEditCheck.h"

namespace {

std::vector<MazeCell> mazeWithExit(int size) {
  std::vector<MazeCell> cells = perfectMazeCells(size, 7);
  MazeCell& exit = cells[static_cast<size_t>(size - 2) * size + size - 1];
  exit.red = exit.green = exit.blue = 255;
  return cells;
}

// A wall painted into a corridor and taken out again, a step each time:
// the flood then finds a different maze every other edit.
void EditToCheckedReport(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  MazeEdit edit;
  edit.open(mazeWithExit(size), size, size);
  LiveMazeCheck check;
  edit.takeChanges();
  check.reset(edit.cells(), size, size, edit.revision());
  check.waitForReport();
  MazeReport report;
  uint64_t revision = 0;
  check.takeReport(report, revision);
  const int x = size / 2 | 1, y = size / 2 | 1;  // a room, always floor
  bool wall = true;
  for (auto _ : state) {
    edit.paint(x, y, wall ? EditPaint::Wall : EditPaint::Floor);
    wall = !wall;
    MazeEdit::Changes changes = edit.takeChanges();
    check.update(changes.cells, edit.cells(), edit.revision());
    check.waitForReport();
    check.takeReport(report, revision);
    benchmark::DoNotOptimize(report.unreachable.count);
  }
  state.counters["unreachable"] = static_cast<double>(report.unreachable.count);
}

// The paint alone: a brush's cell and what the screen takes of it.
void PaintOneCell(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  MazeEdit edit;
  edit.open(mazeWithExit(size), size, size);
  bool wall = true;
  for (auto _ : state) {
    edit.paint(size / 2 | 1, size / 2 | 1, wall ? EditPaint::Wall : EditPaint::Water);
    wall = !wall;
    MazeEdit::Changes changes = edit.takeChanges();
    benchmark::DoNotOptimize(changes.cells.data());
  }
}

// A fill of every floor cell of the maze (half of them, walls between),
// with its step of history.
void FillTheMaze(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  MazeEdit edit;
  edit.open(mazeWithExit(size), size, size);
  bool water = true;
  for (auto _ : state) {
    edit.fill(1, 1, water ? EditPaint::Water : EditPaint::Floor);
    water = !water;
    MazeEdit::Changes changes = edit.takeChanges();
    benchmark::DoNotOptimize(changes.cells.data());
  }
  state.counters["history MB"] = static_cast<double>(edit.historyBytes()) / (1 << 20);
}

}  // namespace

BENCHMARK(EditToCheckedReport)->Arg(41)->Arg(1001)->Arg(2047)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PaintOneCell)->Arg(2047)->Unit(benchmark::kMicrosecond);
BENCHMARK(FillTheMaze)->Arg(2047)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
