/*
 * Holds a grid of maze cells that can be painted, with undo and redo. Changes to single cells go
 * through set, which records the old and new value in the current step and leaves the writing to
 * apply; changes of the whole grid go through replaceWhole. Both keep the red cells, the pending
 * changes and the revision count in line with the grid. A painting call joins the step its caller
 * has open, or opens and closes its own. Finished steps lie in done, and undo and redo move them
 * to and from undone, replaying them without recording anything.
 */
#include "world/MazeEdit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "world/CellColours.h"

namespace {

// Compares alpha too, so a cell that differs only there counts as changed.
bool same(const MazeCell& a, const MazeCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool isRed(const MazeCell& c) { return classifyCell(c) == CellKind::Start; }

CellKind kindOf(EditPaint paint) {
  switch (paint) {
    case EditPaint::Wall: return CellKind::Wall;
    case EditPaint::Floor: return CellKind::Grass;
    case EditPaint::Water: return CellKind::Blue;
    case EditPaint::Start: return CellKind::Start;
    case EditPaint::Goal: return CellKind::Goal;
  }
  return CellKind::Wall;
}

}  // namespace

MazeCell paintCell(EditPaint paint) {
  const CellColour* c = cellColourOf(kindOf(paint));
  MazeCell cell;
  cell.red = c->red, cell.green = c->green, cell.blue = c->blue, cell.alpha = 255;
  return cell;
}

const char* paintName(EditPaint paint) {
  switch (paint) {
    case EditPaint::Wall: return "wall";
    case EditPaint::Floor: return "floor";
    case EditPaint::Water: return "water";
    case EditPaint::Start: return "start";
    case EditPaint::Goal: return "goal";
  }
  return "";
}

const char* newMazeSizeProblem(int64_t width, int64_t height) {
  if (width < kNewMazeSmallest || height < kNewMazeSmallest)
    return "each side must be at least 3 cells, for the border of wall and floor inside it";
  // Each side is tested alone first, so the product is reached only with both within the limit and
  // cannot overflow 64 bits.
  if (width > kMaxMazeCells || height > kMaxMazeCells || width * height > kMaxMazeCells)
    return "a maze may have at most 4,194,304 cells (2048 x 2048)";
  return "";
}

size_t MazeEdit::Step::bytes() const {
  // Must give the same figure when a step is added to heldBytes and when it is taken off again, so
  // a step in the history is not altered.
  return sizeof(Step) + changes.size() * sizeof(CellChange) +
         (cellsBefore.size() + cellsAfter.size()) * sizeof(MazeCell);
}

std::vector<MazeCell> MazeEdit::newMazeCells(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<MazeCell> cells(static_cast<size_t>(width) * static_cast<size_t>(height),
                              paintCell(EditPaint::Floor));
  const MazeCell wall = paintCell(EditPaint::Wall);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (isOnMazeBorder(x, y, width, height))
        cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = wall;
  return cells;
}

void MazeEdit::open(std::vector<MazeCell> cells, int width, int height) {
  done.clear();
  undone.clear();
  current = Step{};
  stepOpen = false;
  heldBytes = 0;
  replaceWhole(width, height, std::move(cells));
}

void MazeEdit::replaceWhole(int width, int height, std::vector<MazeCell> cells) {
  // A size that does not fit the cells gives an empty 0 x 0 maze, so the grid always holds width
  // times height cells.
  if (width <= 0 || height <= 0 || cells.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    width = height = 0;
    cells.clear();
  }
  mazeWidth = width;
  mazeHeight = height;
  grid = std::move(cells);
  reds.clear();
  for (size_t i = 0; i < grid.size(); ++i)
    if (isRed(grid[i])) reds.insert(static_cast<uint32_t>(i));
  pending.whole = true;
  pending.cells.clear();
  ++revisionCount;
}

void MazeEdit::apply(size_t i, const MazeCell& value) {
  if (same(grid[i], value)) return;
  const uint32_t index = static_cast<uint32_t>(i);
  // The old value is still needed here: the red set is updated before the cell is overwritten.
  if (isRed(grid[i])) reds.erase(index);
  if (isRed(value)) reds.insert(index);
  grid[i] = value;
  if (!pending.whole) pending.cells.push_back(index);
  ++revisionCount;
}

void MazeEdit::set(size_t i, const MazeCell& value) {
  // Cells that would not change stay out of the step, so a stroke over its own colour records
  // nothing.
  if (same(grid[i], value)) return;
  current.changes.push_back({static_cast<uint32_t>(i), grid[i], value});
  apply(i, value);
}

void MazeEdit::beginStep() {
  if (stepOpen) endStep();
  current = Step{};
  stepOpen = true;
}

void MazeEdit::endStep() {
  if (!stepOpen) return;
  stepOpen = false;
  Step step = std::move(current);
  current = Step{};
  // An empty step is dropped before keep, which would otherwise throw away the steps that can be
  // redone.
  if (step.changes.empty() && !step.whole) return;
  step.changes.shrink_to_fit();
  keep(std::move(step));
}

void MazeEdit::cancelStep() {
  if (!stepOpen) return;
  stepOpen = false;
  // Backwards, because a step may change a cell twice: after floor to wall, then wall to water,
  // going back ends on floor, while going forwards would end on wall.
  for (auto c = current.changes.rbegin(); c != current.changes.rend(); ++c) apply(c->index, c->before);
  current = Step{};
}

void MazeEdit::keep(Step&& step) {
  // Undone steps count towards heldBytes until a new step makes them impossible to redo.
  for (const Step& s : undone) heldBytes -= s.bytes();
  undone.clear();
  heldBytes += step.bytes();
  done.push_back(std::move(step));
  forgetOldest();
}

void MazeEdit::forgetOldest() {
  // The newest step stays even if it alone is over the limit, so the last edit can be undone.
  while (heldBytes > kHistoryBytes && done.size() > 1) {
    heldBytes -= done.front().bytes();
    done.pop_front();
  }
}

bool MazeEdit::openOwnStep() {
  // False inside a caller's step, which then stays open, so many painting calls can be undone as
  // one.
  if (stepOpen) return false;
  beginStep();
  return true;
}

void MazeEdit::closeOwnStep(bool own) {
  if (own) endStep();
}

void MazeEdit::placeStart(int x, int y) {
  if (!contains(x, y)) return;
  const size_t at = indexOf(x, y);
  // Copied first: setting the cells changes the set.
  std::vector<uint32_t> others(reds.begin(), reds.end());
  std::sort(others.begin(), others.end());
  for (uint32_t i : others)
    if (i != at) set(i, paintCell(EditPaint::Floor));
  set(at, paintCell(EditPaint::Start));
}

void MazeEdit::paint(int x, int y, EditPaint paint) {
  if (!contains(x, y)) return;
  const bool own = openOwnStep();
  if (paint == EditPaint::Start)
    placeStart(x, y);
  else
    set(indexOf(x, y), paintCell(paint));
  closeOwnStep(own);
}

void MazeEdit::paintLine(int x0, int y0, int x1, int y1, EditPaint paint) {
  const bool own = openOwnStep();
  if (paint == EditPaint::Start) {
    placeStart(x1, y1);
  } else {
    const MazeCell value = paintCell(paint);
    forEachLineCell(x0, y0, x1, y1, [&](int x, int y) {
      if (contains(x, y)) set(indexOf(x, y), value);
    });
  }
  closeOwnStep(own);
}

void MazeEdit::paintRectangle(int x0, int y0, int x1, int y1, EditPaint paint, bool filled) {
  // Without cells the upper bounds below would be -1, under the lower bound 0, which std::clamp
  // does not allow.
  if (grid.empty()) return;
  const bool own = openOwnStep();
  if (paint == EditPaint::Start) {
    placeStart(x1, y1);
  } else {
    const MazeCell value = paintCell(paint);
    // A corner dragged off the maze is held at its edge.
    const int left = std::clamp(std::min(x0, x1), 0, mazeWidth - 1);
    // In a maze 10 cells wide, corners at -3 and 14 give columns 0 to 9; corners at 12 and 15 both
    // land on column 9.
    const int right = std::clamp(std::max(x0, x1), 0, mazeWidth - 1);
    const int top = std::clamp(std::min(y0, y1), 0, mazeHeight - 1);
    const int bottom = std::clamp(std::max(y0, y1), 0, mazeHeight - 1);
    for (int y = top; y <= bottom; ++y) {
      if (filled || y == top || y == bottom) {
        for (int x = left; x <= right; ++x) set(indexOf(x, y), value);
      } else {
        set(indexOf(left, y), value);
        set(indexOf(right, y), value);
      }
    }
  }
  closeOwnStep(own);
}

void MazeEdit::fill(int x, int y, EditPaint paint) {
  if (!contains(x, y)) return;
  const bool own = openOwnStep();
  if (paint == EditPaint::Start) {
    placeStart(x, y);
  } else {
    const MazeCell from = at(x, y), value = paintCell(paint);
    // Filling with the colour already there would never end, as painted cells would still match
    // and be queued again.
    if (!same(from, value)) {
      // Breadth first, marking by painting: a painted cell is no longer of
      // the colour filled, so none is visited twice.
      std::vector<uint32_t> queue{static_cast<uint32_t>(indexOf(x, y))};
      set(queue[0], value);
      // Goes by index because push_back may move the queue's storage.
      for (size_t head = 0; head < queue.size(); ++head) {
        const uint32_t i = queue[head];
        const int cx = static_cast<int>(i % static_cast<uint32_t>(mazeWidth));
        const int cy = static_cast<int>(i / static_cast<uint32_t>(mazeWidth));
        const int around[4][2] = {{cx + 1, cy}, {cx - 1, cy}, {cx, cy + 1}, {cx, cy - 1}};
        for (const auto& a : around) {
          // Tested as a column and row, so a fill does not wrap round: at width 10, the right
          // neighbour of (9, 0) is refused, not taken for (0, 1).
          if (!contains(a[0], a[1])) continue;
          const size_t j = indexOf(a[0], a[1]);
          if (!same(grid[j], from)) continue;
          set(j, value);
          queue.push_back(static_cast<uint32_t>(j));
        }
      }
    }
  }
  closeOwnStep(own);
}

void MazeEdit::replaceCells(const std::vector<MazeCell>& cells) {
  if (cells.size() != grid.size()) return;
  const bool own = openOwnStep();
  for (size_t i = 0; i < cells.size(); ++i) set(i, cells[i]);
  closeOwnStep(own);
}

void MazeEdit::newMaze(int width, int height) {
  std::vector<MazeCell> cells = newMazeCells(width, height);
  if (cells.empty()) return;
  // An open step goes into the history first, since its indices belong to the old grid.
  endStep();
  Step step;
  step.whole = true;
  step.widthBefore = mazeWidth;
  step.heightBefore = mazeHeight;
  step.cellsBefore = grid;
  step.widthAfter = width;
  step.heightAfter = height;
  step.cellsAfter = cells;
  replaceWhole(width, height, std::move(cells));
  keep(std::move(step));
}

bool MazeEdit::undo() {
  endStep();
  if (done.empty()) return false;
  Step step = std::move(done.back());
  done.pop_back();
  if (step.whole) {
    // The cells are copied, not moved, because the step keeps both grids for later undoing and
    // redoing.
    replaceWhole(step.widthBefore, step.heightBefore, step.cellsBefore);
  } else {
    for (auto c = step.changes.rbegin(); c != step.changes.rend(); ++c) apply(c->index, c->before);
  }
  undone.push_back(std::move(step));
  return true;
}

bool MazeEdit::redo() {
  // If the open step holds changes, keeping it clears undone, and there is nothing left to redo.
  endStep();
  if (undone.empty()) return false;
  Step step = std::move(undone.back());
  undone.pop_back();
  if (step.whole) {
    replaceWhole(step.widthAfter, step.heightAfter, step.cellsAfter);
  } else {
    for (const CellChange& c : step.changes) apply(c.index, c.after);
  }
  done.push_back(std::move(step));
  return true;
}

MazeEdit::Changes MazeEdit::takeChanges() {
  Changes out = std::move(pending);
  // Moving leaves the whole flag as it was; still set, it would stop apply from listing later
  // cells.
  pending = Changes{};
  return out;
}
