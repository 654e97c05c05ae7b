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

MazeChunkBuilder::MazeChunkBuilder(MazeChunks& out, int width, int height, float cellSize,
                                   float wallHeight, const size_t (&meshQuads)[kMazeMeshKinds])
    : out(out), width(std::max(width, 0)), height(std::max(height, 0)) {
  out = MazeChunks();
  out.width = this->width;
  out.height = this->height;
  out.cellSize = cellSize;
  out.wallHeight = wallHeight;
  out.chunkColumns = (this->width + kChunkColumns - 1) / kChunkColumns;
  size_t chunks = static_cast<size_t>(this->height) * static_cast<size_t>(out.chunkColumns);
  if (chunks == 0) return;
  size_t bands = static_cast<size_t>((this->height + kCrossingRows - 1) / kCrossingRows);
  for (int m = 0; m < kMazeMeshKinds; ++m) {
    // A small mesh costs less drawn whole than its table would; the
    // crossing lists are left out of the reckoning (a few per chunk).
    int lanes = m == kWallMesh ? 2 : m == kWallTopMesh ? 1 : 0;
    size_t tableBytes = (chunks + 1) * sizeof(uint32_t) + chunks * lanes * sizeof(uint32_t) +
                        (m == kWallMesh ? bands * out.chunkColumns * sizeof(uint32_t) : 0);
    size_t meshBytes = meshQuads[m] * 6 * kVertexBytes;
    kept[m] = meshQuads[m] >= kWholeMeshQuads && tableBytes * kTableShare <= meshBytes;
    if (!kept[m]) continue;
    MeshChunkTable& t = out.mesh[m];
    t.chunkStart.reserve(chunks + 1);
    t.lanes = lanes;
    t.fromLeft.assign(chunks * lanes, kNoQuad);
    if (m == kWallMesh) t.crossFirst.reserve(bands * static_cast<size_t>(out.chunkColumns) + 1);
  }
  if (kept[kWallMesh])
    for (int side = 0; side < 2; ++side) {
      runEnd[side].assign(static_cast<size_t>(this->width), -1);
      runQuad[side].assign(static_cast<size_t>(this->width), kNoQuad);
    }
}

void MazeChunkBuilder::beginRow(int y) {
  if (!kept[kWallMesh] || y % kCrossingRows != 0) return;
  // A crossing row: list, chunk by chunk, the column runs that started
  // above it and reach it. Row 0 has none.
  MeshChunkTable& wall = out.mesh[kWallMesh];
  for (int c = 0; c < out.chunkColumns; ++c) {
    wall.crossFirst.push_back(static_cast<uint32_t>(wall.crossQuads.size()));
    if (y == 0) continue;
    int end = std::min(width, (c + 1) * kChunkColumns);
    for (int x = c * kChunkColumns; x < end; ++x)
      for (int side = 0; side < 2; ++side)
        if (runEnd[side][x] >= y) wall.crossQuads.push_back(runQuad[side][x]);
  }
}

void MazeChunkBuilder::beginChunk(const uint32_t (&meshVertices)[kMazeMeshKinds]) {
  for (int m = 0; m < kMazeMeshKinds; ++m)
    if (kept[m]) out.mesh[m].chunkStart.push_back(meshVertices[m]);
}

void MazeChunkBuilder::rowRun(MazeMeshKind mesh, RowRunKind kind, int x, int y, int length,
                              uint32_t quad) {
  if (!kept[mesh]) return;
  MeshChunkTable& t = out.mesh[mesh];
  // Every chunk whose first cell the run covers, after the run's own chunk.
  int last = x + length - 1;
  for (int c = x / kChunkColumns + 1; c * kChunkColumns <= last; ++c)
    t.fromLeft[(static_cast<size_t>(y) * out.chunkColumns + c) * t.lanes + kind] = quad;
}

void MazeChunkBuilder::columnRun(int side, int x, int y, int length, uint32_t quad) {
  if (!kept[kWallMesh] || length <= 1) return;
  runEnd[side][x] = y + length - 1;
  runQuad[side][x] = quad;
}

void MazeChunkBuilder::finish(const uint32_t (&meshVertices)[kMazeMeshKinds]) {
  for (int m = 0; m < kMazeMeshKinds; ++m)
    if (kept[m]) out.mesh[m].chunkStart.push_back(meshVertices[m]);
  if (kept[kWallMesh]) {
    MeshChunkTable& wall = out.mesh[kWallMesh];
    wall.crossFirst.push_back(static_cast<uint32_t>(wall.crossQuads.size()));
    wall.crossQuads.shrink_to_fit();
  }
  for (int side = 0; side < 2; ++side) {
    freeVector(runEnd[side]);
    freeVector(runQuad[side]);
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
  size_t height = static_cast<size_t>(std::max(chunks.height, 0));
  size_t columns = drawnThrough.size();
  // Per row: the quads from the left (two at most) and the row's window.
  rows.resize(3 * height + 1);
  // Per chunk column coming into view: the chunks above it up to the
  // crossing row and that row's list (two per column at most); and room
  // for a column that leaves the view and comes back.
  extras.resize(columns * (kCrossingRows + 2 * kChunkColumns) + height + 64);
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
