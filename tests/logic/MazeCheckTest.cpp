#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MazeRows.h"
#include "cli/CheckCommand.h"
#include "base/CellKind.h"
#include "world/CellColours.h"
#include "world/MazeCheck.h"
#include "world/MazeCheckPicture.h"

namespace {

// A maze from rows of letters: # wall, . grass, R start, B blue, g green
// (0, 255, 0), r near-red (254, 0, 0), n near-white (255, 255, 254),
// Y yellow goal (255, 255, 0), o orange (255, 128, 0).
using Maze = MazeRows;
Maze maze(const std::vector<std::string>& rows) { return mazeFromRows(rows); }

// `alpha`, when given, is each cell's alpha in reading order, as a file
// would store it beside the colours.
MazeReport check(Maze m, const std::vector<uint8_t>& alpha = {}) {
  for (size_t i = 0; i < alpha.size() && i < m.cells.size(); ++i) m.cells[i].alpha = alpha[i];
  return checkMaze(m.cells, m.width, m.height);
}

// The path must run from the start to an exit in single steps over floor.
void expectPathIsWalkable(const Maze& m, const MazeReport& r) {
  ASSERT_FALSE(r.pathToExit.empty());
  EXPECT_EQ(r.pathToExit.front(), (CellPos{r.start.x, r.start.y}));
  CellPos end = r.pathToExit.back();
  EXPECT_TRUE(isExitCell(classifyCell(m.cells[end.y * m.width + end.x]), end.x, end.y, m.width, m.height));
  for (size_t k = 0; k < r.pathToExit.size(); ++k) {
    CellPos p = r.pathToExit[k];
    EXPECT_TRUE(isFloorKind(classifyCell(m.cells[p.y * m.width + p.x])));
    EXPECT_TRUE(r.cellMarks[p.y * m.width + p.x] & kCellOnPath);
    if (k > 0) {
      EXPECT_EQ(std::abs(p.x - r.pathToExit[k - 1].x) + std::abs(p.y - r.pathToExit[k - 1].y), 1);
    }
  }
}

std::vector<int> rgb(const StrayColour& s) { return {s.red, s.green, s.blue}; }

}  // namespace

// The one table of colours: exactly the five the README documents, and the
// game's classification follows it to the bit.
TEST(CellColours, TheTableIsTheGamesClassification) {
  ASSERT_EQ(std::size(kCellColours), 5u);
  struct Expected {
    CellKind kind;
    uint8_t r, g, b;
  } expected[] = {{CellKind::Wall, 0, 0, 0},
                  {CellKind::Grass, 255, 255, 255},
                  {CellKind::Start, 255, 0, 0},
                  {CellKind::Blue, 0, 0, 255},
                  {CellKind::Goal, 255, 255, 0}};
  for (const Expected& e : expected) {
    const CellColour* c = cellColourOf(e.kind);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->red, e.r);
    EXPECT_EQ(c->green, e.g);
    EXPECT_EQ(c->blue, e.b);
    MazeCell cell;
    cell.red = e.r, cell.green = e.g, cell.blue = e.b, cell.alpha = 255;
    EXPECT_EQ(classifyCell(cell), e.kind);
    // One step off on any colour channel means nothing; alpha is ignored.
    for (int channel = 0; channel < 4; ++channel) {
      MazeCell off = cell;
      uint8_t* v[4] = {&off.red, &off.green, &off.blue, &off.alpha};
      *v[channel] = *v[channel] == 0 ? 1 : *v[channel] - 1;
      EXPECT_EQ(classifyCell(off), channel < 3 ? CellKind::Empty : e.kind) << "channel " << channel;
    }
  }
  EXPECT_EQ(cellColourOf(CellKind::Empty), nullptr);
}

TEST(MazeExits, AFloorCellOnTheBorderIsAnExit) {
  struct Case {
    CellKind kind;
    int x, y;
    bool exit;
  } cases[] = {
      {CellKind::Grass, 0, 2, true},  {CellKind::Start, 4, 2, true},  {CellKind::Blue, 2, 0, true},
      {CellKind::Grass, 2, 4, true},  {CellKind::Grass, 0, 0, true},  {CellKind::Grass, 4, 4, true},
      {CellKind::Grass, 1, 1, false}, {CellKind::Wall, 0, 2, false},  {CellKind::Empty, 4, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isExitCell(c.kind, c.x, c.y, 5, 5), c.exit) << c.x << ", " << c.y;
  EXPECT_TRUE(isExitCell(true, 0, 0, 1, 1));  // a one-cell maze: its cell is on every border
  EXPECT_FALSE(isExitCell(false, 0, 0, 1, 1));
}

// Each problem class on a hand-made maze, and a clean one.
TEST(MazeCheck, ProblemsAndWarningsOfSmallMazes) {
  using P = MazeProblem;
  using W = MazeWarning;
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<P> problems;
    std::vector<W> warnings;
  } cases[] = {
      {"clean", {"#####", "#R..#", "#.#..", "#####"}, {}, {}},
      {"no exit", {"#####", "#R..#", "#####"}, {}, {W::NoExit}},
      {"no red start", {"#####", "#...#", "#..B.", "#####"}, {P::NoRedStart}, {}},
      {"nothing but walls", {"###", "###"}, {P::NoRedStart}, {W::NoExit}},
      {"several reds", {"#####", "#R.R.", "#R###"}, {}, {W::SeveralReds}},
      {"stray colours", {"#.###", "#R.g#", "#r###"}, {P::MeaninglessColours}, {}},
      {"unreachable floor", {"######", "#R.#.#", "#..#.#", "#.####"}, {P::UnreachableFloor}, {}},
      {"exit out of reach", {"######", "#R.#..", "######"}, {P::UnreachableFloor, P::NoReachableExit}, {}},
      {"start on the border", {"#R#", "#.#", "###"}, {}, {}},
      {"all at once", {"#######", "#B.#..#", "#.o#..#", "#######"},
       {P::NoRedStart, P::UnreachableFloor, P::MeaninglessColours}, {W::NoExit}},
      {"a goal cell, no exit", {"#####", "#R.Y#", "#####"}, {}, {}},
      {"goal out of reach", {"######", "#R#Y.#", "######"},
       {P::UnreachableFloor, P::NoReachableGoal}, {}},
      {"exit and goal", {"######", "#R.Y..", "######"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Maze m = maze(c.rows);
    MazeReport r = check(m);
    EXPECT_EQ(r.problems(), c.problems);
    EXPECT_EQ(r.warnings(), c.warnings);
    EXPECT_EQ(r.playable(), c.problems.empty());
    if (r.exitReachable()) expectPathIsWalkable(m, r);
  }
}

// The nearest goal cell and the way to it, as for exits; both paths marked.
TEST(MazeCheck, GoalCellsAreCountedAndReached) {
  MazeReport r = check(maze({"#######", "#R.Y..#", "#.###Y#", "#.....#", "#######"}));
  EXPECT_EQ(r.count(CellKind::Goal), 2);
  EXPECT_EQ(r.floorCount, 12);
  EXPECT_EQ(r.goals.first, (std::vector<CellPos>{{3, 1}, {5, 2}}));
  EXPECT_EQ(r.pathToGoal, (std::vector<CellPos>{{1, 1}, {2, 1}, {3, 1}}));
  EXPECT_FALSE(r.exitReachable());
  EXPECT_TRUE(r.playable());
  for (const CellPos& p : r.pathToGoal) EXPECT_TRUE(r.cellMarks[p.y * r.width + p.x] & kCellOnPath);
  // A goal cell on the border is an exit too.
  MazeReport edge = check(maze({"##Y##", "#R..#", "#####"}));
  EXPECT_EQ(edge.exits.first, (std::vector<CellPos>{{2, 0}}));
  EXPECT_EQ(edge.pathToGoal.size(), 3u);
  EXPECT_EQ(edge.pathToExit, edge.pathToGoal);
}

TEST(MazeCheck, CountsEveryKindOfCell) {
  MazeReport r = check(maze({"#####", "#R.B.", "#gn##"}));
  EXPECT_EQ(r.width, 5);
  EXPECT_EQ(r.height, 3);
  EXPECT_EQ(r.count(CellKind::Wall), 9);
  EXPECT_EQ(r.count(CellKind::Grass), 2);
  EXPECT_EQ(r.count(CellKind::Start), 1);
  EXPECT_EQ(r.count(CellKind::Blue), 1);
  EXPECT_EQ(r.count(CellKind::Empty), 2);
  EXPECT_EQ(r.floorCount, 4);
}

// The start follows the game's own rule, and the report says which red wins.
TEST(MazeCheck, StartIsWhereTheGamePutsThePlayer) {
  MazeReport one = check(maze({"####", "#.R#", "####"}));
  EXPECT_EQ(one.start.kind, MazeStart::Kind::Red);
  EXPECT_EQ((CellPos{one.start.x, one.start.y}), (CellPos{2, 1}));

  MazeReport several = check(maze({"#R.R", "R..#", "####"}));
  EXPECT_EQ(several.reds.count, 3);
  EXPECT_EQ(several.reds.first, (std::vector<CellPos>{{1, 0}, {3, 0}, {0, 1}}));
  EXPECT_EQ((CellPos{several.start.x, several.start.y}), (CellPos{0, 1}));  // last in reading order

  MazeReport none = check(maze({"####", "##B.", "#..#"}));
  EXPECT_EQ(none.start.kind, MazeStart::Kind::FirstFloor);
  EXPECT_EQ((CellPos{none.start.x, none.start.y}), (CellPos{2, 1}));
  EXPECT_EQ(none.unreachable.count, 0);  // flooded from where the player will stand

  MazeReport noFloor = check(maze({"#g", "##"}));
  EXPECT_EQ(noFloor.start.kind, MazeStart::Kind::None);
  EXPECT_EQ(noFloor.unreachable.count, 0);
  EXPECT_FALSE(noFloor.exitReachable());
}

TEST(MazeCheck, StrayColoursAreGroupedCountedAndNearMissesNamed) {
  // Green three times, near-red twice, orange twice (seen after near-red), near-white once.
  MazeReport r = check(maze({"#rgg#", "#oR.n", "#gro#"}));
  EXPECT_EQ(r.strayColourCount, 4);
  EXPECT_EQ(r.strayCellCount, 8);
  ASSERT_EQ(r.strayColours.size(), 4u);
  const StrayColour& green = r.strayColours[0];
  EXPECT_EQ(rgb(green), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(green.cells.count, 3);
  EXPECT_EQ(green.cells.first, (std::vector<CellPos>{{2, 0}, {3, 0}, {1, 2}}));
  EXPECT_EQ(green.nearMiss, nullptr);
  const StrayColour& nearRed = r.strayColours[1];  // two cells, first seen before yellow
  EXPECT_EQ(nearRed.red, 254);
  EXPECT_EQ(nearRed.cells.first, (std::vector<CellPos>{{1, 0}, {2, 2}}));
  ASSERT_NE(nearRed.nearMiss, nullptr);
  EXPECT_EQ(nearRed.nearMiss->kind, CellKind::Start);
  EXPECT_EQ(nearRed.nearMissSteps, 1);
  const StrayColour& orange = r.strayColours[2];
  EXPECT_EQ(rgb(orange), (std::vector<int>{255, 128, 0}));
  EXPECT_EQ(orange.nearMiss, nullptr);
  const StrayColour& nearWhite = r.strayColours[3];
  ASSERT_NE(nearWhite.nearMiss, nullptr);
  EXPECT_EQ(nearWhite.nearMiss->kind, CellKind::Grass);
}

TEST(MazeCheck, NearMissReachesAFewStepsAndNoFurther) {
  struct Case {
    uint8_t r, g, b, a;
    const CellColour* near;
    int steps;
  } cases[] = {
      {0, 1, 255, 255, cellColourOf(CellKind::Blue), 1},
      {255, 255, 247, 255, cellColourOf(CellKind::Grass), 8},
      {255, 255, 246, 255, nullptr, 0},
      {8, 8, 8, 255, cellColourOf(CellKind::Wall), 8},
      {9, 0, 0, 255, nullptr, 0},
      {128, 128, 128, 255, nullptr, 0},  // anti-aliased grey: far from both
      {254, 0, 0, 0, cellColourOf(CellKind::Start), 1},  // alpha plays no part
  };
  for (const Case& c : cases) {
    Maze m = maze({"R"});
    MazeCell stray;
    stray.red = c.r, stray.green = c.g, stray.blue = c.b, stray.alpha = c.a;
    m.cells.push_back(stray);
    m.width = 2;
    MazeReport r = check(m);
    SCOPED_TRACE(testing::Message() << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a));
    ASSERT_EQ(r.strayColours.size(), 1u);
    EXPECT_EQ(r.strayColours[0].nearMiss, c.near);
    if (c.near) {
      EXPECT_EQ(r.strayColours[0].nearMissSteps, c.steps);
    }
  }
}

// Many colours: the most common are described, the rest counted.
TEST(MazeCheck, ListsTheCommonestColoursAndCountsTheRest) {
  const int kColours = kListedColours + 4;
  Maze m = maze({"R"});
  for (int i = 0; i < kColours; ++i)
    for (int k = 0; k <= i; ++k) {  // colour i has i + 1 cells
      MazeCell c;
      c.red = static_cast<uint8_t>(100 + i), c.green = 50, c.blue = 50;
      m.cells.push_back(c);
    }
  m.width = static_cast<int>(m.cells.size());
  MazeReport r = check(m);
  EXPECT_EQ(r.strayColourCount, kColours);
  ASSERT_EQ(r.strayColours.size(), static_cast<size_t>(kListedColours));
  for (int k = 0; k < kListedColours; ++k) {
    EXPECT_EQ(r.strayColours[k].red, 100 + kColours - 1 - k);
    EXPECT_EQ(r.strayColours[k].cells.count, kColours - k);
    EXPECT_EQ(r.strayColours[k].cells.first.size(), static_cast<size_t>(std::min(kColours - k, kListedCells)));
  }
}

TEST(MazeCheck, UnreachableFloorIsListedInReadingOrder) {
  // The right-hand room (8 cells) is cut off by a wall column.
  MazeReport r = check(maze({"#########", "#R..#...#", "#...#...#", "#...#.B.#", "#########"}));
  EXPECT_EQ(r.unreachable.count, 9);
  EXPECT_EQ(r.unreachable.first, (std::vector<CellPos>{{5, 1}, {6, 1}, {7, 1}, {5, 2}, {6, 2}}));
  EXPECT_TRUE(r.cellMarks[1 * 9 + 2] & kCellReached);
  EXPECT_FALSE(r.cellMarks[1 * 9 + 5] & kCellReached);
  EXPECT_FALSE(r.cellMarks[0] & kCellReached);  // walls are never reached
}

TEST(MazeCheck, PathGoesToTheNearestExit) {
  // Exits at (0, 1) (7 steps round the wall) and (6, 3) (5 steps).
  Maze m = maze({"#######", "..#R..#", "#.#...#", "#.....B", "#######"});
  MazeReport r = check(m);
  EXPECT_EQ(r.exits.count, 2);
  EXPECT_EQ(r.exits.first, (std::vector<CellPos>{{0, 1}, {6, 3}}));
  expectPathIsWalkable(m, r);
  EXPECT_EQ(r.pathToExit.back(), (CellPos{6, 3}));
  EXPECT_EQ(r.pathToExit.size(), 6u);

  // A start on the border is its own nearest exit.
  MazeReport edge = check(maze({"R.#", "#.#", "###"}));
  EXPECT_EQ(edge.pathToExit, (std::vector<CellPos>{{0, 0}}));
}

TEST(MazeCheck, TranslucentPixelsAreCountedWithWhatTheGameReads) {
  Maze m = maze({"#R.", "###"});
  std::vector<uint8_t> alpha = {255, 255, 128, 0, 255, 255};
  MazeReport r = check(m, alpha);
  EXPECT_EQ(r.translucentCount, 2);
  ASSERT_EQ(r.firstTranslucent.size(), 2u);
  EXPECT_EQ(r.firstTranslucent[0].cell, (CellPos{2, 0}));
  EXPECT_EQ(r.firstTranslucent[0].alpha, 128);
  EXPECT_EQ(r.firstTranslucent[0].kind, CellKind::Grass);
  EXPECT_EQ(r.firstTranslucent[1].cell, (CellPos{0, 1}));
  EXPECT_EQ(r.firstTranslucent[1].kind, CellKind::Wall);
  EXPECT_EQ(check(m).translucentCount, 0);  // all opaque: nothing said
}

TEST(MazeCheck, LongListsKeepTheFirstFewAndTheCount) {
  MazeReport r = check(maze({"R#........"}));  // 8 unreachable cells, 8 exits... all but one on the border
  EXPECT_EQ(r.unreachable.count, 8);
  EXPECT_EQ(r.unreachable.first.size(), static_cast<size_t>(kListedCells));
  EXPECT_EQ(r.unreachable.first.back(), (CellPos{6, 0}));
  EXPECT_EQ(r.exits.count, 9);
}

TEST(MazeCheck, AnEmptyOrMismatchedGridGivesAnEmptyReport) {
  MazeReport r = checkMaze({}, 0, 0);
  EXPECT_EQ(r.floorCount, 0);
  EXPECT_TRUE(r.cellMarks.empty());
  MazeReport wrong = checkMaze(std::vector<MazeCell>(3), 2, 2);
  EXPECT_TRUE(wrong.cellMarks.empty());
}

// The printed report: the lines a designer acts on.
TEST(MazeCheckReport, PrintsWhatADesignerActsOn) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> lines;  // each must be a whole line of the report
  } cases[] = {
      {"clean",
       {"#####", "#R..#", "#.#..", "#####"},
       {"Size: 5 x 4 cells. Cells are given as (column, row), from (0, 0) at the top-left.",
        "Cells: 14 wall, 5 grass, 1 start, 0 blue, 0 goal, 0 empty.", "Start: (1, 1).",
        "Colours that mean nothing: none.", "Unreachable floor: none; the start reaches all 6 floor cells.",
        "Exits: one, (4, 2), 4 steps from the start.", "Verdict: playable."}},
      {"no exit", {"####", "#R.#", "####"},
       {"Exits: no exit and no goal cell: the maze has no goal.",
        "Verdict: playable, but: no exit and no goal cell."}},
      {"no red start", {"####", "#..#", "####"},
       {"Start: no red start; the player will start on the first floor cell instead, (1, 1).",
        "Verdict: 1 problem: no red start."}},
      {"no floor", {"##", "##"},
       {"Start: no red start and no floor; the player will start at the top-left cell's centre.",
        "Unreachable floor: none; there is no floor."}},
      {"several reds", {"#####", "#R.R#", "#R###", "#####"},
       {"Start: (1, 2), the last of 3 red cells in reading order; the others are only red floor: "
        "(1, 1), (3, 1).",
        "Verdict: playable, but: no exit and no goal cell; 3 red cells."}},
      {"stray colours", {"#####", "#R#rg", "###g#"},
       {"Colours that mean nothing: 2 colours in 3 cells, which the game leaves empty (no floor, solid):",
        "  (0, 255, 0): 2 cells: (4, 1), (3, 2).",
        "  (254, 0, 0): 1 cell: (3, 1). Nearly red (255, 0, 0), 1 step off.",
        "Verdict: 1 problem: 2 colours that mean nothing."}},
      {"one stray colour", {"####", "#Rg#", "####"},
       {"Colours that mean nothing: 1 colour in 1 cell, which the game leaves empty (no floor, solid):",
        "Verdict: 1 problem: 1 colour that means nothing."}},
      {"unreachable", {"#######", "#R#....", "#######"},
       {"Unreachable floor: 4 of 5 floor cells cannot be reached from the start: (3, 1), (4, 1), (5, 1), (6, 1).",
        "Exits: one, (6, 1), and it cannot be reached from the start.",
        "Verdict: 2 problems: 4 floor cells out of reach; no exit can be reached."}},
      {"several exits", {"#.###", "#R..B", "#####"},
       {"Exits: 2 floor cells on the border: (1, 0), (4, 1). The nearest, (1, 0), is 1 step from the start."}},
      {"the start is an exit", {"#R.", "###"},
       {"Exits: 2 floor cells on the border: (1, 0), (2, 0). The start is one itself."}},
      {"the start is the only exit", {"#R#", "#.#", "###"}, {"Exits: one, (1, 0), the start itself."}},
      {"a goal cell", {"#####", "#R.Y#", "#####"},
       {"Cells: 12 wall, 1 grass, 1 start, 0 blue, 1 goal, 0 empty.",
        "Exits: none on the border; a goal cell wins the run.",
        "Goals: one goal cell, (3, 1), 2 steps from the start.", "Verdict: playable."}},
      {"goal cells", {"######", "#RY.Y#", "######"},
       {"Goals: 2 goal cells: (2, 1), (4, 1). The nearest, (2, 1), is 1 step from the start."}},
      {"a goal out of reach", {"#####", "#R#Y#", "#####"},
       {"Goals: one goal cell, (3, 1), and it cannot be reached from the start.",
        "Verdict: 2 problems: 1 floor cell out of reach; no goal cell can be reached."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MazeReport r = check(maze(c.rows));
    std::string text = "\n" + formatMazeReport(r) + formatVerdict(r);
    for (const std::string& line : c.lines)
      EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << "missing: " << line << "\nin:" << text;
  }
}

TEST(MazeCheckReport, TranslucencyAndLongListsAreWorded) {
  Maze m = maze({"R........#"});
  std::vector<uint8_t> alpha(10, 255);
  alpha[9] = 0;
  MazeReport r = check(m, alpha);
  std::string text = formatMazeReport(r);
  EXPECT_NE(text.find("\nTransparency: 1 pixel with alpha below 255. The game ignores alpha and builds "
                      "the colour it reads there: (9, 0) alpha 0, read as (0, 0, 0), wall.\n"),
            std::string::npos) << text;
  EXPECT_NE(text.find("Exits: 9 floor cells on the border: (0, 0), (1, 0), (2, 0), (3, 0), (4, 0) and 4 more."),
            std::string::npos) << text;
  EXPECT_NE(formatVerdict(r).find("1 pixel not opaque"), std::string::npos);
}

// The picture: each mark where the report puts it, at a scale that shows it.
TEST(MazeCheckPicture, MarksEveryFinding) {
  // Start (1, 1), exit (4, 2) reached along row 1 then down; a stray green
  // cell at (3, 3); an unreachable pocket at (1, 3).
  Maze m = maze({"#####", "#R..#", "##...", "#.#g#", "#####"});
  MazeReport r = check(m);
  CheckPicture pic = drawCheckPicture(m.cells, r);
  ASSERT_EQ(pic.scale, 32);
  ASSERT_EQ(pic.mazeWidth, 5 * 32);
  ASSERT_EQ(pic.mazeHeight, 5 * 32);
  auto centre = [&](int x, int y) { return pic.at(x * 32 + 16, y * 32 + 16); };
  auto corner = [&](int x, int y) { return pic.at(x * 32, y * 32); };
  int t = 32 / 6;
  EXPECT_EQ(centre(0, 0), picture::kWall);
  EXPECT_EQ(centre(1, 3), picture::kUnreachable);
  EXPECT_EQ(corner(1, 3), picture::kGrass);  // the rim keeps the floor's colour
  EXPECT_EQ(centre(3, 3), (PictureColour{0, 255, 0}));  // a stray colour shows as itself
  EXPECT_EQ(corner(3, 3), picture::kMeaningless);
  EXPECT_EQ(corner(4, 2), picture::kExit);
  EXPECT_EQ(centre(4, 2), picture::kPath);
  EXPECT_EQ(centre(2, 1), picture::kPath);
  EXPECT_EQ(centre(3, 2), picture::kPath);
  EXPECT_EQ(centre(2, 2), picture::kGrass);  // floor off the path
  EXPECT_EQ(pic.at(1 * 32 + t, 1 * 32 + t), picture::kStart);  // the ring inside the start
  EXPECT_EQ(corner(1, 1), picture::kStartFloor);
  EXPECT_EQ(pic.at(1 * 32 + 28, 1 * 32 + 28), picture::kStartFloor);  // below the band, inside the ring
}

TEST(MazeCheckPicture, LargeMazesGetOneColourACell) {
  EXPECT_EQ(checkPictureScale(2048, 2048), 1);
  EXPECT_EQ(checkPictureScale(4096, 1024), 1);
  EXPECT_EQ(checkPictureScale(300, 20), 3);
  EXPECT_EQ(checkPictureScale(41, 41), 24);
  EXPECT_EQ(checkPictureScale(3, 2), 32);

  // 400 wide: scale 2. Start (1, 0) on the border: the start's colour wins over the exit's.
  std::string row0 = "#R" + std::string(397, '.') + "#", row1 = "##" + std::string(396, '#') + "g#";
  row0[5] = '#';  // cuts the corridor: cells 6.. are unreachable, (398, 0) an unreachable exit
  Maze m = maze({row0, row1});
  MazeReport r = check(m);
  CheckPicture pic = drawCheckPicture(m.cells, r);
  ASSERT_EQ(pic.scale, 2);
  auto cellAt = [&](int x, int y) { return pic.at(x * 2 + 1, y * 2 + 1); };
  EXPECT_EQ(cellAt(1, 0), picture::kStart);
  EXPECT_EQ(cellAt(2, 0), picture::kExit);  // an exit beside the start (itself the nearest)
  EXPECT_EQ(cellAt(7, 0), picture::kExit);  // unreachable, but an exit first
  EXPECT_EQ(cellAt(398, 1), picture::kMeaningless);
  EXPECT_EQ(cellAt(0, 1), picture::kWall);
}
