#pragma once
#include <cstdint>

// What a cell of the maze is. The maze builder decides it from the image's
// colours; the minimap and the level checker show it.
enum class CellKind : uint8_t { Empty, Wall, Grass, Start, Blue };

// Grass, start and blue cells can be walked on; walls and empty cells cannot.
constexpr bool isFloorKind(CellKind kind) {
  return kind == CellKind::Grass || kind == CellKind::Start || kind == CellKind::Blue;
}
