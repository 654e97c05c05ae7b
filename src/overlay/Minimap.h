#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "base/Palette.h"
#include "gfx/GL.h"
#include "gfx/GpuObjects.h"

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
//
// Each of the cells the player looks for has a shape as well as a colour,
// so the map reads in grey scale and for any colour vision: the start a
// light ring, a goal cell a dark diamond, an exit a dark frame, water light
// waves. Where cells are too small for a shape (a large maze's 3 pixels),
// the start, goals and exits get a 5-pixel sign over their cell instead. A
// frame round the map shows the maze's extent: solid where the maze ends,
// dashed where it goes on beyond the cells shown.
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
  // Which sides of the window are the maze's own edges (left, top, right,
  // bottom), for the frame: painted with the window.
  bool edge[4] = {};
  int pixelsPerCell = kMinPixelsPerCell;  // for the window painted last
  GpuTexture texture;
  GpuBuffer vertexBuffer;
  GpuBuffer uvBuffer;
  GpuTexture frameInk, frameChalk;  // the frame's two colours
  ProgramUse shader;  // the overlay's program, borrowed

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
             float cellSize, Palette palette = Palette::Standard);
  // Uploads what was painted and draws it, with the overlay's matrix, in
  // the top-right corner of an overlay `overlayWidth` units wide.
  void draw(const float* mvp, float overlayWidth);
  // The frame round what draw() drew (after it), with the overlay's matrix.
  void drawFrame(const float* mvp, float overlayWidth);
  void release();
};
