#include "world/MazeScan.h"

namespace {

enum Side { Above = 0, Below = 1, Left = 2, Right = 3 };

struct Grid {
  std::vector<MazeCell>& cells;
  int width, height;
  MazeCell& at(int x, int y) { return cells[static_cast<size_t>(y) * width + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool isWall(int x, int y) { return classifyCell(at(x, y)) == CellKind::Wall; }
  // Inside the image and not a wall: a wall next to it shows a face.
  bool isOpen(int x, int y) { return inside(x, y) && !isWall(x, y); }
};

constexpr int kNeighbourDx[4] = {0, 0, -1, 1};
constexpr int kNeighbourDy[4] = {-1, 1, 0, 0};
// Runs along a row for the faces above and below, down a column for the others.
constexpr int kRunDx[4] = {1, 1, 0, 0};
constexpr int kRunDy[4] = {0, 0, 1, 1};

bool sideOpen(Grid& g, int x, int y, int side) {
  return g.isOpen(x + kNeighbourDx[side], y + kNeighbourDy[side]);
}

// A wall cell's side starts a run of its own unless the cell before it in
// the run's direction is a wall with the same side open (then it belongs to
// that run). Used to count the quads before writing them.
bool startsRun(Grid& g, int x, int y, int side) {
  if (!sideOpen(g, x, y, side)) return false;
  int px = x - kRunDx[side], py = y - kRunDy[side];
  return !(g.inside(px, py) && g.isWall(px, py) && sideOpen(g, px, py, side));
}

void appendVertex(MeshArrays& m, const glm::vec3& p, const glm::vec2& uv, const glm::vec3& n) {
  m.positions.push_back(p);
  m.uvs.push_back(uv);
  m.normals.push_back(n);
}

void appendFloor(MeshArrays& m, int x, int y, float cellSize, float half) {
  float cx = static_cast<float>(x) * cellSize;
  float cz = static_cast<float>(y) * cellSize;
  float xa = cx - half, xb = cx + half, za = cz - half, zb = cz + half;
  const glm::vec3 c[4] = {{xa, 0, za}, {xa, 0, zb}, {xb, 0, zb}, {xb, 0, za}};
  const glm::vec2 t[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  const glm::vec3 up(0, 1, 0);
  for (int i : {0, 1, 2, 0, 2, 3}) appendVertex(m, c[i], t[i], up);
}

void appendWall(MeshArrays& m, int side, int x, int y, int length, float wallHeight,
                float cellSize, float half) {
  static const glm::vec3 kNormal[4] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  static const int kOrder[4][6] = {
      {0, 1, 2, 2, 1, 3},  // above
      {1, 0, 2, 1, 2, 3},  // below
      {1, 0, 2, 1, 2, 3},  // left
      {0, 1, 2, 2, 1, 3},  // right
  };
  glm::vec3 c[4];
  if (side == Above || side == Below) {
    float z = static_cast<float>(y) * cellSize + (side == Above ? -half : half);
    float start = static_cast<float>(x) * cellSize - half;
    float end = static_cast<float>(x + length - 1) * cellSize + half;
    c[0] = {start, 0, z};
    c[1] = {start, wallHeight, z};
    c[2] = {end, 0, z};
    c[3] = {end, wallHeight, z};
  } else {
    float wx = static_cast<float>(x) * cellSize + (side == Left ? -half : half);
    float start = static_cast<float>(y) * cellSize - half;
    float end = static_cast<float>(y + length - 1) * cellSize + half;
    c[0] = {wx, 0, start};
    c[1] = {wx, wallHeight, start};
    c[2] = {wx, 0, end};
    c[3] = {wx, wallHeight, end};
  }
  float u = static_cast<float>(length);
  const glm::vec2 t[4] = {{0, 0}, {0, 1}, {u, 0}, {u, 1}};
  for (int i : kOrder[side]) appendVertex(m, c[i], t[i], kNormal[side]);
}

}  // namespace

void MeshArrays::reserve(size_t vertexCount) {
  positions.reserve(vertexCount);
  uvs.reserve(vertexCount);
  normals.reserve(vertexCount);
}

bool mazeSizeAllowed(int width, int height) {
  return width >= 0 && height >= 0 &&
         static_cast<int64_t>(width) * static_cast<int64_t>(height) <= kMaxMazeCells;
}

void scanMaze(std::vector<MazeCell>& cells, int width, int height, float wallHeight,
              float cellSize, glm::vec3& startPoint, std::vector<std::vector<uint8_t>>& mazeGrid,
              MazeMeshes& out) {
  mazeGrid.assign(static_cast<size_t>(width), std::vector<uint8_t>(static_cast<size_t>(height), 0));
  Grid g{cells, width, height};
  const float half = cellSize * 0.5f;

  // Count first, so every array is allocated once at its final size.
  size_t grass = 0, red = 0, blue = 0, wallQuads = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      switch (classifyCell(g.at(x, y))) {
        case CellKind::Grass: ++grass; break;
        case CellKind::Start: ++red; break;
        case CellKind::Blue: ++blue; break;
        case CellKind::Wall:
          for (int side = 0; side < 4; ++side) wallQuads += startsRun(g, x, y, side);
          break;
        case CellKind::Empty: break;
      }
    }
  out.wall.reserve(wallQuads * 6);
  out.grass.reserve(grass * 6);
  out.red.reserve(red * 6);
  out.blue.reserve(blue * 6);

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      MazeCell& cell = g.at(x, y);
      CellKind kind = classifyCell(cell);
      if (kind == CellKind::Empty) continue;
      if (kind != CellKind::Wall) {
        mazeGrid[x][y] = 1;
        MeshArrays* mesh = &out.grass;
        if (kind == CellKind::Start) {
          out.hasRed = true;
          startPoint = glm::vec3(static_cast<float>(x) * cellSize, 0.0f,
                                 static_cast<float>(y) * cellSize);
          mesh = &out.red;
        } else if (kind == CellKind::Blue) {
          out.hasBlue = true;
          mesh = &out.blue;
        }
        appendFloor(*mesh, x, y, cellSize, half);
        continue;
      }
      for (int side = 0; side < 4; ++side) {
        if (cell.faceDone[side]) continue;
        cell.faceDone[side] = true;
        if (!sideOpen(g, x, y, side)) continue;
        out.hasWall = true;
        // Extend the run greedily over wall cells with the same side open.
        int length = 1;
        int nx = x + kRunDx[side], ny = y + kRunDy[side];
        while (g.inside(nx, ny) && sideOpen(g, nx, ny, side) && g.isWall(nx, ny)) {
          g.at(nx, ny).faceDone[side] = true;
          ++length;
          nx += kRunDx[side];
          ny += kRunDy[side];
        }
        appendWall(out.wall, side, x, y, length, wallHeight, cellSize, half);
      }
    }
  }
}
