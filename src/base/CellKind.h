#pragma once
#include <cstdint>

// What a cell of the maze is. The maze builder decides it from the image's
// colours; the minimap and the level checker show it.
// A goal cell is a grass floor that wins the run when the player walks
// onto it.
enum class CellKind : uint8_t { Empty, Wall, Grass, Start, Blue, Goal };
constexpr int kCellKinds = 6;

// Grass, start, blue and goal cells can be walked on; walls and empty cells
// cannot.
constexpr bool isFloorKind(CellKind kind) {
  return kind == CellKind::Grass || kind == CellKind::Start || kind == CellKind::Blue ||
         kind == CellKind::Goal;
}

// The maze's ways out: its goal cells, and its exits. An exit is a floor
// cell (grass, start, blue or goal) on the image's border: the player
// escapes by walking out of the image's rectangle through one. Corners count
// once, like any other border cell. The game, its minimap and the level
// checker all find exits by this rule.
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
