// The maze editor's cells: what each tool paints, the one start, every step
// undone and redone, the history's bound, and what it tells those who keep
// a copy.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MazeRows.h"
#include "world/MazeEdit.h"

namespace {

// The cells as rows of MazeRows' letters ('?' for any other colour).
std::vector<std::string> rowsOf(const MazeEdit& edit) {
  std::vector<std::string> rows;
  for (int y = 0; y < edit.height(); ++y) {
    std::string row;
    for (int x = 0; x < edit.width(); ++x) {
      const MazeCell& c = edit.at(x, y);
      // The kind's value is the index into this string, so the letters must stand in the order of
      // CellKind's values. If the enum is reordered without it, the rows in these tests no longer
      // mean what they show.
      const char* letters = "?#.RBY";
      row += letters[static_cast<int>(classifyCell(c))];
    }
    rows.push_back(row);
  }
  return rows;
}

// Opening is not a step of the history: once everything painted afterwards is undone, undo()
// returns false. It does count as a change of the whole maze for takeChanges().
MazeEdit opened(const std::vector<std::string>& rows) {
  MazeRows m = mazeFromRows(rows);
  MazeEdit edit;
  edit.open(m.cells, m.width, m.height);
  return edit;
}

// Compares the bytes, alpha included, which rowsOf cannot show. The sizes go first, so that memcmp
// never reads past the shorter of the two.
bool sameCells(const std::vector<MazeCell>& a, const std::vector<MazeCell>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MazeCell)) == 0;
}

}  // namespace

TEST(MazeEdit, ANewMazeIsFloorInsideABorderOfWall) {
  MazeEdit edit;
  edit.open(MazeEdit::newMazeCells(5, 4), 5, 4);
  EXPECT_EQ(rowsOf(edit), (std::vector<std::string>{"#####", "#...#", "#...#", "#####"}));
  EXPECT_EQ(edit.redCount(), 0);
  for (const MazeCell& c : edit.cells()) EXPECT_EQ(c.alpha, 255);
  // Sizes it cannot be.
  EXPECT_STREQ(newMazeSizeProblem(3, 3), "");
  // The least side is 3, which leaves one cell inside the border. The upper limit goes by the
  // product, not by a side: 2049 x 2048 is 4,196,352 cells and refused, while the wider 4096 x
  // 1024 is 4,194,304 and allowed.
  EXPECT_STRNE(newMazeSizeProblem(2, 40), "");
  EXPECT_STRNE(newMazeSizeProblem(2049, 2048), "");
  EXPECT_STREQ(newMazeSizeProblem(4096, 1024), "");
  EXPECT_TRUE(MazeEdit::newMazeCells(0, 7).empty());
}

// Every case starts from the same 7 x 5 maze. The diagonal from (1, 1) to (3, 3) takes five cells,
// not three: (1, 2) and (2, 3) fill its corners. The drag to (40, -9) is held at (6, 0), so its
// outline runs over x 4 to 6 and y 0 to 2.
TEST(MazeEdit, EachToolPaintsItsCells) {
  struct Case {
    const char* name;
    std::function<void(MazeEdit&)> paint;
    std::vector<std::string> after;
  };
  const std::vector<std::string> before = {"#######", "#.....#", "#.....#", "#.....#", "#######"};
  const Case cases[] = {
      {"one cell of each paint", [](MazeEdit& e) {
         e.paint(1, 1, EditPaint::Wall);
         e.paint(2, 1, EditPaint::Water);
         e.paint(3, 1, EditPaint::Goal);
         // The border is no different from the inside to the tools: floor here opens a way out on
         // the left.
         e.paint(0, 2, EditPaint::Floor);
       }, {"#######", "##BY..#", "......#", "#.....#", "#######"}},
      // Each step across a side: a diagonal line has no gaps at its corners.
      {"a line, diagonal", [](MazeEdit& e) { e.paintLine(1, 1, 3, 3, EditPaint::Wall); },
       {"#######", "##....#", "###...#", "#.##..#", "#######"}},
      {"a line back the other way", [](MazeEdit& e) { e.paintLine(5, 3, 1, 2, EditPaint::Water); },
       {"#######", "#.....#", "#BBB..#", "#..BBB#", "#######"}},
      {"a line of one cell", [](MazeEdit& e) { e.paintLine(2, 2, 2, 2, EditPaint::Goal); },
       {"#######", "#.....#", "#.Y...#", "#.....#", "#######"}},
      {"a rectangle's outline", [](MazeEdit& e) { e.paintRectangle(5, 3, 1, 1, EditPaint::Water, false); },
       {"#######", "#BBBBB#", "#B...B#", "#BBBBB#", "#######"}},
      {"a rectangle filled", [](MazeEdit& e) { e.paintRectangle(2, 1, 3, 2, EditPaint::Wall, true); },
       {"#######", "#.##..#", "#.##..#", "#.....#", "#######"}},
      {"a rectangle dragged off the maze is held at its edge",
       [](MazeEdit& e) { e.paintRectangle(4, 2, 40, -9, EditPaint::Water, false); },
       {"####BBB", "#...B.B", "#...BBB", "#.....#", "#######"}},
      {"a fill stops at other colours", [](MazeEdit& e) {
         e.paintLine(3, 1, 3, 3, EditPaint::Wall);
         e.fill(1, 2, EditPaint::Water);
       }, {"#######", "#BB#..#", "#BB#..#", "#BB#..#", "#######"}},
      {"a fill of a colour already there changes nothing", [](MazeEdit& e) { e.fill(2, 2, EditPaint::Floor); },
       before},
      {"off the maze nothing is painted", [](MazeEdit& e) {
         // x runs from 0 to 6 and y from 0 to 4, so these cells lie just outside. The column has
         // to be checked by itself: (-1, 1), taken as y * width + x, would be index 6, the top
         // right corner.
         e.paint(-1, 0, EditPaint::Water);
         e.paint(7, 4, EditPaint::Water);
         e.fill(0, 5, EditPaint::Water);
         e.paintLine(-3, -1, -1, 9, EditPaint::Water);
       }, before},
  };
  for (const Case& c : cases) {
    MazeEdit edit = opened(before);
    c.paint(edit);
    EXPECT_EQ(rowsOf(edit), c.after) << c.name;
  }
}

// Placing the start turns every other red cell to floor, even one in the border. In the case with
// several, (1, 0) and (3, 0) become gaps in the top wall, and the corner (0, 0) turns from wall to
// start.
TEST(MazeEdit, TheStartIsOneCellAndPlacingItMovesIt) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::function<void(MazeEdit&)> paint;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"placed", {"#####", "#...#", "#####"}, [](MazeEdit& e) { e.paint(2, 1, EditPaint::Start); },
       {"#####", "#.R.#", "#####"}},
      {"moved", {"#####", "#R..#", "#####"}, [](MazeEdit& e) { e.paint(3, 1, EditPaint::Start); },
       {"#####", "#..R#", "#####"}},
      // An image opened with several red cells keeps one.
      {"several made one", {"#R#R#", "#R..#", "##R##"}, [](MazeEdit& e) { e.paint(0, 0, EditPaint::Start); },
       {"R.#.#", "#...#", "##.##"}},
      {"a line places it at its end", {"#####", "#R..#", "#####"},
       [](MazeEdit& e) { e.paintLine(1, 1, 3, 1, EditPaint::Start); }, {"#####", "#..R#", "#####"}},
      {"a rectangle at its second corner", {"#####", "#...#", "#####"},
       [](MazeEdit& e) { e.paintRectangle(4, 2, 2, 1, EditPaint::Start, true); }, {"#####", "#.R.#", "#####"}},
      {"a fill at its cell alone", {"#####", "#...#", "#####"}, [](MazeEdit& e) { e.fill(1, 1, EditPaint::Start); },
       {"#####", "#R..#", "#####"}},
      {"painted over, there is none", {"#####", "#R..#", "#####"},
       [](MazeEdit& e) { e.paint(1, 1, EditPaint::Goal); }, {"#####", "#Y..#", "#####"}},
  };
  for (const Case& c : cases) {
    MazeEdit edit = opened(c.before);
    c.paint(edit);
    EXPECT_EQ(rowsOf(edit), c.after) << c.name;
    int reds = 0;
    // The expected count is taken from the expected rows, so redCount() has to follow reds that
    // are wiped or painted over as well as the one placed.
    for (const std::string& row : c.after) reds += static_cast<int>(std::count(row.begin(), row.end(), 'R'));
    EXPECT_EQ(edit.redCount(), reds) << c.name;
  }
}

TEST(MazeEdit, EveryStepUndoesAndRedoesAndAStrokeIsOneStep) {
  MazeEdit edit = opened({"######", "#....#", "#....#", "######"});
  const std::vector<MazeCell> start = edit.cells();
  std::vector<std::vector<MazeCell>> after;
  edit.paint(1, 1, EditPaint::Start);
  after.push_back(edit.cells());
  // Both lines go into one step. Without the pair of calls each would be its own, and the count
  // below would be 5.
  edit.beginStep();  // a stroke of the brush
  edit.paintLine(2, 1, 4, 1, EditPaint::Water);
  edit.paintLine(4, 1, 4, 2, EditPaint::Water);
  edit.endStep();
  after.push_back(edit.cells());
  // The start above and the water to the right hem this fill in: it takes (1, 2) to (3, 2) only.
  edit.fill(1, 2, EditPaint::Wall);
  after.push_back(edit.cells());
  edit.paint(3, 2, EditPaint::Start);  // moves it: two cells in one step
  after.push_back(edit.cells());
  edit.paint(3, 2, EditPaint::Start);  // changes nothing: no step
  EXPECT_EQ(edit.undoSteps(), 4u);

  // after[k] is the maze once step k is done, so undoing step k must give after[k - 1], and
  // undoing step 0 the maze as opened.
  for (int k = 3; k >= 0; --k) {
    ASSERT_TRUE(edit.undo());
    EXPECT_TRUE(sameCells(edit.cells(), k > 0 ? after[static_cast<size_t>(k - 1)] : start)) << k;
  }
  EXPECT_FALSE(edit.undo());
  EXPECT_EQ(edit.redCount(), 0);
  for (int k = 0; k < 4; ++k) {
    ASSERT_TRUE(edit.redo());
    EXPECT_TRUE(sameCells(edit.cells(), after[static_cast<size_t>(k)])) << k;
  }
  EXPECT_FALSE(edit.redo());
  EXPECT_EQ(edit.redCount(), 1);

  // A new step after undoing drops what was undone.
  edit.undo();
  // The step just undone was the start's move. Redoing it now would put back cells recorded for a
  // maze that has since gone another way.
  edit.paint(1, 2, EditPaint::Goal);
  EXPECT_EQ(edit.redoSteps(), 0u);
  EXPECT_FALSE(edit.redo());

  // A step given up leaves nothing, and nothing to undo.
  const std::vector<MazeCell> now = edit.cells();
  const size_t steps = edit.undoSteps();
  edit.beginStep();
  // Covers all eight inside cells, the start at (1, 1) among them, so giving the step up has to
  // restore several colours.
  edit.paintRectangle(1, 1, 4, 2, EditPaint::Wall, true);
  edit.cancelStep();
  EXPECT_TRUE(sameCells(edit.cells(), now));
  EXPECT_EQ(edit.undoSteps(), steps);
}

TEST(MazeEdit, UntouchedCellsKeepTheirColourAndAlpha) {
  MazeRows m = mazeFromRows({"#####", "#gro#", "#...#", "#####"});
  m.cells[7].alpha = 128;  // (2, 1), near-red
  MazeEdit edit;
  edit.open(m.cells, m.width, m.height);
  edit.paint(1, 2, EditPaint::Water);
  edit.undo();
  EXPECT_TRUE(sameCells(edit.cells(), m.cells));
  edit.redo();
  for (size_t i = 0; i < m.cells.size(); ++i) {
    // Index 11 is (1, 2) in a maze 5 wide: 2 * 5 + 1.
    if (i == 11) continue;  // the cell painted
    EXPECT_EQ(std::memcmp(&edit.cells()[i], &m.cells[i], 4), 0) << i;
  }
  // A fill takes only the cells of exactly the colour (alpha too) filled from.
  edit.fill(2, 1, EditPaint::Floor);
  // The three odd cells are all '?' to classifyCell, yet only (2, 1) is filled. A fill that went
  // by kind instead of colour would have spread to both its neighbours.
  EXPECT_EQ(rowsOf(edit), (std::vector<std::string>{"#####", "#?.?#", "#B..#", "#####"}));
}

TEST(MazeEdit, TheHistoryIsBoundedOldestFirstAndKeepsTheNewestStep) {
  // 2048 x 512 cells: a fill of them all is 12 MB of history.
  MazeEdit edit;
  edit.open(MazeEdit::newMazeCells(2048, 512), 2048, 512);
  // Neighbours in this cycle differ, the last and first too, so each fill changes cells and makes
  // a step. A repeated colour would add nothing to the history.
  const EditPaint paints[] = {EditPaint::Wall, EditPaint::Water, EditPaint::Floor, EditPaint::Goal};
  for (int k = 0; k < 12; ++k) {
    edit.fill(1, 1, paints[k % 4]);
    EXPECT_LE(edit.historyBytes(), MazeEdit::kHistoryBytes) << k;
  }
  const size_t kept = edit.undoSteps();
  EXPECT_GT(kept, 1u);
  EXPECT_LT(kept, 12u);  // the oldest went
  for (size_t k = 0; k < kept; ++k) EXPECT_TRUE(edit.undo());
  EXPECT_FALSE(edit.undo());
  // Back as far as the history goes: the maze as the last fill forgotten left it.
  EXPECT_EQ(classifyCell(edit.at(1, 1)), classifyCell(paintCell(paints[(12 - kept - 1) % 4])));

  // Two of the largest steps are more than the bound: the older goes, the
  // newer stays whole.
  MazeEdit large;
  large.open(MazeEdit::newMazeCells(2048, 2048), 2048, 2048);
  large.paint(1, 1, EditPaint::Water);
  large.fill(2, 2, EditPaint::Wall);  // 4 million cells: 48 MB
  // By now the border and the inside are one colour, so this fill takes the border too: every cell
  // but the water at (1, 1). The small first step goes along with the older fill.
  large.fill(2, 2, EditPaint::Floor);
  EXPECT_EQ(large.undoSteps(), 1u);
  EXPECT_TRUE(large.undo());
  EXPECT_EQ(classifyCell(large.at(5, 5)), CellKind::Wall);
}

TEST(MazeEdit, ANewMazeIsAStepAndChangesTellWhatToSendAgain) {
  MazeEdit edit = opened({"#####", "#...#", "#####"});
  MazeEdit::Changes first = edit.takeChanges();
  EXPECT_TRUE(first.whole);  // the maze opened
  edit.paint(1, 1, EditPaint::Water);
  edit.paintLine(2, 1, 3, 1, EditPaint::Wall);
  MazeEdit::Changes changes = edit.takeChanges();
  EXPECT_FALSE(changes.whole);
  // Cells are given as y * width + x, in the order painted: (1, 1) is 5 + 1 = 6. Two separate
  // steps come in one list, since it gathers everything since the last taking.
  EXPECT_EQ(changes.cells, (std::vector<uint32_t>{6, 7, 8}));
  EXPECT_TRUE(edit.takeChanges().cells.empty());

  const uint64_t before = edit.revision();
  edit.newMaze(9, 6);
  EXPECT_GT(edit.revision(), before);
  EXPECT_EQ(edit.width(), 9);
  EXPECT_EQ(edit.height(), 6);
  // A list of cells would not do here: an index counted in rows of 5 names another cell in rows of
  // 9. Undoing across the change of size is whole for the same reason.
  EXPECT_TRUE(edit.takeChanges().whole);
  edit.undo();
  EXPECT_EQ(rowsOf(edit), (std::vector<std::string>{"#####", "#B###", "#####"}));
  EXPECT_TRUE(edit.takeChanges().whole);
  edit.undo();
  MazeEdit::Changes back = edit.takeChanges();
  EXPECT_FALSE(back.whole);
  // Cell 6, the water, was painted in a step of its own, so it stays and is not reported.
  EXPECT_EQ(back.cells, (std::vector<uint32_t>{8, 7}));  // the line, taken back last cell first
}
