// The level checker on any maze image: the same input as the scan's fuzzer
// (two bytes of size, 1 to 48 each way, then one palette colour a cell),
// and the report's and picture's invariants.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzMaze.h"
#include "world/MazeCheck.h"
#include "world/MazeCheckPicture.h"
#include "world/MazeFix.h"
#include "base/CellKind.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMaze maze;
  if (!fuzzMaze(data, size, maze)) return 0;
  const int width = maze.width, height = maze.height;
  const std::vector<MazeCell>& cells = maze.cells;
  MazeReport r = checkMaze(cells, width, height);

  int64_t all = 0;
  for (int64_t n : r.kindCounts) all += n;
  check(all == width * height);
  check(r.cellMarks.size() == cells.size());
  int64_t reached = 0, onPath = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    bool floor = isFloorKind(classifyCell(cells[i]));
    check(floor || r.cellMarks[i] == 0);
    reached += (r.cellMarks[i] & kCellReached) != 0;
    onPath += (r.cellMarks[i] & kCellOnPath) != 0;
  }
  check(reached + r.unreachable.count == r.floorCount);
  check(onPath == static_cast<int64_t>(r.pathToExit.size()));
  check(r.unreachable.first.size() <= kListedCells && r.exits.first.size() <= kListedCells);
  check(r.strayColours.size() <= kListedColours);
  check((r.strayCellCount == 0) == (r.strayColourCount == 0));
  check(r.strayCellCount == r.count(CellKind::Empty));
  // The path: from the start to an exit in single steps; none only if no exit is reached.
  for (size_t k = 0; k < r.pathToExit.size(); ++k) {
    CellPos p = r.pathToExit[k];
    check(r.cellMarks[static_cast<size_t>(p.y) * width + p.x] & kCellReached);
    if (k > 0) check(std::abs(p.x - r.pathToExit[k - 1].x) + std::abs(p.y - r.pathToExit[k - 1].y) == 1);
  }
  if (!r.pathToExit.empty()) {
    CellPos end = r.pathToExit.back();
    check(r.pathToExit.front() == (CellPos{r.start.x, r.start.y}));
    check(isExitCell(true, end.x, end.y, width, height));
  } else {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        check(!(isExitCell(classifyCell(cells[static_cast<size_t>(y) * width + x]), x, y, width, height) &&
                (r.cellMarks[static_cast<size_t>(y) * width + x] & kCellReached)));
  }
  check(r.playable() == r.problems().empty());

  CheckPicture pic = drawCheckPicture(cells, r);
  check(pic.scale >= 1 && pic.mazeWidth == width * pic.scale && pic.mazeHeight == height * pic.scale);
  check(pic.width >= pic.mazeWidth && pic.height >= pic.mazeHeight);
  check(pic.hasLegend());  // a maze of up to 48 x 48 cells always has room for it
  check(pic.legend.x + pic.legend.width <= pic.width && pic.legend.y + pic.legend.height <= pic.height);
  check(pic.rgb.size() == static_cast<size_t>(pic.width) * pic.height * 3);

  // The fix: meaningful cells untouched, near misses made meaningful (but
  // near-red cells whose neighbours are of no one kind), other colours
  // untouched, every alpha 255; the counts add up; and a red start stays
  // where it was.
  std::vector<MazeCell> fixed = cells;
  MazeFixCounts counts = fixMazeCells(fixed, width, height);
  int64_t snapped = 0, left = 0, alphas = 0, nearRedLeft = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const MazeCell &a = cells[i], &b = fixed[i];
    check(b.alpha == 255);
    alphas += a.alpha != 255;
    bool same = a.red == b.red && a.green == b.green && a.blue == b.blue;
    if (classifyCell(a) != CellKind::Empty) {
      check(same);
    } else if (nearMissColour(a.red, a.green, a.blue) != nullptr) {
      if (same) {
        check(nearMissColour(a.red, a.green, a.blue)->kind == CellKind::Start);
        ++nearRedLeft;
      } else {
        check(classifyCell(b) != CellKind::Empty);
        ++snapped;
      }
    } else {
      check(same);
      ++left;
    }
  }
  check(counts.snappedCells() == snapped && counts.strayLeft == left && counts.alphasSet == alphas);
  check(counts.nearRedLeft.count == nearRedLeft);
  check(snapped + nearRedLeft == r.nearMissCellCount);
  MazeStart before = findMazeStart(cells, width, height);
  MazeStart after = findMazeStart(fixed, width, height);
  if (before.kind == MazeStart::Kind::Red)
    check(after.kind == before.kind && after.x == before.x && after.y == before.y);
  return 0;
}
