#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

// The cells of the maze the player has seen, which are all the minimap
// shows: the map is earned by walking, not given away at the start.
//
// The rule is a simple line of sight along the grid. Standing on a cell,
// the player sees that cell and its eight neighbours, and looks straight
// along the four directions of the grid: every floor cell down each straight
// corridor is seen, with the cells on either side of it (the corridor's
// walls and its side openings), and so is the first cell that stops the
// look (a wall or an empty cell). Nothing is seen round a corner or along a
// diagonal. The look is taken once each time the player comes onto a new
// cell; R forgets everything.
class SeenCells {
 public:
  // A maze of width x height cells, nothing seen yet.
  void reset(int width, int height);
  // Forgets everything seen (the maze stays).
  void clear();
  // The player stands at `position` (world coordinates; cell (x, y) is
  // centred on (x, 0, y) times the cell size) in a maze whose cells are
  // `cellKinds` (a CellKind each, row by row). Allocates nothing.
  void lookFrom(const std::vector<uint8_t>& cellKinds, const glm::vec3& position, float cellSize);

  bool seen(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           cells[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  }
  // One byte a cell, row by row: not 0 once seen.
  const std::vector<uint8_t>& bytes() const { return cells; }

 private:
  int width = 0, height = 0;
  std::vector<uint8_t> cells;
  int lastX = -1, lastY = -1;  // the cell the last look was taken from

  void see(int x, int y);
};
