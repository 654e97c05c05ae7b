#pragma once
#include <cstdint>
#include <vector>

#include "world/MazeCheck.h"

// The level checker's mending (`tarvish --check MAZE --fix OUT.png`): the
// cells of a copy in which every near miss (a colour within kNearMissSteps
// of a meaningful one on each of red, green and blue, the rule the report
// names near misses by) becomes that meaningful colour and every alpha
// becomes 255. Every other colour stays exactly as it was: a cell already
// meaningful, and a colour too far from any to guess at (an anti-aliased
// grey between wall and grass could be either). Cells in, cells out; writing
// the copy is the check command's business.
//
// The start is never moved. The last red cell in reading order is the
// start, so a near miss of red after it, made red, would take it: such a
// cell becomes what most of its four neighbours are instead (after their
// own mending; red and near-red cells counting as grass), or, when two
// kinds are as many, is left as it is and reported. Near misses of
// red before the start, and in a maze without a red start (whose last one
// becomes its start, as drawn), are made red.

struct MazeFixCounts {
  int64_t snapped[kCellKinds] = {};  // cells made each meaningful colour, indexed by CellKind
  int64_t alphasSet = 0;             // cells whose alpha was below 255
  int64_t strayLeft = 0;             // cells of a colour that means nothing and is no near miss
  // Near-red cells that are not the start: made what their neighbours are
  // (counted in `snapped` too), or left as they are, the first of them here.
  int64_t nearRedToNeighbours = 0;
  CellList nearRedLeft;

  int64_t snappedCells() const {
    int64_t n = 0;
    for (int64_t k : snapped) n += k;
    return n;
  }
  bool changedAnything() const { return snappedCells() > 0 || alphasSet > 0; }
};

// Mends `cells` (height rows of width) in place and counts what it changed.
MazeFixCounts fixMazeCells(std::vector<MazeCell>& cells, int width, int height);
