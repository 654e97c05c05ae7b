#include "world/MazeScan.h"

#include <sys/mman.h>

#include <atomic>
#include <cassert>
#include <cstdint>
#include <thread>
#include <utility>

#include "base/Threads.h"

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
  std::atomic<int>* rowsPassed = nullptr;  // the caller's count of rows gone through, or null

  void passRow() const {
    if (rowsPassed != nullptr) rowsPassed->fetch_add(1, std::memory_order_relaxed);
  }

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
  // How far the run down a column of the side faces that goes through
  // (x, y) reaches: its last row.
  int columnRunEnd(int x, int y, int side) const {
    while (y + 1 < height && isWall(x, y + 1) && sideOpen(x, y + 1, side)) ++y;
    return y;
  }

  // Wall tops. Along a row, a run of wall cells; a run with the very same
  // run (same first cell, same length) in the row below goes on into it, so
  // a top is a rectangle: a run and the same run in the rows below.
  bool startsRowRun(int x, int y) const { return isWall(x, y) && (x == 0 || !isWall(x - 1, y)); }
  int rowRunLength(int x, int y) const {
    int length = 1;
    while (x + length < width && isWall(x + length, y)) ++length;
    return length;
  }
  // Whether row y holds exactly the run from column x over `length` cells.
  bool holdsRowRun(int x, int y, int length) const {
    if (x > 0 && isWall(x - 1, y)) return false;
    if (x + length < width && isWall(x + length, y)) return false;
    for (int i = x; i < x + length; ++i)
      if (!isWall(i, y)) return false;
    return true;
  }
  // The run at (x, y), a run of row y, starts a top unless the row above
  // holds the same run (the top of that row then covers it).
  bool startsTop(int x, int y, int length) const { return y == 0 || !holdsRowRun(x, y - 1, length); }
  // The rows a top starting with the run at (x, y) covers.
  int topRows(int x, int y, int length) const {
    int rows = 1;
    while (y + rows < height && holdsRowRun(x, y + rows, length)) ++rows;
    return rows;
  }
};

// Writes vertices into arrays already at their final size, from vertex
// `next` on: the two halves of a threaded scan write their own parts.
struct MeshWriter {
  glm::vec3* position = nullptr;
  glm::vec2* uv = nullptr;
  glm::vec3* normal = nullptr;
  size_t next = 0;
  MeshWriter() = default;
  MeshWriter(MeshArrays& mesh, size_t first)
      : position(mesh.positions.data()), uv(mesh.uvs.data()), normal(mesh.normals.data()), next(first) {}
  void vertex(const glm::vec3& p, const glm::vec2& t, const glm::vec3& n) {
    position[next] = p;
    uv[next] = t;
    normal[next] = n;
    ++next;
  }
};

// A quad facing up at `height` over `length` cells of row y from column x
// and the `rows` - 1 rows below: corners 1 = (start, za), 2 = (start, zb),
// 3 = (end, zb), 4 = (end, za), written 1, 2, 3, 1, 3, 4 (counter-clockwise
// seen from above), the texture once per cell both ways (u from 0 to the
// length, v from the rows at za down to 0), so a rectangle of cells looks
// like its cells drawn one by one. A floor is one cell at height 0; a
// wall's top is a rectangle of wall cells at the wall's height. flatten:
// the vertex writes are the scan's inner loop; the corners are named, not
// indexed, so they stay in registers.
__attribute__((flatten)) void writeUpwardQuad(MeshWriter& w, int x, int y, int length, int rows,
                                              float height, float cellSize, float half) {
  float xa = static_cast<float>(x) * cellSize - half;
  float xb = static_cast<float>(x + length - 1) * cellSize + half;
  float cz = static_cast<float>(y) * cellSize;
  float za = cz - half, zb = static_cast<float>(y + rows - 1) * cellSize + half;
  const glm::vec3 c1(xa, height, za), c2(xa, height, zb), c3(xb, height, zb), c4(xb, height, za);
  float u = static_cast<float>(length), v = static_cast<float>(rows);
  const glm::vec2 t1(0, v), t2(0, 0), t3(u, 0), t4(u, v);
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

namespace {

// Quads of each array, in the order of MazeMeshKind, then the outside faces.
enum { kOutsideArray = kMazeMeshKinds, kScanArrays };

struct ScanCounts {
  size_t quads[kScanArrays] = {};
};

// The count pass over rows [y0, y1): the quads every array gets there.
ScanCounts countRows(const Grid& g, int y0, int y1) {
  ScanCounts n;
  size_t grass = 0, red = 0, blue = 0, wallQuads = 0, topQuads = 0, outsideQuads = 0;
  for (int y = y0; y < y1; ++y, g.passRow())
    for (int x = 0; x < g.width; ++x) switch (classifyCell(g.at(x, y))) {
        case CellKind::Grass:
        case CellKind::Goal: ++grass; break;
        case CellKind::Start: ++red; break;
        case CellKind::Blue: ++blue; break;
        case CellKind::Wall:
          for (int side = 0; side < 4; ++side) {
            wallQuads += g.startsRun(x, y, side);
            outsideQuads += g.startsOutsideRun(x, y, side);
          }
          if (x == 0 || !g.isWall(x - 1, y)) topQuads += g.startsTop(x, y, g.rowRunLength(x, y));
          break;
        case CellKind::Empty: break;
      }
  n.quads[kWallMesh] = wallQuads;
  n.quads[kGrassMesh] = grass;
  n.quads[kRedMesh] = red;
  n.quads[kBlueMesh] = blue;
  n.quads[kWallTopMesh] = topQuads;
  n.quads[kOutsideArray] = outsideQuads;
  return n;
}

MeshArrays& arrayOf(MazeMeshes& out, int i) {
  MeshArrays* all[kScanArrays] = {&out.wall, &out.grass, &out.red, &out.blue, &out.wallTop, &out.outside};
  return *all[i];
}

// One half of the write pass: rows [y0, y1), every array written from the
// vertex the rows above end at.
struct RowWriter {
  const Grid& g;
  float wallHeight, cellSize;
  std::vector<std::vector<uint8_t>>& mazeGrid;
  MeshWriter mesh[kScanArrays];
  MazeChunkRows chunks;
  int lastRed = -1;  // the last red cell in these rows, as y * width + x

  RowWriter(const Grid& g, float wallHeight, float cellSize,
            std::vector<std::vector<uint8_t>>& mazeGrid, MazeMeshes& out, const ScanCounts& before,
            int y0, int y1)
      : g(g), wallHeight(wallHeight), cellSize(cellSize), mazeGrid(mazeGrid),
        chunks(out.chunks, y0, y1) {
    for (int i = 0; i < kScanArrays; ++i) mesh[i] = MeshWriter(arrayOf(out, i), before.quads[i] * 6);
  }

  // The runs down a column and the tops that come into row y0 from above.
  void inheritFromAbove(int y0) {
    if (y0 == 0 || y0 >= g.height) return;
    for (int x = 0; x < g.width; ++x) {
      if (!g.isWall(x, y0)) continue;
      for (int side = Left; side <= Right; ++side)
        if (g.sideOpen(x, y0, side) && !g.startsRun(x, y0, side))
          chunks.inheritColumnRun(side - Left, x, g.columnRunEnd(x, y0, side));
      if (!g.startsRowRun(x, y0)) continue;
      int length = g.rowRunLength(x, y0);
      if (!g.startsTop(x, y0, length)) chunks.inheritTop(x, length, y0 + g.topRows(x, y0, length) - 1);
    }
  }

  void counts(uint32_t (&c)[kMazeMeshKinds]) const {
    for (int m = 0; m < kMazeMeshKinds; ++m) c[m] = static_cast<uint32_t>(mesh[m].next);
  }

  void write(int y0, int y1) {
    const float half = cellSize * 0.5f;
    MeshWriter &wall = mesh[kWallMesh], &top = mesh[kWallTopMesh], &outside = mesh[kOutsideArray];
    uint32_t vertices[kMazeMeshKinds];
    inheritFromAbove(y0);
    for (int y = y0; y < y1; ++y, g.passRow()) {
      chunks.beginRow(y);
      for (int x = 0; x < g.width; ++x) {
        if (x % kChunkColumns == 0) {
          counts(vertices);
          chunks.beginChunk(y, x / kChunkColumns, vertices);
        }
        CellKind kind = classifyCell(g.at(x, y));
        if (kind == CellKind::Empty) continue;
        if (kind != CellKind::Wall) {
          mazeGrid[x][y] = 1;
          MeshWriter* floor = &mesh[kGrassMesh];
          if (kind == CellKind::Start) {
            lastRed = y * g.width + x;  // the last red cell in scan order is the start
            floor = &mesh[kRedMesh];
          } else if (kind == CellKind::Blue) {
            floor = &mesh[kBlueMesh];
          }
          writeUpwardQuad(*floor, x, y, 1, 1, 0.0f, cellSize, half);
          continue;
        }
        if (x == 0 || !g.isWall(x - 1, y)) {  // the first wall cell of a run along the row
          int length = g.rowRunLength(x, y);
          if (g.startsTop(x, y, length)) {
            int rows = g.topRows(x, y, length);
            uint32_t quad = static_cast<uint32_t>(top.next);
            writeUpwardQuad(top, x, y, length, rows, wallHeight, cellSize, half);
            chunks.top(x, y, length, rows, quad);
          }
        }
        for (int side = 0; side < 4; ++side) {
          if (g.startsOutsideRun(x, y, side)) {
            int length = 1;
            while (g.inside(x + length * kRunDx[side], y + length * kRunDy[side]) &&
                   g.isWall(x + length * kRunDx[side], y + length * kRunDy[side]))
              ++length;
            writeWall(outside, side, x, y, length, wallHeight, cellSize, half);
          }
          if (!g.startsRun(x, y, side)) continue;
          // Extend the run greedily over wall cells with the same side open;
          // the cells it takes start no run of their own on this side.
          int length = 1;
          int nx = x + kRunDx[side], ny = y + kRunDy[side];
          while (g.inside(nx, ny) && g.sideOpen(nx, ny, side) && g.isWall(nx, ny)) {
            ++length;
            nx += kRunDx[side];
            ny += kRunDy[side];
          }
          uint32_t quad = static_cast<uint32_t>(wall.next);
          writeWall(wall, side, x, y, length, wallHeight, cellSize, half);
          if (side == Above || side == Below)
            chunks.rowRun(kWallMesh, side == Above ? kAboveRun : kBelowRun, x, y, length, quad);
          else
            chunks.columnRun(side - Left, x, y, length, quad);
        }
      }
    }
  }
};

// Runs `work` on a second thread while the calling thread runs `own`; with
// no thread to be had, runs both here, one after the other.
template <typename Own, typename Work>
void inTwo(Own&& own, Work&& work) {
  std::thread second;
  if (!startThread(second, work)) {
    own();
    work();
    return;
  }
  own();
  second.join();
}

// Faults in the pages of the vertices [first, end) of the array, so that
// filling it later touches memory already there. Two threads fault in
// their halves at once.
template <typename T>
void faultIn(std::vector<T>& v, size_t first, size_t end) {
  constexpr uintptr_t kPage = 4096;
  if (end <= first) return;
  uintptr_t begin = reinterpret_cast<uintptr_t>(v.data() + first) & ~(kPage - 1);
  uintptr_t stop = reinterpret_cast<uintptr_t>(v.data() + end);
  madvise(reinterpret_cast<void*>(begin), stop - begin, MADV_POPULATE_WRITE);
}

}  // namespace

ScannedMaze scanMaze(const std::vector<MazeCell>& cells, int width, int height, float wallHeight,
                     float cellSize, const ScanOptions& options, ScannedMaze recycled) {
  ScannedMaze result = std::move(recycled);
  MazeMeshes& out = result.meshes;
  for (int i = 0; i < kScanArrays; ++i) {
    MeshArrays& m = arrayOf(out, i);
    m.positions.clear();
    m.uvs.clear();
    m.normals.clear();
  }
  result.start = glm::vec3(0.0f);
  CollisionGrid& mazeGrid = result.grid;
  mazeGrid.assign(static_cast<size_t>(width), std::vector<uint8_t>(static_cast<size_t>(height), 0));
  const ScanThreads threads = options.threads;
  Grid g{cells, width, height, options.rowsPassed};
  bool two = threads == ScanThreads::Two ||
             (threads == ScanThreads::Auto && height >= 2 &&
              static_cast<int64_t>(width) * height >= kThreadedScanCells);
  // The rows of the upper half, [0, split), and of the lower, [split, height).
  int split = two ? height / 2 : height;

  // Count first, so every array is allocated once, at its final size; the
  // upper half's counts are where the lower half begins writing.
  ScanCounts upper, lower;
  if (two)
    inTwo([&] { upper = countRows(g, 0, split); }, [&] { lower = countRows(g, split, height); });
  else
    upper = countRows(g, 0, height);
  ScanCounts total;
  for (int i = 0; i < kScanArrays; ++i) {
    total.quads[i] = upper.quads[i] + lower.quads[i];
    arrayOf(out, i).reserve(total.quads[i] * 6);
  }
  if (two)
    inTwo(
        [&] {
          for (int i = 0; i < kScanArrays; ++i) {
            MeshArrays& m = arrayOf(out, i);
            size_t end = upper.quads[i] * 6;
            faultIn(m.positions, 0, end), faultIn(m.uvs, 0, end), faultIn(m.normals, 0, end);
          }
        },
        [&] {
          for (int i = 0; i < kScanArrays; ++i) {
            MeshArrays& m = arrayOf(out, i);
            size_t first = upper.quads[i] * 6, end = total.quads[i] * 6;
            faultIn(m.positions, first, end), faultIn(m.uvs, first, end), faultIn(m.normals, first, end);
          }
        });
  for (int i = 0; i < kScanArrays; ++i) {
    MeshArrays& m = arrayOf(out, i);
    m.positions.resize(total.quads[i] * 6);
    m.uvs.resize(total.quads[i] * 6);
    m.normals.resize(total.quads[i] * 6);
  }
  size_t meshQuads[kMazeMeshKinds];
  for (int m = 0; m < kMazeMeshKinds; ++m) meshQuads[m] = total.quads[m];
  prepareMazeChunks(out.chunks, width, height, cellSize, wallHeight, meshQuads);

  // The count pass and the writing pass must agree: the arrays were made at
  // their final size, and the chunk tables index into them.
  RowWriter upperRows(g, wallHeight, cellSize, mazeGrid, out, ScanCounts(), 0, split);
  int lastRed = -1;
  if (two) {
    RowWriter lowerRows(g, wallHeight, cellSize, mazeGrid, out, upper, split, height);
    inTwo([&] { upperRows.write(0, split); }, [&] { lowerRows.write(split, height); });
    uint32_t vertices[kMazeMeshKinds];
    lowerRows.counts(vertices);
    finishMazeChunks(out.chunks, &upperRows.chunks, &lowerRows.chunks, vertices);
    lastRed = lowerRows.lastRed >= 0 ? lowerRows.lastRed : upperRows.lastRed;
    for (int i = 0; i < kScanArrays; ++i)
      assert(lowerRows.mesh[i].next == total.quads[i] * 6 &&
             upperRows.mesh[i].next == upper.quads[i] * 6 &&
             "the scan wrote a different number of quads than it counted");
  } else {
    upperRows.write(0, height);
    uint32_t vertices[kMazeMeshKinds];
    upperRows.counts(vertices);
    finishMazeChunks(out.chunks, &upperRows.chunks, nullptr, vertices);
    lastRed = upperRows.lastRed;
    for (int i = 0; i < kScanArrays; ++i)
      assert(upperRows.mesh[i].next == total.quads[i] * 6 &&
             "the scan wrote a different number of quads than it counted");
  }
  if (lastRed >= 0) {
    int x = lastRed % width, y = lastRed / width;
    result.start = glm::vec3(static_cast<float>(x) * cellSize, 0.0f, static_cast<float>(y) * cellSize);
  }
  out.hasWall = total.quads[kWallMesh] > 0;
  out.hasRed = total.quads[kRedMesh] > 0;
  out.hasBlue = total.quads[kBlueMesh] > 0;
  out.hasWallTop = total.quads[kWallTopMesh] > 0;
  out.hasOutside = total.quads[kOutsideArray] > 0;
  return result;
}
