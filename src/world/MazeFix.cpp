/*
 * Mends each cell in a single pass, setting alpha first so that classification sees an opaque
 * cell.
 */
#include "world/MazeFix.h"

MazeFixCounts fixMazeCells(std::vector<MazeCell>& cells) {
  MazeFixCounts counts;
  for (MazeCell& c : cells) {
    if (c.alpha != 255) {
      c.alpha = 255;
      ++counts.alphasSet;
    }
    if (classifyCell(c) != CellKind::Empty) continue;  // meaningful already: never touched
    const CellColour* near = nearMissColour(c.red, c.green, c.blue);
    if (near == nullptr) {
      ++counts.strayLeft;
      continue;
    }
    c.red = near->red, c.green = near->green, c.blue = near->blue;
    // Counted under the colour it became; the same cell may also be in alphasSet.
    ++counts.snapped[static_cast<int>(near->kind)];
  }
  return counts;
}
