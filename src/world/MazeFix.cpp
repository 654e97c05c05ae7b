#include "world/MazeFix.h"

namespace {

const CellColour& colourOf(CellKind kind) {
  for (const CellColour& c : kCellColours)
    if (c.kind == kind) return c;
  return kCellColours[0];
}

// The kind most of a cell's four neighbours are, red and near-red cells
// counting as grass (a floor); Empty when two kinds are as many, or none of
// them means anything.
CellKind neighboursKind(const std::vector<MazeCell>& cells, int width, int height, int x, int y) {
  int count[kCellKinds] = {};
  const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
  for (int i = 0; i < 4; ++i) {
    int nx = x + dx[i], ny = y + dy[i];
    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
    const MazeCell& n = cells[static_cast<size_t>(ny) * width + nx];
    CellKind k = classifyCell(n);
    if (k == CellKind::Empty) {
      // Another near-red cell: a floor that was meant to be red.
      const CellColour* near = nearMissColour(n.red, n.green, n.blue);
      if (near == nullptr || near->kind != CellKind::Start) continue;
      k = CellKind::Grass;
    }
    if (k == CellKind::Start) k = CellKind::Grass;
    ++count[static_cast<int>(k)];
  }
  int most = 0, ties = 0;
  for (int k = 0; k < kCellKinds; ++k) {
    if (count[k] > count[most]) {
      most = k;
      ties = 0;
    } else if (k != most && count[k] == count[most]) {
      ++ties;
    }
  }
  return count[most] == 0 || ties > 0 ? CellKind::Empty : static_cast<CellKind>(most);
}

void paint(MazeCell& c, const CellColour& colour) {
  c.red = colour.red, c.green = colour.green, c.blue = colour.blue;
}

}  // namespace

MazeFixCounts fixMazeCells(std::vector<MazeCell>& cells, int width, int height) {
  MazeFixCounts counts;
  int64_t start = -1;  // the last red cell: the start
  std::vector<size_t> nearRed;
  for (size_t i = 0; i < cells.size(); ++i) {
    MazeCell& c = cells[i];
    if (c.alpha != 255) {
      c.alpha = 255;
      ++counts.alphasSet;
    }
    CellKind kind = classifyCell(c);
    if (kind == CellKind::Start) start = static_cast<int64_t>(i);
    if (kind != CellKind::Empty) continue;  // meaningful already: never touched
    const CellColour* near = nearMissColour(c.red, c.green, c.blue);
    if (near == nullptr) {
      ++counts.strayLeft;
    } else if (near->kind == CellKind::Start) {
      nearRed.push_back(i);  // once the start is known
    } else {
      paint(c, *near);
      ++counts.snapped[static_cast<int>(near->kind)];
    }
  }
  // Made red, a near-red cell after the start in reading order would be the
  // start: those take their neighbours' kind instead, all decided before any
  // is painted, so that none depends on another. Before the start, or in a
  // maze without a red start (whose last near-red cell becomes its start,
  // as drawn), they are made red.
  const CellColour& red = colourOf(CellKind::Start);
  std::vector<CellKind> decided(nearRed.size(), CellKind::Start);
  for (size_t n = 0; n < nearRed.size(); ++n) {
    const size_t i = nearRed[n];
    if (start < 0 || static_cast<int64_t>(i) < start) continue;
    const int x = static_cast<int>(i % static_cast<size_t>(width));
    const int y = static_cast<int>(i / static_cast<size_t>(width));
    decided[n] = neighboursKind(cells, width, height, x, y);
    if (decided[n] == CellKind::Empty) counts.nearRedLeft.add(x, y);
  }
  for (size_t n = 0; n < nearRed.size(); ++n) {
    if (decided[n] == CellKind::Empty) continue;
    paint(cells[nearRed[n]], decided[n] == CellKind::Start ? red : colourOf(decided[n]));
    ++counts.snapped[static_cast<int>(decided[n])];
    if (decided[n] != CellKind::Start) ++counts.nearRedToNeighbours;
  }
  return counts;
}
