#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "world/CellColours.h"
#include "world/Collision.h"
#include "world/MazeCulling.h"

// The maze builder's arithmetic, free of OpenGL: pixels in, the wall and
// floor meshes, the collision grid and the start point out.
//
// Every pixel is one cell. Only exact colours mean anything: black is wall,
// white grass floor, red the start floor, blue a blue floor, yellow a goal
// (a grass floor that wins the run); any other
// colour is an empty cell, with no floor and solid for walking, but open for
// the walls beside it.

// One pixel of the maze image, as its file stores it: four bytes, red,
// green, blue and alpha, so the image decoder writes a row of the image
// straight into a row of cells.
struct MazeCell {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
};
static_assert(sizeof(MazeCell) == 4, "the decoder writes four bytes a pixel into the cells");

// What the game makes of a cell: exact equality on red, green and blue, by
// the one table of meaningful colours (world/CellColours.h). Alpha is read
// as 255 whatever the file says: a maze is never drawn, so a transparent
// white pixel is still grass. The level checker reports such pixels.
inline CellKind classifyCell(const MazeCell& c) {
  return classifyColour(c.red, c.green, c.blue, 255);
}

// Triangle lists: three parallel arrays, one entry per vertex.
struct MeshArrays {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> normals;
  void reserve(size_t vertexCount);
};

struct MazeMeshes {
  MeshArrays wall, grass, red, blue;
  // The tops of the walls at wallHeight, so that walls look solid from
  // above: one quad per rectangle of wall cells, a run of wall cells along a
  // row and the very same run in the rows below it. A mesh of its own: the
  // four above are not touched by it.
  MeshArrays wallTop;
  // The faces of the border's walls toward the outside of the image, merged
  // along the border's runs of wall, so the maze seen from outside (through
  // an exit, or from the free camera) is solid, not a shell open at the
  // back. A handful of quads: drawn whole, never culled.
  MeshArrays outside;
  bool hasWall = false;     // at least one wall quad was made
  bool hasRed = false;      // a start pixel was found
  bool hasBlue = false;     // a blue pixel was found
  bool hasWallTop = false;  // at least one wall cell
  bool hasOutside = false;  // at least one wall cell on the border
  // Where each chunk of each row begins in the five meshes, for drawing
  // only what the camera can see.
  MazeChunks chunks;
};

// The largest maze image the game builds, in cells. A checkerboard of this
// size (the worst case: every wall cell with four faces) needs about 2 GB of
// vertex arrays and the same again for the GPU's copy.
constexpr int64_t kMaxMazeCells = 2048LL * 2048LL;
bool mazeSizeAllowed(int width, int height);

// Where the player starts: the last red cell in reading order (row by row,
// left to right); with none, the first white or blue floor cell in reading
// order; with no floor at all, nowhere (the player is left at the origin,
// the top-left cell's centre).
struct MazeStart {
  enum class Kind : uint8_t { Red, FirstFloor, None };
  Kind kind = Kind::None;
  int x = -1, y = -1;  // the cell, when there is one
};
MazeStart findMazeStart(const std::vector<MazeCell>& cells, int width, int height);

// How many threads the scan runs on. Auto: two for a maze of at least
// kThreadedScanCells cells and two rows, else one. The arrays and tables
// are the same, byte for byte, either way.
enum class ScanThreads : uint8_t { Auto, One, Two };
constexpr int64_t kThreadedScanCells = 256 * 256;

// What the scan makes of a maze: the meshes, the collision grid (width
// columns of height entries, 1 for floor, 0 otherwise) and where the player
// starts: the centre of the last red cell, when there is one
// (meshes.hasRed), else the origin.
struct ScannedMaze {
  MazeMeshes meshes;
  CollisionGrid grid;
  glm::vec3 start{0.0f};
};

struct ScanOptions {
  ScanThreads threads = ScanThreads::Auto;
  // With it, each row counted and each row written adds one to it as it
  // goes (2 x height in all), for a loading screen on another thread.
  std::atomic<int>* rowsPassed = nullptr;
};

// Scans `cells` (height rows of width cells) row by row: floor quads per
// floor cell, wall quads merged along maximal runs, the grid and the start.
// Wall tops: every maximal run of wall cells along a row that the row above
// does not hold too gets one upward quad at wallHeight, reaching down over
// the rows below that hold the same run, written when the scan reaches the
// run's first cell. On two threads the rows are split in halves: each half
// is counted and written on its own thread, the lower half from where the
// upper half's counts end. `recycled`, an earlier scan's result, lends its
// arrays' memory to this one (what they held is dropped).
ScannedMaze scanMaze(const std::vector<MazeCell>& cells, int width, int height, float wallHeight,
                     float cellSize, const ScanOptions& options = ScanOptions{},
                     ScannedMaze recycled = ScannedMaze{});
