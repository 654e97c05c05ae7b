#pragma once
// The maze images the maze fuzzers build from their input: the first two
// bytes pick the size (1 to 48 each way), every further byte one cell's
// colour from a palette of the colours that matter and their near misses
// (alpha included). Cells past the input's end are black.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/MazeScan.h"

struct FuzzMaze {
  int width = 0, height = 0;
  std::vector<MazeCell> cells;  // each cell's colour and alpha as the image has it
};

inline bool fuzzMaze(const uint8_t* data, size_t size, FuzzMaze& maze) {
  static const uint8_t kPalette[][4] = {
      {0, 0, 0, 255},     {255, 255, 255, 255}, {255, 0, 0, 255},   {0, 0, 255, 255},
      {0, 160, 0, 255},   {255, 255, 254, 255}, {254, 0, 0, 255},   {0, 1, 255, 255},
      {0, 0, 0, 0},       {255, 255, 255, 128},
  };
  constexpr size_t kColours = sizeof kPalette / sizeof kPalette[0];
  if (size < 2) return false;
  maze.width = 1 + data[0] % 48;
  maze.height = 1 + data[1] % 48;
  maze.cells.assign(static_cast<size_t>(maze.width) * maze.height, MazeCell{});
  for (size_t i = 0; i < maze.cells.size(); ++i) {
    const uint8_t* c = kPalette[2 + i < size ? data[2 + i] % kColours : 0];
    maze.cells[i].red = c[0];
    maze.cells[i].green = c[1];
    maze.cells[i].blue = c[2];
    maze.cells[i].alpha = c[3];
  }
  return true;
}

// Stops the fuzzer on a broken invariant.
inline void check(bool ok) {
  if (!ok) __builtin_trap();
}
