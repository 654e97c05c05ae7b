#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>
#include <vector>

#include "world/MazeScan.h"

// The maze editor's cells and their history, without OpenGL: what the
// editor's screen draws and its tests drive. A maze is edited as the image
// it is, one MazeCell a pixel, so a cell the editor never touched keeps its
// colour and its alpha exactly; the editor itself only ever paints the
// game's exact colours (world/CellColours.h), at alpha 255.

// What a tool paints.
enum class EditPaint : uint8_t { Wall, Floor, Water, Start, Goal };
constexpr int kEditPaints = 5;
// The exact colour of a paint, alpha 255: wall black, floor white (grass),
// water blue (blue floor), start red, goal yellow.
MazeCell paintCell(EditPaint paint);
const char* paintName(EditPaint paint);  // "wall", "floor", ...

// A new maze is floor inside a border of wall: three cells a side at the
// least, so there is floor at all; at most kMaxMazeCells cells in all.
constexpr int kNewMazeSmallest = 3;
constexpr int kNewMazeWidth = 41, kNewMazeHeight = 41;  // without a size given
// Whether a new maze of this size can be made, and why not ("" when it can).
const char* newMazeSizeProblem(int64_t width, int64_t height);

// One cell's change, as a step of the history holds it.
struct CellChange {
  uint32_t index = 0;  // row by row
  MazeCell before, after;
};

// The cells of a line from (x0, y0) to (x1, y1), both ends included, each
// beside the one before across a side (never only at a corner), so a line
// of floor can be walked and a line of wall cannot be slipped through. Each
// step goes along x or along y, whichever keeps nearer the straight line
// (where the cell centres cross it, compared in whole numbers).
template <typename Visit>
void forEachLineCell(int x0, int y0, int x1, int y1, Visit visit) {
  const int64_t dx = x1 >= x0 ? int64_t{x1} - x0 : int64_t{x0} - x1;
  const int64_t dy = y1 >= y0 ? int64_t{y1} - y0 : int64_t{y0} - y1;
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  int x = x0, y = y0;
  visit(x, y);
  for (int64_t ix = 0, iy = 0; ix < dx || iy < dy;) {
    if ((1 + 2 * ix) * dy < (1 + 2 * iy) * dx) {
      x += sx;
      ++ix;
    } else {
      y += sy;
      ++iy;
    }
    visit(x, y);
  }
}

// Cells given as (column, row) from the top-left, as the checker names them.
class MazeEdit {
 public:
  // How much history is kept: steps are forgotten, the oldest first, once
  // the undo and redo steps together hold more than this; the newest step
  // is always kept whole. A changed cell costs 12 bytes, a step that
  // replaces the whole maze 8 bytes a cell (the cells before and after),
  // so a step never holds more than 48 MB of the largest maze.
  static constexpr size_t kHistoryBytes = size_t{64} << 20;

  // A maze to edit, with no history. `cells` must hold width x height.
  void open(std::vector<MazeCell> cells, int width, int height);
  // What a new maze is: floor inside a border of wall.
  static std::vector<MazeCell> newMazeCells(int width, int height);

  int width() const { return mazeWidth; }
  int height() const { return mazeHeight; }
  const std::vector<MazeCell>& cells() const { return grid; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < mazeWidth && y < mazeHeight; }
  const MazeCell& at(int x, int y) const { return grid[indexOf(x, y)]; }
  // Red cells: one is the start; none or several is said at once, without
  // waiting for the checker.
  int64_t redCount() const { return static_cast<int64_t>(reds.size()); }

  // A step is what one undo takes back: everything painted between
  // beginStep and endStep (a stroke of the brush, a line dragged). A paint
  // outside a step is a step of its own. A step that changed nothing is not
  // kept.
  void beginStep();
  void endStep();
  // The step under way is taken back and not kept (a drag given up).
  void cancelStep();
  bool inStep() const { return stepOpen; }

  // Paints. Off the maze, a cell is left alone. The start is one cell:
  // painting it moves it (every other red cell becomes floor), and a line,
  // a rectangle or a fill in the start's paint places it on their last cell
  // alone (the end of the line, the rectangle's second corner, the cell
  // filled from).
  void paint(int x, int y, EditPaint paint);
  // A line of cells (forEachLineCell).
  void paintLine(int x0, int y0, int x1, int y1, EditPaint paint);
  // A rectangle between two corner cells: its outline, or filled.
  void paintRectangle(int x0, int y0, int x1, int y1, EditPaint paint, bool filled);
  // Every cell of (x, y)'s colour (alpha too) that can be reached from it
  // across sides, painted.
  void fill(int x, int y, EditPaint paint);
  // Every cell set to `cells` (the same size), as one step: the checker's
  // mending of near misses.
  void replaceCells(const std::vector<MazeCell>& cells);
  // A new maze of another size in place of this one, as one step.
  void newMaze(int width, int height);

  // False when there is nothing to undo or redo. A step under way ends first.
  bool undo();
  bool redo();
  size_t undoSteps() const { return done.size(); }
  size_t redoSteps() const { return undone.size(); }
  size_t historyBytes() const { return heldBytes; }

  // Counts every change of the cells (a paint, an undo): the maze as the
  // checker and the screen last saw it is behind when this is ahead.
  uint64_t revision() const { return revisionCount; }

  // What changed since the last call, for those that keep a copy (the
  // checker's, the screen's texture): the cells that changed (an index may
  // come more than once), or `whole` when the maze was replaced by one that
  // may be of another size.
  struct Changes {
    bool whole = false;
    std::vector<uint32_t> cells;
  };
  Changes takeChanges();

 private:
  struct Step {
    std::vector<CellChange> changes;  // in the order they were made
    // A whole maze replaced: its size and cells before and after.
    bool whole = false;
    int widthBefore = 0, heightBefore = 0, widthAfter = 0, heightAfter = 0;
    std::vector<MazeCell> cellsBefore, cellsAfter;
    size_t bytes() const;
  };

  size_t indexOf(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(mazeWidth) + static_cast<size_t>(x);
  }
  // The one writer of a cell within a step (`set`, kept in the step) and
  // for the history's own moves (`apply`): the red cells, the changes.
  void set(size_t i, const MazeCell& value);
  void apply(size_t i, const MazeCell& value);
  void placeStart(int x, int y);
  void keep(Step&& step);
  void replaceWhole(int width, int height, std::vector<MazeCell> cells);
  void forgetOldest();
  // Opens a step for one paint outside a step; closes it after.
  bool openOwnStep();
  void closeOwnStep(bool own);

  int mazeWidth = 0, mazeHeight = 0;
  std::vector<MazeCell> grid;
  std::unordered_set<uint32_t> reds;
  // Undo and redo, the newest last. A deque, so forgetting the oldest step
  // of a full history costs that step alone, not a move of every other.
  std::deque<Step> done;
  std::vector<Step> undone;
  Step current;
  bool stepOpen = false;
  size_t heldBytes = 0;
  uint64_t revisionCount = 0;
  Changes pending;
};
