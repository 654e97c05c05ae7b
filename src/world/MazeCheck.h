#pragma once
#include <cstdint>
#include <vector>

#include "world/CellColours.h"
#include "world/MazeScan.h"

// The level checker's findings on a maze, from the very cells the game
// builds its level from: cells in, a report out. No OpenGL, no files; the
// command that prints the report and draws its picture lives in src/app.

struct CellPos {
  int x = 0, y = 0;  // column and row, from (0, 0) at the image's top-left
  friend bool operator==(CellPos, CellPos) = default;
};

// How many cells a list names: enough to find the trouble, few enough to read.
constexpr int kListedCells = 5;
// How many distinct colours that mean nothing are described one by one.
constexpr int kListedColours = 8;
// A colour within this many steps of a meaningful one on each of red, green
// and blue is a near miss: anti-aliasing or a colour profile has
// nudged it off the exact value.
constexpr int kNearMissSteps = 8;

// The first kListedCells cells of a kind in reading order (row by row, left
// to right), and how many there are in all.
struct CellList {
  int64_t count = 0;
  std::vector<CellPos> first;
  void add(int x, int y) {
    if (count++ < kListedCells) first.push_back({x, y});
  }
};

// A colour that means nothing: its cells are empty (no floor, solid).
struct StrayColour {
  uint8_t red = 0, green = 0, blue = 0;  // as the game reads it (alpha plays no part)
  CellList cells;
  const CellColour* nearMiss = nullptr;  // the meaningful colour it nearly is
  int nearMissSteps = 0;                 // its largest difference on one channel
};

// A pixel whose alpha is below 255. The game ignores alpha; what it builds
// is the cell of the colour it reads there.
struct TranslucentPixel {
  CellPos cell;
  uint8_t alpha = 0;
  uint8_t red = 0, green = 0, blue = 0;  // as the game reads it
  CellKind kind = CellKind::Empty;
};

// What makes a maze unplayable (exit status 1), and what is only worth a word.
enum class MazeProblem : uint8_t {
  NoRedStart,
  UnreachableFloor,
  MeaninglessColours,
  NoReachableExit,
  NoReachableGoal,
};
enum class MazeWarning : uint8_t { NoExit, SeveralReds, Translucent };

// Bits of MazeReport::cellMarks.
constexpr uint8_t kCellReached = 1;  // a floor cell the start can reach
constexpr uint8_t kCellOnPath = 2;   // on the shortest path to the nearest exit or goal cell

struct MazeReport {
  int width = 0, height = 0;
  int64_t kindCounts[kCellKinds] = {};  // indexed by CellKind
  int64_t floorCount = 0;

  MazeStart start;  // where the player starts, by the game's own rule
  CellList reds;    // the red cells; with several, the last one is the start

  std::vector<StrayColour> strayColours;  // the kListedColours with most cells, most first
  int64_t strayColourCount = 0;           // distinct colours that mean nothing
  int64_t strayCellCount = 0;             // the cells they cover (the empty cells)

  CellList unreachable;             // floor cells the start cannot reach
  CellList exits;                   // floor cells on the border
  std::vector<CellPos> pathToExit;  // start to the nearest exit, both ends included;
                                    // empty when no exit can be reached
  CellList goals;                   // goal cells (yellow)
  std::vector<CellPos> pathToGoal;  // start to the nearest goal cell, the same way

  int64_t translucentCount = 0;
  std::vector<TranslucentPixel> firstTranslucent;  // the first kListedCells

  std::vector<uint8_t> cellMarks;  // kCell* bits, one byte per cell, row by row

  int64_t count(CellKind kind) const { return kindCounts[static_cast<int>(kind)]; }
  bool exitReachable() const { return !pathToExit.empty(); }
  bool goalReachable() const { return !pathToGoal.empty(); }
  std::vector<MazeProblem> problems() const;
  std::vector<MazeWarning> warnings() const;
  bool playable() const { return problems().empty(); }
};

// Checks `cells` (height rows of width cells, as loadMazeCells gives them:
// each with the alpha the file stores, which the game ignores and the
// report lists).
//
// Reach is a breadth-first flood over the four neighbours of floor cells,
// from the cell the player starts on; the first exit it meets is the
// nearest one. Any size the game accepts is checked in well under a second
// (no recursion; a few bytes of work per cell).
MazeReport checkMaze(const std::vector<MazeCell>& cells, int width, int height);
