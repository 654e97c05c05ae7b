// The editor's live check against the checker: mazes drawn with the
// editor's own tools, handed to the live check as the editor's screen hands
// them (a fresh maze, then what each edit changed), and what the editor
// shows (the floor out of reach, the nearest way out and its steps, the
// verdict) compared with what `tarvish --check` prints of the same maze
// saved. With threads refused the checks run on the caller's, the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScratchFolder.h"
#include "app/EditorStatus.h"
#include "base/Threads.h"
#include "cli/CheckCommand.h"
#include "world/MazeEdit.h"
#include "world/MazeEditCheck.h"
#include "world/MazeImage.h"
#include "world/RandomMaze.h"

namespace {

struct Figures {
  int64_t unreachable = -1;
  int64_t steps = -1;  // to the nearest way out; -1 for none
  std::string cell;    // "(x, y)" of it
  std::string verdict;
};

// The whole number that starts at `at` in `text`, or -1 for none.
int64_t numberAt(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] < '0' || text[at] > '9') return -1;
  int64_t n = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) n = n * 10 + (text[at] - '0');
  return n;
}

// The number right after `label` in `text`, or -1 for none.
int64_t numberAfter(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  return at == std::string::npos ? -1 : numberAt(text, at + label.size());
}

// The "(x, y)" that ends just before `end` in `text` (a comma, "is " and
// spaces skipped), or "" for none.
std::string cellBefore(const std::string& text, size_t end) {
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ',')) --end;
  if (end >= 3 && text.compare(end - 3, 3, " is") == 0) end -= 3;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ',')) --end;
  if (end == 0 || text[end - 1] != ')') return "";
  const size_t open = text.rfind('(', end - 1);
  return open == std::string::npos ? "" : text.substr(open, end - open);
}

// The steps and cell of "(x, y)[,] [is ]N step[s] from the start", the first
// in `line`.
void nearestIn(const std::string& line, int64_t& steps, std::string& cell) {
  steps = -1;
  for (const char* tail : {" steps from the start", " step from the start"}) {
    const size_t at = line.find(tail);
    if (at == std::string::npos) continue;
    size_t digits = at;
    while (digits > 0 && line[digits - 1] >= '0' && line[digits - 1] <= '9') --digits;
    if (digits == at) continue;
    const int64_t n = numberAt(line, digits);
    if (steps >= 0 && n >= steps) continue;
    steps = n;
    cell = cellBefore(line, digits);
  }
}

// From the editor's lines.
Figures shownFigures(const MazeReport& report) {
  Figures f;
  const std::string way = wayText(report);
  f.steps = numberAfter(way, "Way out: ");
  if (f.steps >= 0) {
    const size_t to = way.find(" from the start to the ");
    const size_t open = to == std::string::npos ? to : way.find('(', to);
    const size_t close = open == std::string::npos ? open : way.find(')', open);
    if (close != std::string::npos) f.cell = way.substr(open, close + 1 - open);
  }
  f.unreachable = numberAfter(way, "Out of reach: ");
  if (f.unreachable < 0 && way.find("Out of reach: none.") != std::string::npos) f.unreachable = 0;
  f.verdict = verdictText(report);
  return f;
}

// From what --check prints.
Figures checkedFigures(const std::string& output) {
  Figures f;
  f.unreachable = numberAfter(output, "Unreachable floor: ");
  if (f.unreachable < 0 && output.find("Unreachable floor: none") != std::string::npos) f.unreachable = 0;
  // The exits' line and the goals' line each name their nearest; the way
  // out is the nearer of the two.
  for (const char* kind : {"Exits:", "Goals:"}) {
    const size_t at = output.find(std::string("\n") + kind);
    if (at == std::string::npos) continue;
    const std::string line = output.substr(at + 1, output.find('\n', at + 1) - at - 1);
    int64_t steps = -1;
    std::string cell;
    nearestIn(line, steps, cell);
    if (steps >= 0 && (f.steps < 0 || steps < f.steps)) {
      f.steps = steps;
      f.cell = cell;
    }
  }
  const size_t verdict = output.find("Verdict: ");
  if (verdict != std::string::npos) f.verdict = output.substr(verdict, output.find('\n', verdict) - verdict);
  return f;
}

// A maze drawn a step at a time; `done` hands each step to the live check
// as it comes.
struct DrawnMaze {
  const char* name;
  std::function<void(MazeEdit&, const std::function<void()>& done)> draw;
  int64_t unreachable, steps;  // what both must say
};

const DrawnMaze kMazes[] = {
    {"a perfect maze, a wall and a floor painted and taken back",
     [](MazeEdit& e, const std::function<void()>& done) {
       MazeExitCell exit;
       const MazeImage maze = generateRandomMaze(41, 11, &exit);
       e.open(mazeCellsOf(maze), maze.width, maze.height);
       done();
       e.paint(2, 1, EditPaint::Wall);  // the way out of the start room shut
       done();
       e.undo();
       done();
     }, 0, 0},
    {"rooms cut off",
     [](MazeEdit& e, const std::function<void()>& done) {
       e.open(MazeEdit::newMazeCells(21, 15), 21, 15);
       done();
       e.paintLine(7, 1, 7, 13, EditPaint::Wall);  // splits the maze in two
       done();
       e.paintRectangle(2, 8, 5, 12, EditPaint::Wall, false);  // a room walled in on the start's side
       done();
       e.paint(2, 2, EditPaint::Start);
       e.paint(0, 6, EditPaint::Floor);  // an exit on the left
       done();
     }, 12 * 13 + 2 * 3, 2 + 4},  // the right part, the walled room's inside
    {"two goals at different distances",
     [](MazeEdit& e, const std::function<void()>& done) {
       e.open(MazeEdit::newMazeCells(25, 9), 25, 9);
       e.fill(1, 1, EditPaint::Wall);
       done();
       e.paintLine(1, 4, 23, 4, EditPaint::Floor);
       e.paintLine(12, 4, 12, 1, EditPaint::Water);
       done();
       e.paint(12, 4, EditPaint::Start);
       e.paint(2, 4, EditPaint::Goal);   // 10 steps
       done();
       e.paint(19, 4, EditPaint::Goal);  // 7 steps
       done();
     }, 0, 7},
    {"an exit nearer than the goal, and no start at first",
     [](MazeEdit& e, const std::function<void()>& done) {
       e.open(MazeEdit::newMazeCells(15, 7), 15, 7);
       e.paint(7, 6, EditPaint::Floor);
       e.paint(13, 1, EditPaint::Goal);
       done();
       e.paint(3, 3, EditPaint::Start);
       done();
     }, 0, 7},
};

// The live check as the editor's screen feeds it: afresh on a new maze,
// else what each edit changed.
void handIn(MazeEdit& edit, LiveMazeCheck& check) {
  MazeEdit::Changes changes = edit.takeChanges();
  if (changes.whole)
    check.reset(edit.cells(), edit.width(), edit.height(), edit.revision());
  else
    check.update(changes.cells, edit.cells(), edit.revision());
}

std::string checkOutput(const std::string& path) {
  testing::internal::CaptureStdout();
  runCheckCommand(path, "", "");
  return testing::internal::GetCapturedStdout();
}

void compareWithTheChecker(bool threads) {
  threadsRefusedForTesting() = !threads;
  ScratchFolder scratch;
  for (const DrawnMaze& maze : kMazes) {
    MazeEdit edit;
    LiveMazeCheck check;
    maze.draw(edit, [&] { handIn(edit, check); });
    check.waitForReport();
    MazeReport report;
    uint64_t revision = 0;
    ASSERT_TRUE(check.takeReport(report, revision)) << maze.name;
    EXPECT_EQ(revision, edit.revision()) << maze.name;
    EXPECT_EQ(check.threaded(), threads);

    const std::string path = scratch.path("maze.png");
    ASSERT_EQ(writeMazeCells(path, edit.cells(), edit.width(), edit.height()), "") << maze.name;
    const Figures shown = shownFigures(report), checked = checkedFigures(checkOutput(path));
    EXPECT_EQ(shown.unreachable, checked.unreachable) << maze.name;
    EXPECT_EQ(shown.steps, checked.steps) << maze.name;
    EXPECT_EQ(shown.cell, checked.cell) << maze.name;
    EXPECT_EQ(shown.verdict, checked.verdict) << maze.name;
    EXPECT_EQ(shown.unreachable, maze.unreachable) << maze.name;
    EXPECT_GT(shown.steps, 0) << maze.name;  // every one has a way out, read from both
    EXPECT_FALSE(checked.cell.empty()) << maze.name;  // its cell read too
    EXPECT_EQ(checked.verdict.rfind("Verdict: ", 0), 0u) << maze.name;
    if (maze.steps > 0) {
      EXPECT_EQ(shown.steps, maze.steps) << maze.name;
    }
  }
  threadsRefusedForTesting() = false;
}

}  // namespace

TEST(MazeEditCheck, WhatTheEditorShowsIsWhatTheCheckerPrints) { compareWithTheChecker(true); }

TEST(MazeEditCheck, WithNoThreadTheChecksRunOnTheCallersAndAgree) { compareWithTheChecker(false); }

TEST(MazeEditCheck, EditsHandedInOneByOneEndInTheReportOfTheLast) {
  // Many small hand-ins while checks run: the last report is of the maze
  // as it ends, whichever hand-ins were checked together on the way.
  MazeEdit edit;
  const MazeImage maze = generateRandomMaze(201, 3);
  edit.open(mazeCellsOf(maze), maze.width, maze.height);
  LiveMazeCheck check;
  handIn(edit, check);
  for (int k = 0; k < 200; ++k) {
    edit.paint(1 + (k * 7) % 199, 1 + (k * 13) % 199, k % 3 == 0 ? EditPaint::Wall : EditPaint::Floor);
    handIn(edit, check);
  }
  check.waitForReport();
  MazeReport live;
  uint64_t revision = 0;
  ASSERT_TRUE(check.takeReport(live, revision));
  EXPECT_EQ(revision, edit.revision());
  EXPECT_FALSE(check.takeReport(live, revision));  // taken once
  const MazeReport fresh = checkMaze(edit.cells(), edit.width(), edit.height());
  EXPECT_EQ(live.unreachable.count, fresh.unreachable.count);
  EXPECT_EQ(live.pathToExit, fresh.pathToExit);
  EXPECT_EQ(verdictText(live), verdictText(fresh));
}

TEST(MazeEditCheck, ThePathsJoinTheirCellsAndTheStartIsSaidAtOnce) {
  MazeEdit edit;
  edit.open(MazeEdit::newMazeCells(6, 3), 6, 3);
  EXPECT_EQ(startText(edit.redCount()).rfind("No start", 0), 0u);
  edit.paint(1, 1, EditPaint::Start);
  EXPECT_EQ(startText(edit.redCount()), "");
  edit.paint(5, 1, EditPaint::Floor);  // an exit on the right
  MazeReport report = checkMaze(edit.cells(), 6, 3);
  markPathJoins(report);
  // (1, 1) to (5, 1): each cell joined to the next.
  EXPECT_EQ(report.cellMarks[7] & (kCellPathRight | kCellPathLeft), kCellPathRight);
  for (int x = 2; x <= 4; ++x) EXPECT_EQ(report.cellMarks[6 + x] & (kCellPathRight | kCellPathLeft), kCellPathRight | kCellPathLeft);
  EXPECT_EQ(report.cellMarks[11] & (kCellPathRight | kCellPathLeft), kCellPathLeft);
  EXPECT_EQ(report.cellMarks[7] & (kCellPathUp | kCellPathDown), 0);
  EXPECT_EQ(wayText(report), "Way out: 4 steps from the start to the exit (5, 1). Out of reach: none.");
}
