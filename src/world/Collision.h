#pragma once
#include <cstdint>
#include <vector>

// The player's box against the maze's solid cells, in the x-z plane. Cell
// (i, j) of the grid is the square of side cellSize centred on
// (i * cellSize, j * cellSize); a cell whose byte is 0 is solid. Inner lists
// may differ in length, and outside the grid nothing blocks.

using CollisionGrid = std::vector<std::vector<uint8_t>>;

// A box by its centre and half sizes in x and z.
struct ProbeBox {
  float centerX, centerZ;
  float halfX, halfZ;
};

struct ProbeHits {
  bool hitX = false;  // the box of the x probe touches a solid cell
  bool hitZ = false;  // the box of the z probe touches a solid cell
};

// Closed overlap of a box with cell (i, j): a box that only touches the
// cell's edge overlaps it.
inline bool boxOverlapsCell(const ProbeBox& b, int i, int j, float cellSize) {
  float s = cellSize * 0.5f;
  float ci = static_cast<float>(i) * cellSize;
  float cj = static_cast<float>(j) * cellSize;
  return ci + s >= b.centerX - b.halfX && b.centerX + b.halfX >= ci - s &&
         cj + s >= b.centerZ - b.halfZ && b.centerZ + b.halfZ >= cj - s;
}

// Tests the two probe boxes against every cell of the grid in order. The
// reference the game's probe must agree with; its cost grows with the maze.
ProbeHits probeEveryCell(const CollisionGrid& grid, float cellSize, const ProbeBox& xProbe,
                         const ProbeBox& zProbe);

// The same answer, looking only at the cells near each box, so its cost
// does not depend on the size of the maze.
ProbeHits probeNearbyCells(const CollisionGrid& grid, float cellSize, const ProbeBox& xProbe,
                           const ProbeBox& zProbe);
