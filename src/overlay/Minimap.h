#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/GL.h"

// The cells a minimap shows: at most `size` x `size` cells, the player's
// cell as near the middle as the maze allows, never beyond the maze's edges
// (at a corner the window stays in the corner and the player moves off
// centre). A maze smaller than the window is shown whole.
struct MinimapWindow {
  int x0 = 0, y0 = 0;          // the top-left cell
  int width = 0, height = 0;   // in cells
};
MinimapWindow minimapWindow(int playerX, int playerY, int mazeWidth, int mazeHeight, int size);

// A small map of the maze in the overlay's top-right corner: the cells
// around the player that it has seen, in their colours (walls dark, floors
// light, the start red, blue floor blue, exits and goal cells yellow; empty
// and unseen cells clear), and the player as an orange dot with a line
// along its heading. Painted into a texture of
// fixed size and drawn as one quad, so its cost does not grow with the maze.
class Minimap {
 public:
  static constexpr int kCells = 64;  // the window, in cells a side
  // A cell is 3 pixels a side in the full window, larger (up to 12) when
  // the whole maze is smaller, so a small maze's map is not a speck.
  static constexpr int kMinPixelsPerCell = 3;
  static constexpr int kMaxPixelsPerCell = 12;
  static constexpr int kPixels = kCells * kMinPixelsPerCell;  // the texture's side
  static constexpr float kMargin = 8.0f;     // from the window's top and right edges

  std::vector<uint8_t> pixels;  // kPixels x kPixels, RGBA, the top row first
  MinimapWindow window;
  int pixelsPerCell = kMinPixelsPerCell;  // for the window painted last
  GLuint texture = 0;
  GLuint vertexBuffer = 0;
  GLuint uvBuffer = 0;
  GLuint program = 0;  // shared; the Game deletes it
  bool programUsable = false;
  GLint samplerLocation = -1;
  GLint mvpLocation = -1;

  Minimap() = default;
  Minimap(const Minimap&) = delete;
  Minimap& operator=(const Minimap&) = delete;
  ~Minimap();

  void init(GLuint guiProgram);
  // Paints the window around the player from the maze's cells (a CellKind
  // each, row by row), showing only those whose byte in `seen` (the same
  // order) is not 0; a null `seen` shows every cell. Needs no OpenGL.
  void paint(const std::vector<uint8_t>& cellKinds, const std::vector<uint8_t>* seen,
             int mazeWidth, int mazeHeight, const glm::vec3& position, const glm::vec3& heading,
             float cellSize);
  // Uploads what was painted and draws it, with the overlay's matrix.
  void draw(const float* mvp);
  void release();
};
