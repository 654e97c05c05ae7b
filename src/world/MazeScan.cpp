#include "world/MazeScan.h"

#include <sys/mman.h>

#include <cassert>
#include <cstdint>

namespace {

enum Side { Above = 0, Below = 1, Left = 2, Right = 3 };

constexpr int kNeighbourDx[4] = {0, 0, -1, 1};
constexpr int kNeighbourDy[4] = {-1, 1, 0, 0};
// Runs go along a row for the faces above and below, down a column for the others.
constexpr int kRunDx[4] = {1, 1, 0, 0};
constexpr int kRunDy[4] = {0, 0, 1, 1};

struct Grid {
  const std::vector<MazeCell>& cells;
  int width, height;

  const MazeCell& at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool isWall(int x, int y) const { return classifyCell(at(x, y)) == CellKind::Wall; }
  // The neighbour on this side is inside the image and not a wall, so the
  // wall cell shows a face there.
  bool sideOpen(int x, int y, int side) const {
    int nx = x + kNeighbourDx[side], ny = y + kNeighbourDy[side];
    return inside(nx, ny) && !isWall(nx, ny);
  }
  // A wall's open side starts a run of its own unless the cell before it in
  // the run's direction is a wall with the same side open: then it belongs
  // to that cell's run, which the greedy extension below has already taken
  // it into. The count pass and the writing pass both ask this.
  // The same for the faces toward the outside of the image, which only the
  // border's walls have.
  bool outsideOpen(int x, int y, int side) const {
    return !inside(x + kNeighbourDx[side], y + kNeighbourDy[side]);
  }
  bool startsOutsideRun(int x, int y, int side) const {
    if (!outsideOpen(x, y, side)) return false;
    int px = x - kRunDx[side], py = y - kRunDy[side];
    return !(inside(px, py) && isWall(px, py));
  }
  bool startsRun(int x, int y, int side) const {
    if (!sideOpen(x, y, side)) return false;
    int px = x - kRunDx[side], py = y - kRunDy[side];
    return !(inside(px, py) && isWall(px, py) && sideOpen(px, py, side));
  }
};

// Appends vertices to arrays that already have room for all of them.
struct MeshWriter {
  MeshArrays& mesh;
  void vertex(const glm::vec3& p, const glm::vec2& t, const glm::vec3& n) {
    mesh.positions.push_back(p);
    mesh.uvs.push_back(t);
    mesh.normals.push_back(n);
  }
};

// A quad facing up at `height` over `length` cells of row y from column x:
// corners 1 = (start, za), 2 = (start, zb), 3 = (end, zb), 4 = (end, za),
// written 1, 2, 3, 1, 3, 4 (counter-clockwise seen from above), the texture
// once per cell along the row. A floor is one cell at height 0; a wall's top
// is a run of wall cells at the wall's height. flatten: the vertex appends
// are the scan's inner loop; the corners are named, not indexed, so they
// stay in registers.
__attribute__((flatten)) void writeUpwardQuad(MeshWriter& w, int x, int y, int length, float height,
                            float cellSize, float half) {
  float xa = static_cast<float>(x) * cellSize - half;
  float xb = static_cast<float>(x + length - 1) * cellSize + half;
  float cz = static_cast<float>(y) * cellSize;
  float za = cz - half, zb = cz + half;
  const glm::vec3 c1(xa, height, za), c2(xa, height, zb), c3(xb, height, zb), c4(xb, height, za);
  float u = static_cast<float>(length);
  const glm::vec2 t1(0, 1), t2(0, 0), t3(u, 0), t4(u, 1);
  const glm::vec3 up(0, 1, 0);
  w.vertex(c1, t1, up);
  w.vertex(c2, t2, up);
  w.vertex(c3, t3, up);
  w.vertex(c1, t1, up);
  w.vertex(c3, t3, up);
  w.vertex(c4, t4, up);
}

// One quad for a run of `length` wall cells starting at (x, y). Corners:
// 1 start of the span at the floor, 2 start at the top, 3 end at the floor,
// 4 end at the top; u runs from 0 to the length, so the texture repeats
// once per cell.
__attribute__((flatten)) void writeWall(MeshWriter& w, int side, int x, int y, int length,
                                        float wallHeight, float cellSize, float half) {
  glm::vec3 c1, c2, c3, c4, n;
  if (side == Above || side == Below) {
    float z = static_cast<float>(y) * cellSize + (side == Above ? -half : half);
    float start = static_cast<float>(x) * cellSize - half;
    float end = static_cast<float>(x + length - 1) * cellSize + half;
    c1 = {start, 0, z};
    c2 = {start, wallHeight, z};
    c3 = {end, 0, z};
    c4 = {end, wallHeight, z};
    n = {0, 0, side == Above ? -1.0f : 1.0f};
  } else {
    float wx = static_cast<float>(x) * cellSize + (side == Left ? -half : half);
    float start = static_cast<float>(y) * cellSize - half;
    float end = static_cast<float>(y + length - 1) * cellSize + half;
    c1 = {wx, 0, start};
    c2 = {wx, wallHeight, start};
    c3 = {wx, 0, end};
    c4 = {wx, wallHeight, end};
    n = {side == Left ? -1.0f : 1.0f, 0, 0};
  }
  float u = static_cast<float>(length);
  const glm::vec2 t1(0, 0), t2(0, 1), t3(u, 0), t4(u, 1);
  if (side == Above || side == Right) {  // corners 1, 2, 3, 3, 2, 4
    w.vertex(c1, t1, n);
    w.vertex(c2, t2, n);
    w.vertex(c3, t3, n);
    w.vertex(c3, t3, n);
    w.vertex(c2, t2, n);
    w.vertex(c4, t4, n);
  } else {  // below and left: corners 2, 1, 3, 2, 3, 4
    w.vertex(c2, t2, n);
    w.vertex(c1, t1, n);
    w.vertex(c3, t3, n);
    w.vertex(c2, t2, n);
    w.vertex(c3, t3, n);
    w.vertex(c4, t4, n);
  }
}

// Large vertex arrays are written once, front to back, right after they are
// made. Asking for huge pages there saves a page fault every 4 KiB, which on
// a virtual machine is much of the cost of the whole scan.
template <typename T>
void reserveWithHugePages(std::vector<T>& v, size_t count) {
  v.reserve(count);
  constexpr uintptr_t kHuge = 2u << 20;
  uintptr_t begin = reinterpret_cast<uintptr_t>(v.data());
  uintptr_t end = begin + v.capacity() * sizeof(T);
  uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
  uintptr_t last = end & ~(kHuge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace

void MeshArrays::reserve(size_t vertexCount) {
  reserveWithHugePages(positions, vertexCount);
  reserveWithHugePages(uvs, vertexCount);
  reserveWithHugePages(normals, vertexCount);
}

bool mazeSizeAllowed(int width, int height) {
  return width >= 0 && height >= 0 &&
         static_cast<int64_t>(width) * static_cast<int64_t>(height) <= kMaxMazeCells;
}

MazeStart findMazeStart(const std::vector<MazeCell>& cells, int width, int height) {
  MazeStart start;
  size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (width <= 0 || height <= 0 || cells.size() < count) return start;
  for (size_t i = count; i-- > 0;)
    if (classifyCell(cells[i]) == CellKind::Start) {
      start.kind = MazeStart::Kind::Red;
      start.x = static_cast<int>(i % static_cast<size_t>(width));
      start.y = static_cast<int>(i / static_cast<size_t>(width));
      return start;
    }
  for (size_t i = 0; i < count; ++i) {
    CellKind kind = classifyCell(cells[i]);
    if (kind == CellKind::Grass || kind == CellKind::Blue) {
      start.kind = MazeStart::Kind::FirstFloor;
      start.x = static_cast<int>(i % static_cast<size_t>(width));
      start.y = static_cast<int>(i / static_cast<size_t>(width));
      return start;
    }
  }
  return start;
}

void scanMaze(const std::vector<MazeCell>& cells, int width, int height, float wallHeight,
              float cellSize, glm::vec3& startPoint, std::vector<std::vector<uint8_t>>& mazeGrid,
              MazeMeshes& out) {
  mazeGrid.assign(static_cast<size_t>(width), std::vector<uint8_t>(static_cast<size_t>(height), 0));
  Grid g{cells, width, height};
  const float half = cellSize * 0.5f;

  // Count first, so every array is allocated once, at its final size.
  size_t grass = 0, red = 0, blue = 0, wallQuads = 0, topQuads = 0, outsideQuads = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) switch (classifyCell(g.at(x, y))) {
        case CellKind::Grass:
        case CellKind::Goal: ++grass; break;
        case CellKind::Start: ++red; break;
        case CellKind::Blue: ++blue; break;
        case CellKind::Wall:
          for (int side = 0; side < 4; ++side) {
            wallQuads += g.startsRun(x, y, side);
            outsideQuads += g.startsOutsideRun(x, y, side);
          }
          topQuads += x == 0 || !g.isWall(x - 1, y);
          break;
        case CellKind::Empty: break;
      }
  out.wall.reserve(wallQuads * 6);
  out.grass.reserve(grass * 6);
  out.red.reserve(red * 6);
  out.blue.reserve(blue * 6);
  out.wallTop.reserve(topQuads * 6);
  out.outside.reserve(outsideQuads * 6);
  MeshWriter wall{out.wall}, grassFloor{out.grass}, redFloor{out.red}, blueFloor{out.blue},
      wallTop{out.wallTop}, outside{out.outside};
  const size_t meshQuads[kMazeMeshKinds] = {wallQuads, grass, red, blue, topQuads};
  MazeChunkBuilder chunks(out.chunks, width, height, cellSize, wallHeight, meshQuads);
  auto meshVertices = [&](uint32_t (&counts)[kMazeMeshKinds]) -> uint32_t (&)[kMazeMeshKinds] {
    counts[kWallMesh] = static_cast<uint32_t>(out.wall.positions.size());
    counts[kGrassMesh] = static_cast<uint32_t>(out.grass.positions.size());
    counts[kRedMesh] = static_cast<uint32_t>(out.red.positions.size());
    counts[kBlueMesh] = static_cast<uint32_t>(out.blue.positions.size());
    counts[kWallTopMesh] = static_cast<uint32_t>(out.wallTop.positions.size());
    return counts;
  };
  uint32_t counts[kMazeMeshKinds];

  for (int y = 0; y < height; ++y) {
    chunks.beginRow(y);
    for (int x = 0; x < width; ++x) {
      if (x % kChunkColumns == 0) chunks.beginChunk(meshVertices(counts));
      CellKind kind = classifyCell(g.at(x, y));
      if (kind == CellKind::Empty) continue;
      if (kind != CellKind::Wall) {
        mazeGrid[x][y] = 1;
        MeshWriter* floor = &grassFloor;
        if (kind == CellKind::Start) {
          out.hasRed = true;  // the last red cell in scan order is the start
          startPoint = glm::vec3(static_cast<float>(x) * cellSize, 0.0f,
                                 static_cast<float>(y) * cellSize);
          floor = &redFloor;
        } else if (kind == CellKind::Blue) {
          out.hasBlue = true;
          floor = &blueFloor;
        }
        writeUpwardQuad(*floor, x, y, 1, 0.0f, cellSize, half);
        continue;
      }
      if (x == 0 || !g.isWall(x - 1, y)) {  // the first wall cell of a run along the row
        int length = 1;
        while (x + length < width && g.isWall(x + length, y)) ++length;
        uint32_t quad = static_cast<uint32_t>(out.wallTop.positions.size());
        writeUpwardQuad(wallTop, x, y, length, wallHeight, cellSize, half);
        chunks.rowRun(kWallTopMesh, kTopRun, x, y, length, quad);
        out.hasWallTop = true;
      }
      for (int side = 0; side < 4; ++side) {
        if (g.startsOutsideRun(x, y, side)) {
          int length = 1;
          while (g.inside(x + length * kRunDx[side], y + length * kRunDy[side]) &&
                 g.isWall(x + length * kRunDx[side], y + length * kRunDy[side]))
            ++length;
          writeWall(outside, side, x, y, length, wallHeight, cellSize, half);
          out.hasOutside = true;
        }
        if (!g.startsRun(x, y, side)) continue;
        out.hasWall = true;
        // Extend the run greedily over wall cells with the same side open;
        // the cells it takes start no run of their own on this side.
        int length = 1;
        int nx = x + kRunDx[side], ny = y + kRunDy[side];
        while (g.inside(nx, ny) && g.sideOpen(nx, ny, side) && g.isWall(nx, ny)) {
          ++length;
          nx += kRunDx[side];
          ny += kRunDy[side];
        }
        uint32_t quad = static_cast<uint32_t>(out.wall.positions.size());
        writeWall(wall, side, x, y, length, wallHeight, cellSize, half);
        if (side == Above || side == Below)
          chunks.rowRun(kWallMesh, side == Above ? kAboveRun : kBelowRun, x, y, length, quad);
        else
          chunks.columnRun(side - Left, x, y, length, quad);
      }
    }
  }
  chunks.finish(meshVertices(counts));
  // The count pass and the writing pass must agree: the arrays were made at
  // their final size, and the chunk tables index into them.
  assert(out.wall.positions.size() == wallQuads * 6 && out.grass.positions.size() == grass * 6 &&
         out.red.positions.size() == red * 6 && out.blue.positions.size() == blue * 6 &&
         out.wallTop.positions.size() == topQuads * 6 &&
         out.outside.positions.size() == outsideQuads * 6 &&
         "the scan wrote a different number of quads than it counted");
}
