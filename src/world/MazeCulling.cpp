#include "world/MazeCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A mesh of fewer quads than this is drawn whole: it costs less than its
// table would.
constexpr uint32_t kWholeMeshQuads = 4096;
// Bytes of vertex arrays per vertex (position, texture coordinate, normal).
constexpr size_t kVertexBytes = 32;
// A table is kept only while it is this many times smaller than its mesh.
constexpr size_t kTableShare = 8;

template <typename T>
size_t vectorBytes(const std::vector<T>& v) {
  return v.capacity() * sizeof(T);
}

template <typename T>
void freeVector(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

size_t MeshChunkTable::bytes() const {
  return vectorBytes(chunkStart) + vectorBytes(fromLeft) + vectorBytes(crossFirst) +
         vectorBytes(crossQuads);
}

size_t MazeChunks::bytes() const {
  size_t total = 0;
  for (const MeshChunkTable& t : mesh) total += t.bytes();
  return total;
}

// ---------------------------------------------------------------------------
// Building the tables during the scan.

void prepareMazeChunks(MazeChunks& out, int width, int height, float cellSize, float wallHeight,
                       const size_t (&meshQuads)[kMazeMeshKinds]) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  out = MazeChunks();
  out.width = width;
  out.height = height;
  out.cellSize = cellSize;
  out.wallHeight = wallHeight;
  out.chunkColumns = (width + kChunkColumns - 1) / kChunkColumns;
  size_t chunks = static_cast<size_t>(height) * static_cast<size_t>(out.chunkColumns);
  if (chunks == 0) return;
  size_t bands = static_cast<size_t>((height + kCrossingRows - 1) / kCrossingRows);
  for (int m = 0; m < kMazeMeshKinds; ++m) {
    // A small mesh costs less drawn whole than its table would; the
    // crossing lists are left out of the reckoning (a few per chunk).
    int lanes = m == kWallMesh ? 2 : m == kWallTopMesh ? 1 : 0;
    bool crossed = m == kWallMesh || m == kWallTopMesh;
    size_t tableBytes = (chunks + 1) * sizeof(uint32_t) + chunks * lanes * sizeof(uint32_t) +
                        (crossed ? bands * out.chunkColumns * sizeof(uint32_t) : 0);
    size_t meshBytes = meshQuads[m] * 6 * kVertexBytes;
    if (meshQuads[m] < kWholeMeshQuads || tableBytes * kTableShare > meshBytes) continue;
    MeshChunkTable& t = out.mesh[m];
    t.chunkStart.resize(chunks + 1);
    t.lanes = lanes;
    t.fromLeft.assign(chunks * lanes, kNoQuad);
  }
}

MazeChunkRows::MazeChunkRows(MazeChunks& out, int firstRow, int endRow)
    : out(out), width(out.width) {
  for (int m = 0; m < kMazeMeshKinds; ++m) kept[m] = out.mesh[m].culled();
  size_t columns = static_cast<size_t>(width);
  for (int lane = 0; lane < 3; ++lane) {
    if (!kept[lane < 2 ? kWallMesh : kWallTopMesh]) continue;
    runEnd[lane].assign(columns, -1);
    runQuad[lane].assign(columns, kNoQuad);
    inherited[lane].assign(columns, 0);
  }
  if (kept[kWallTopMesh]) topFirst.assign(columns, 0);
  // The crossing rows of these rows: multiples of kCrossingRows in [firstRow, endRow).
  int bands = std::max(0, (endRow + kCrossingRows - 1) / kCrossingRows -
                              (firstRow + kCrossingRows - 1) / kCrossingRows);
  for (int m : {kWallMesh, kWallTopMesh})
    if (kept[m])
      crossFirst[crossedIndex(m)].reserve(static_cast<size_t>(bands) *
                                          static_cast<size_t>(out.chunkColumns));
}

void MazeChunkRows::inheritColumnRun(int side, int x, int lastRow) {
  if (!kept[kWallMesh]) return;
  runEnd[side][x] = lastRow;
  runQuad[side][x] = kNoQuad;
  inherited[side][x] = 1;
}

void MazeChunkRows::inheritTop(int x, int width, int lastRow) {
  if (!kept[kWallTopMesh]) return;
  for (int i = x; i < x + width; ++i) {
    runEnd[2][i] = lastRow;
    runQuad[2][i] = kNoQuad;
    inherited[2][i] = 1;
    topFirst[i] = x;
  }
}

void MazeChunkRows::noteCrossing(int mesh, int lane, int x) {
  int k = crossedIndex(mesh);
  if (inherited[lane][x]) pending[k].push_back({static_cast<uint32_t>(crossQuads[k].size()), lane, x});
  crossQuads[k].push_back(runQuad[lane][x]);
}

void MazeChunkRows::beginRow(int y) {
  if (y % kCrossingRows != 0) return;
  // A crossing row: list, chunk by chunk, the column runs and the tops that
  // started above it and reach it. Row 0 has none.
  for (int m : {kWallMesh, kWallTopMesh}) {
    if (!kept[m]) continue;
    int k = crossedIndex(m);
    for (int c = 0; c < out.chunkColumns; ++c) {
      crossFirst[k].push_back(static_cast<uint32_t>(crossQuads[k].size()));
      if (y == 0) continue;
      int first = c * kChunkColumns, end = std::min(width, first + kChunkColumns);
      for (int x = first; x < end; ++x) {
        if (m == kWallMesh) {
          for (int side = 0; side < 2; ++side)
            if (runEnd[side][x] >= y) noteCrossing(m, side, x);
        } else if (runEnd[2][x] >= y && (x == first || topFirst[x] == x)) {
          noteCrossing(m, 2, x);  // once per chunk: at its first column in the chunk
        }
      }
    }
  }
}

void MazeChunkRows::beginChunk(int y, int chunk, const uint32_t (&meshVertices)[kMazeMeshKinds]) {
  size_t i = static_cast<size_t>(y) * static_cast<size_t>(out.chunkColumns) + static_cast<size_t>(chunk);
  for (int m = 0; m < kMazeMeshKinds; ++m)
    if (kept[m]) out.mesh[m].chunkStart[i] = meshVertices[m];
}

void MazeChunkRows::rowRun(MazeMeshKind mesh, RowRunKind kind, int x, int y, int length,
                           uint32_t quad) {
  if (!kept[mesh]) return;
  MeshChunkTable& t = out.mesh[mesh];
  // Every chunk whose first cell the run covers, after the run's own chunk.
  int last = x + length - 1;
  for (int c = x / kChunkColumns + 1; c * kChunkColumns <= last; ++c)
    t.fromLeft[(static_cast<size_t>(y) * out.chunkColumns + c) * t.lanes + kind] = quad;
}

void MazeChunkRows::columnRun(int side, int x, int y, int length, uint32_t quad) {
  if (!kept[kWallMesh] || length <= 1) return;
  runEnd[side][x] = y + length - 1;
  runQuad[side][x] = quad;
  inherited[side][x] = 0;
}

void MazeChunkRows::top(int x, int y, int width, int rows, uint32_t quad) {
  if (!kept[kWallTopMesh]) return;
  rowRun(kWallTopMesh, kTopRun, x, y, width, quad);
  if (rows <= 1) return;
  for (int i = x; i < x + width; ++i) {
    runEnd[2][i] = y + rows - 1;
    runQuad[2][i] = quad;
    inherited[2][i] = 0;
    topFirst[i] = x;
  }
}

void finishMazeChunks(MazeChunks& out, MazeChunkRows* upper, MazeChunkRows* lower,
                      const uint32_t (&meshVertices)[kMazeMeshKinds]) {
  for (int m = 0; m < kMazeMeshKinds; ++m)
    if (out.mesh[m].culled()) out.mesh[m].chunkStart.back() = meshVertices[m];
  for (int m : {kWallMesh, kWallTopMesh}) {
    MeshChunkTable& t = out.mesh[m];
    if (!t.culled()) continue;
    int k = MazeChunkRows::crossedIndex(m);
    // The runs the lower rows inherited are the last ones the upper rows
    // started in their columns.
    if (lower)
      for (const MazeChunkRows::Pending& p : lower->pending[k])
        lower->crossQuads[k][p.index] = upper ? upper->runQuad[p.lane][p.x] : kNoQuad;
    size_t upperQuads = upper ? upper->crossQuads[k].size() : 0;
    size_t lowerQuads = lower ? lower->crossQuads[k].size() : 0;
    size_t lists = (upper ? upper->crossFirst[k].size() : 0) + (lower ? lower->crossFirst[k].size() : 0);
    t.crossFirst.clear();
    t.crossFirst.reserve(lists + 1);
    t.crossQuads.clear();
    t.crossQuads.reserve(upperQuads + lowerQuads);
    if (upper) {
      t.crossFirst.insert(t.crossFirst.end(), upper->crossFirst[k].begin(), upper->crossFirst[k].end());
      t.crossQuads.insert(t.crossQuads.end(), upper->crossQuads[k].begin(), upper->crossQuads[k].end());
    }
    if (lower) {
      for (uint32_t first : lower->crossFirst[k])
        t.crossFirst.push_back(first + static_cast<uint32_t>(upperQuads));
      t.crossQuads.insert(t.crossQuads.end(), lower->crossQuads[k].begin(), lower->crossQuads[k].end());
    }
    t.crossFirst.push_back(static_cast<uint32_t>(t.crossQuads.size()));
  }
}

// ---------------------------------------------------------------------------
// What a view can see.

void VisibleChunks::reserve(int height) {
  firstChunk.assign(static_cast<size_t>(std::max(height, 0)), 0);
  lastChunk.assign(static_cast<size_t>(std::max(height, 0)), -1);
}

namespace {

struct Point2 {
  double x, z;
};

double cross(const Point2& o, const Point2& a, const Point2& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Andrew's monotone chain: the convex hull of p[0..n) counter-clockwise into
// hull, returning its size (1 for a single point, 2 for a segment).
int convexHull(Point2* p, int n, Point2* hull) {
  std::sort(p, p + n, [](const Point2& a, const Point2& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
  });
  if (n <= 1) {
    if (n == 1) hull[0] = p[0];
    return n;
  }
  int k = 0;
  for (int i = 0; i < n; ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (int i = n - 2, lower = k + 1; i >= 0; --i) {
    while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  return std::max(k - 1, 1);
}

// A double to an int, clamped to [lo, hi] first so that huge values and
// infinities stay in range.
int clampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  return static_cast<int>(v);
}

void markEverything(const MazeChunks& maze, VisibleChunks& out) {
  out.kind = VisibleChunks::Kind::Everything;
  out.firstRow = 0;
  out.lastRow = maze.height - 1;
  out.firstColumn = 0;
  out.lastColumn = maze.chunkColumns - 1;
}

}  // namespace

void findVisibleChunks(const glm::mat4& clip, const MazeChunks& maze, VisibleChunks& out) {
  out.kind = VisibleChunks::Kind::Nothing;
  out.firstRow = 0;
  out.lastRow = -1;
  out.firstColumn = 0;
  out.lastColumn = -1;
  if (maze.width <= 0 || maze.height <= 0 || maze.chunkColumns <= 0) return;
  if (out.firstChunk.size() < static_cast<size_t>(maze.height)) {
    markEverything(maze, out);  // not sized for this maze: no room to answer in
    return;
  }

  // The volume's corners in the maze's space: the clip cube's corners taken
  // back through the matrix. With all of them at a positive w the volume is
  // their convex hull; with all at a negative w nothing can be seen; a
  // volume cut by the plane at infinity is unbounded.
  glm::dmat4 m(clip);
  double det = glm::determinant(m);
  if (!std::isfinite(det) || det == 0.0) {
    markEverything(maze, out);
    return;
  }
  glm::dmat4 inverse = glm::inverse(m);
  glm::dvec3 corner[8];
  int positive = 0, negative = 0;
  for (int i = 0; i < 8; ++i) {
    glm::dvec4 q = inverse * glm::dvec4(i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0,
                                        i & 4 ? 1.0 : -1.0, 1.0);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w))
      break;
    if (q.w > 0) ++positive;
    if (q.w < 0) ++negative;
    corner[i] = glm::dvec3(q) / q.w;
  }
  if (negative == 8) return;
  if (positive != 8) {
    markEverything(maze, out);
    return;
  }
  for (const glm::dvec3& c : corner)
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) {
      markEverything(maze, out);
      return;
    }

  // Room for the rounding of the vertex transform and of this arithmetic:
  // every cell's box is taken this much larger all round.
  const double cs = maze.cellSize, half = cs * 0.5, margin = cs * 0.05;
  const double bottom = -margin, top = static_cast<double>(maze.wallHeight) + margin;

  // The volume met with the slab the maze stands in, seen from above: the
  // hull of the corners inside the slab and of the points where the
  // volume's twelve edges cross the slab's faces.
  Point2 points[32], hull[66];
  int n = 0;
  for (const glm::dvec3& c : corner)
    if (c.y >= bottom && c.y <= top) points[n++] = {c.x, c.z};
  for (int i = 0; i < 8; ++i)
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (i & bit) continue;
      const glm::dvec3 &a = corner[i], &b = corner[i | bit];
      for (double level : {bottom, top}) {
        double da = a.y - level, db = b.y - level;
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
          double t = da / (da - db);
          points[n++] = {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
        }
      }
    }
  if (n == 0) return;
  double zMin = points[0].z, zMax = points[0].z;
  for (int i = 1; i < n; ++i) {
    zMin = std::min(zMin, points[i].z);
    zMax = std::max(zMax, points[i].z);
  }
  int hullSize = convexHull(points, n, hull);

  const int lastRow = maze.height - 1, lastCell = maze.width - 1;
  int rowFrom = clampToInt(std::ceil((zMin - margin - half) / cs), 0, lastRow);
  int rowTo = clampToInt(std::floor((zMax + margin + half) / cs), 0, lastRow);
  if (std::ceil((zMin - margin - half) / cs) > lastRow || std::floor((zMax + margin + half) / cs) < 0)
    return;

  int firstColumn = maze.chunkColumns, lastColumn = -1, firstRow = -1, lastVisibleRow = -1;
  for (int y = rowFrom; y <= rowTo; ++y) {
    // The hull's extent in x within the row's band of z: reached on its
    // edges, each cut to the band.
    double za = y * cs - half - margin, zb = y * cs + half + margin;
    double xMin = std::numeric_limits<double>::infinity(), xMax = -xMin;
    for (int i = 0; i < hullSize; ++i) {
      const Point2& a = hull[i];
      const Point2& b = hull[(i + 1) % hullSize];
      double t0, t1;
      if (a.z == b.z) {
        if (a.z < za || a.z > zb) continue;
        t0 = 0.0, t1 = 1.0;
      } else {
        t0 = (za - a.z) / (b.z - a.z);
        t1 = (zb - a.z) / (b.z - a.z);
        if (t0 > t1) std::swap(t0, t1);
        t0 = std::max(t0, 0.0);
        t1 = std::min(t1, 1.0);
        if (t0 > t1) continue;
      }
      double x0 = a.x + (b.x - a.x) * t0, x1 = a.x + (b.x - a.x) * t1;
      xMin = std::min({xMin, x0, x1});
      xMax = std::max({xMax, x0, x1});
    }
    out.firstChunk[y] = 1;
    out.lastChunk[y] = 0;
    if (!(xMin <= xMax)) continue;
    double from = std::ceil((xMin - margin - half) / cs), to = std::floor((xMax + margin + half) / cs);
    if (from > lastCell || to < 0) continue;
    int chunkFrom = clampToInt(from, 0, lastCell) / kChunkColumns;
    int chunkTo = clampToInt(to, 0, lastCell) / kChunkColumns;
    out.firstChunk[y] = chunkFrom;
    out.lastChunk[y] = chunkTo;
    firstColumn = std::min(firstColumn, chunkFrom);
    lastColumn = std::max(lastColumn, chunkTo);
    if (firstRow < 0) firstRow = y;
    lastVisibleRow = y;
  }
  if (firstRow < 0) return;
  out.kind = VisibleChunks::Kind::Window;
  out.firstRow = firstRow;
  out.lastRow = lastVisibleRow;
  out.firstColumn = firstColumn;
  out.lastColumn = lastColumn;
}

// ---------------------------------------------------------------------------
// Ranges of vertices for one view.

void MazeCulling::prepare() {
  view.reserve(chunks.height);
  drawnThrough.assign(static_cast<size_t>(std::max(chunks.chunkColumns, 0)), -1);
  // Room for the ranges of a view over at most kRowsDrawnInParts rows and as
  // many cells across: any view of a maze of up to 2048 x 2048 cells, and
  // from the ground (the far plane 500 units away) any view of any maze. A
  // view that needs more, from high above a maze of millions of rows or
  // columns, draws the mesh whole (select runs out of room); sized for the
  // whole of such a maze, these would take hundreds of megabytes.
  size_t height = static_cast<size_t>(std::clamp(chunks.height, 0, kRowsDrawnInParts));
  size_t columns =
      std::min(drawnThrough.size(), static_cast<size_t>(kRowsDrawnInParts / kChunkColumns));
  // Per row: the quads from the left (two at most) and the row's window.
  rows.resize(3 * height + 1);
  // Per chunk column coming into view: the chunks above it up to the
  // crossing row, for the tops with the one reaching each from the left,
  // and that row's list (two per column at most); and room for a column
  // that leaves the view and comes back.
  extras.resize(columns * (2 * kCrossingRows + 2 * kChunkColumns) + 2 * height + 64);
  outFirst.resize(rows.size() + extras.size());
  outCount.resize(rows.size() + extras.size());
  prepared = true;
  haveView = false;
}

void MazeCulling::setView(const glm::mat4& clip) {
  if (haveView && clip == lastClip) return;
  findVisibleChunks(clip, chunks, view);
  lastClip = clip;
  haveView = true;
}

bool MazeCulling::push(std::vector<Range>& list, size_t& n, uint32_t begin, uint32_t end) {
  if (begin >= end) return true;
  if (n == list.size()) return false;
  list[n++] = {begin, end};
  return true;
}

int MazeCulling::select(MazeMeshKind mesh, const int*& first, const int*& count) {
  const MeshChunkTable& t = chunks.mesh[mesh];
  if (!prepared || !haveView || !t.culled() || view.kind == VisibleChunks::Kind::Everything)
    return -1;
  first = outFirst.data();
  count = outCount.data();
  if (view.kind == VisibleChunks::Kind::Nothing) return 0;

  const size_t columns = static_cast<size_t>(chunks.chunkColumns);
  const bool crossing = !t.crossFirst.empty();
  // The tops reach down as well as along: a chunk column's rows above take
  // the tops that come into it from the left too.
  const bool tallRuns = crossing && mesh == kWallTopMesh && t.lanes > 0;
  if (crossing)
    for (int c = view.firstColumn; c <= view.lastColumn; ++c) drawnThrough[c] = -1;

  size_t nRows = 0, nExtras = 0;
  for (int y = view.firstRow; y <= view.lastRow; ++y) {
    int lo = view.firstChunk[y], hi = view.lastChunk[y];
    if (lo > hi) continue;
    size_t rowBase = static_cast<size_t>(y) * columns;
    // Runs along the row that start left of the window and reach into it.
    if (t.lanes > 0) {
      uint32_t q[2] = {kNoQuad, kNoQuad};
      for (int lane = 0; lane < t.lanes; ++lane) q[lane] = t.fromLeft[(rowBase + lo) * t.lanes + lane];
      if (q[0] > q[1]) std::swap(q[0], q[1]);
      for (uint32_t quad : q)
        if (quad != kNoQuad && !push(rows, nRows, quad, quad + 6)) return -1;
    }
    if (!push(rows, nRows, t.chunkStart[rowBase + lo], t.chunkStart[rowBase + hi + 1])) return -1;

    // Runs down a column that start above the window: a chunk column that
    // comes into view here draws the chunks above it back to the last row
    // it was drawn in, or to the crossing row above, with that row's list.
    if (!crossing) continue;
    int crossingRow = y - y % kCrossingRows;
    for (int c = lo; c <= hi; ++c) {
      int from = drawnThrough[c] + 1;
      drawnThrough[c] = y;
      if (from == y) continue;
      if (from < crossingRow) {
        from = crossingRow;
        size_t list = static_cast<size_t>(crossingRow / kCrossingRows) * columns + c;
        for (uint32_t i = t.crossFirst[list]; i < t.crossFirst[list + 1]; ++i)
          if (!push(extras, nExtras, t.crossQuads[i], t.crossQuads[i] + 6)) return -1;
      }
      for (int above = from; above < y; ++above) {
        size_t chunk = static_cast<size_t>(above) * columns + c;
        if (!push(extras, nExtras, t.chunkStart[chunk], t.chunkStart[chunk + 1])) return -1;
        // A top that starts left of the chunk in that row and reaches down.
        if (tallRuns) {
          uint32_t quad = t.fromLeft[chunk * t.lanes + kTopRun];
          if (quad != kNoQuad && !push(extras, nExtras, quad, quad + 6)) return -1;
        }
      }
    }
  }

  // The rows' ranges are in order; the extras are put in order and merged
  // in, overlapping and touching ranges joined.
  std::sort(extras.begin(), extras.begin() + static_cast<std::ptrdiff_t>(nExtras),
            [](const Range& a, const Range& b) { return a.begin < b.begin; });
  size_t i = 0, j = 0;
  int n = 0;
  while (i < nRows || j < nExtras) {
    const Range& r = (j == nExtras || (i < nRows && rows[i].begin <= extras[j].begin)) ? rows[i++]
                                                                                       : extras[j++];
    if (n > 0 && r.begin <= static_cast<uint32_t>(outFirst[n - 1] + outCount[n - 1])) {
      uint32_t end = std::max(r.end, static_cast<uint32_t>(outFirst[n - 1] + outCount[n - 1]));
      outCount[n - 1] = static_cast<int>(end) - outFirst[n - 1];
    } else {
      outFirst[n] = static_cast<int>(r.begin);
      outCount[n] = static_cast<int>(r.end - r.begin);
      ++n;
    }
  }
  return n;
}

size_t MazeCulling::bytes() const {
  return chunks.bytes() + vectorBytes(view.firstChunk) + vectorBytes(view.lastChunk) +
         vectorBytes(drawnThrough) + vectorBytes(rows) + vectorBytes(extras) +
         vectorBytes(outFirst) + vectorBytes(outCount);
}
