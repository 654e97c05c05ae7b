#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Threads.h"
#include "world/MazeGenerator.h"
#include "world/MazeScan.h"

// The scan on two threads (the rows split in halves, each counted and
// written on its own thread) against the scan on one: every array, every
// culling table, the grid and the start, byte for byte.

namespace {

using Scanned = ScannedMaze;

struct Cells {
  std::string name;
  int width = 0, height = 0;
  std::vector<MazeCell> cells;
};

// cell(x, y) gives one of '#' wall, '.' grass, 'R' start, 'B' blue, 'g' an empty cell.
Cells cellsOf(const std::string& name, int width, int height, const std::function<char(int, int)>& cell) {
  Cells c{name, width, height, std::vector<MazeCell>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      MazeCell& m = c.cells[static_cast<size_t>(y) * width + x];
      switch (cell(x, y)) {
        case '#': m = {0, 0, 0, 255}; break;
        case '.': m = {255, 255, 255, 255}; break;
        case 'R': m = {255, 0, 0, 255}; break;
        case 'B': m = {0, 0, 255, 255}; break;
        default: m = {0, 255, 0, 255}; break;
      }
    }
  return c;
}

Scanned scan(const Cells& c, ScanThreads threads) {
  return scanMaze(c.cells, c.width, c.height, 8.0f, 6.0f, ScanOptions{threads, nullptr});
}

template <typename T>
void expectSameBytes(const std::vector<T>& a, const std::vector<T>& b, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  if (a.empty()) return;
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(T)), 0) << what;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0) {
      ADD_FAILURE() << what << ": first difference at " << i;
      return;
    }
}

void expectSameScan(const Scanned& one, const Scanned& two) {
  const char* names[] = {"wall", "grass", "red", "blue", "wallTop", "outside"};
  const MeshArrays* a[] = {&one.meshes.wall, &one.meshes.grass, &one.meshes.red,
                           &one.meshes.blue, &one.meshes.wallTop, &one.meshes.outside};
  const MeshArrays* b[] = {&two.meshes.wall, &two.meshes.grass, &two.meshes.red,
                           &two.meshes.blue, &two.meshes.wallTop, &two.meshes.outside};
  for (int i = 0; i < 6; ++i) {
    std::string mesh = names[i];
    expectSameBytes(a[i]->positions, b[i]->positions, mesh + " positions");
    expectSameBytes(a[i]->uvs, b[i]->uvs, mesh + " uvs");
    expectSameBytes(a[i]->normals, b[i]->normals, mesh + " normals");
  }
  EXPECT_EQ(one.meshes.hasWall, two.meshes.hasWall);
  EXPECT_EQ(one.meshes.hasRed, two.meshes.hasRed);
  EXPECT_EQ(one.meshes.hasBlue, two.meshes.hasBlue);
  EXPECT_EQ(one.meshes.hasWallTop, two.meshes.hasWallTop);
  EXPECT_EQ(one.meshes.hasOutside, two.meshes.hasOutside);
  EXPECT_EQ(one.grid, two.grid);
  EXPECT_EQ(one.start, two.start);

  const MazeChunks &p = one.meshes.chunks, &q = two.meshes.chunks;
  EXPECT_EQ(p.width, q.width);
  EXPECT_EQ(p.height, q.height);
  EXPECT_EQ(p.chunkColumns, q.chunkColumns);
  EXPECT_EQ(p.cellSize, q.cellSize);
  EXPECT_EQ(p.wallHeight, q.wallHeight);
  for (int m = 0; m < kMazeMeshKinds; ++m) {
    std::string mesh = "table of " + std::string(names[m]);
    EXPECT_EQ(p.mesh[m].lanes, q.mesh[m].lanes) << mesh;
    expectSameBytes(p.mesh[m].chunkStart, q.mesh[m].chunkStart, mesh + " chunkStart");
    expectSameBytes(p.mesh[m].fromLeft, q.mesh[m].fromLeft, mesh + " fromLeft");
    expectSameBytes(p.mesh[m].crossFirst, q.mesh[m].crossFirst, mesh + " crossFirst");
    expectSameBytes(p.mesh[m].crossQuads, q.mesh[m].crossQuads, mesh + " crossQuads");
  }
}

Cells perfect(int width, int height, uint64_t seed) {
  MazeImage image = generatePerfectMaze(width, height, seed);
  return cellsOf("perfect " + std::to_string(width) + " x " + std::to_string(height), width, height,
                 [&](int x, int y) { return (x == 1 && y == 1) ? 'R' : image.isOpen(x, y) ? '.' : '#'; });
}

}  // namespace

TEST(MazeScanThreads, TwoThreadsWriteWhatOneWrites) {
  MazeRng rng(5);
  std::vector<char> noise(300 * 300);
  for (char& k : noise) {
    uint32_t r = rng.below(20);
    k = r < 9 ? '#' : r < 15 ? '.' : r < 17 ? 'B' : r < 18 ? 'R' : 'g';
  }
  auto noiseAt = [&](int x, int y) { return noise[static_cast<size_t>(y) * 300 + x]; };
  std::vector<Cells> mazes = {
      perfect(301, 301, 3),
      perfect(257, 263, 8),  // odd, and no multiple of a chunk
      // Every kind of cell at random, red ones in both halves: the start is
      // the last of them.
      cellsOf("random", 203, 97, noiseAt),
      // Walls down the columns with gaps at random: runs of side faces and
      // tall tops of every length, many crossing the middle row.
      cellsOf("broken columns", 150, 161,
              [&](int x, int y) { return x % 3 == 0 && noiseAt(x, y) != 'g' ? '#' : '.'; }),
      // Whole columns: every side face and every top a run through the
      // whole maze; and wide blocks, tops over several chunks reaching down.
      cellsOf("columns", 140, 131, [](int x, int) { return x % 3 == 0 ? '#' : '.'; }),
      cellsOf("blocks", 230, 190,
              [&](int x, int y) {
                if ((x / 40 + y / 50) % 2 == 0 && x % 40 < 37) return '#';
                return noiseAt(x, y) == '#' ? '#' : '.';
              }),
      cellsOf("one column", 1, 5000, [&](int, int y) { return noiseAt(y % 300, y / 300); }),
      cellsOf("one row", 5000, 1, [&](int x, int) { return noiseAt(x % 300, x / 300); }),
      cellsOf("two rows", 77, 2, noiseAt),
      cellsOf("three rows", 64, 3, noiseAt),
      cellsOf("one cell", 1, 1, [](int, int) { return '#'; }),
      cellsOf("empty", 0, 0, noiseAt),
      cellsOf("no columns", 0, 9, noiseAt),
  };
  for (const Cells& c : mazes) {
    SCOPED_TRACE(c.name);
    Scanned one = scan(c, ScanThreads::One);
    Scanned two = scan(c, ScanThreads::Two);
    expectSameScan(one, two);
    // With no second thread to be had, the halves are scanned one after
    // the other: the same again.
    threadsRefusedForTesting() = true;
    Scanned refused = scan(c, ScanThreads::Two);
    threadsRefusedForTesting() = false;
    expectSameScan(one, refused);
  }
  // The first mazes are large enough for the tables the halves build.
  Scanned large = scan(mazes[0], ScanThreads::One);
  EXPECT_FALSE(large.meshes.chunks.mesh[kWallMesh].crossQuads.empty());
  EXPECT_FALSE(large.meshes.chunks.mesh[kWallTopMesh].crossQuads.empty());
}

TEST(MazeScanThreads, LargeMazesScanOnTwoThreadsAlike) {
  // At kThreadedScanCells and above the scan splits on its own.
  Cells c = perfect(257, 257, 12);
  ASSERT_GE(static_cast<int64_t>(c.width) * c.height, kThreadedScanCells);
  expectSameScan(scan(c, ScanThreads::One), scan(c, ScanThreads::Auto));
}
