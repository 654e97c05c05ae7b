#pragma once
// Maze cells from rows of letters, one letter a cell, for the tests of the
// maze scan and the level checker:
//   # black wall   . white grass   R red start   B blue floor
//   g green (0, 255, 0)   r near-red (254, 0, 0)   n near-white (255, 255, 254)
//   Y yellow goal (255, 255, 0)   o orange (255, 128, 0), a colour that means nothing
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/MazeScan.h"

struct MazeRows {
  int width = 0, height = 0;
  std::vector<MazeCell> cells;
};

inline MazeRows mazeFromRows(const std::vector<std::string>& rows) {
  MazeRows m;
  m.height = static_cast<int>(rows.size());
  m.width = m.height ? static_cast<int>(rows[0].size()) : 0;
  for (const std::string& row : rows) {
    EXPECT_EQ(static_cast<int>(row.size()), m.width) << "rows of different lengths";
    for (char ch : row) {
      MazeCell c;
      switch (ch) {
        case '#': c.red = 0, c.green = 0, c.blue = 0; break;
        case '.': c.red = 255, c.green = 255, c.blue = 255; break;
        case 'R': c.red = 255, c.green = 0, c.blue = 0; break;
        case 'B': c.red = 0, c.green = 0, c.blue = 255; break;
        case 'g': c.red = 0, c.green = 255, c.blue = 0; break;
        case 'r': c.red = 254, c.green = 0, c.blue = 0; break;
        case 'n': c.red = 255, c.green = 255, c.blue = 254; break;
        case 'Y': c.red = 255, c.green = 255, c.blue = 0; break;
        case 'o': c.red = 255, c.green = 128, c.blue = 0; break;
        default: ADD_FAILURE() << "no such letter: " << ch;
      }
      m.cells.push_back(c);
    }
  }
  return m;
}
