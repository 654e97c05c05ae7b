#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// How far every cell of a maze is from its nearest way out, in steps from
// floor cell to floor cell across their sides: 0 on an exit (a floor cell
// on the border) or a goal cell, and -1 for a cell from which no way out
// can be walked to (or one that is not floor). `cellKinds` holds a CellKind
// a cell, row by row. Linear in the maze's cells.
std::vector<int32_t> stepsToWayOut(const std::vector<uint8_t>& cellKinds, int width, int height);
