#pragma once
#include "world/CellColours.h"

// The maze's goal. An exit is a floor cell (grass, start or blue) on the
// image's border: the player escapes by walking out of the image's
// rectangle through one. Corners count once, like any other border cell.
// Shared by the game and the level checker, so both find the same exits.

constexpr bool isOnMazeBorder(int x, int y, int width, int height) {
  return x == 0 || y == 0 || x == width - 1 || y == height - 1;
}

// `isFloor`: the cell is walkable (a floor kind, or 1 in the collision grid).
constexpr bool isExitCell(bool isFloor, int x, int y, int width, int height) {
  return isFloor && isOnMazeBorder(x, y, width, height);
}

constexpr bool isExitCell(CellKind kind, int x, int y, int width, int height) {
  return isExitCell(isFloorKind(kind), x, y, width, height);
}
