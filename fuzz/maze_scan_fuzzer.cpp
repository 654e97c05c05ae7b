// Any maze image the scan can be given: the first two bytes pick the size
// (1 to 48 each way), every further byte one cell's colour from a palette
// of the colours that matter and their near misses.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzMaze.h"
#include "world/MazeScan.h"

namespace {
void checkMesh(const MeshArrays& m, float lo, float hiX, float hiZ, float wallHeight) {
  check(m.positions.size() == m.uvs.size() && m.positions.size() == m.normals.size());
  // Quads come as two triangles of three vertices, so any other count means a torn quad; the floor
  // count further down divides by 6 and relies on this.
  check(m.positions.size() % 6 == 0);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3& p = m.positions[i];
    check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    check(p.x >= lo && p.x <= hiX && p.z >= lo && p.z <= hiZ && p.y >= 0 && p.y <= wallHeight);
    check(std::fabs(glm::length(m.normals[i]) - 1.0f) < 1e-6f);
  }
}
template <typename T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // memcmp is stricter than ==, telling -0.0 from 0.0. The empty test comes first because data()
  // of an empty vector may be null, which memcmp must not be given.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameMesh(const MeshArrays& a, const MeshArrays& b) {
  return sameBytes(a.positions, b.positions) && sameBytes(a.uvs, b.uvs) && sameBytes(a.normals, b.normals);
}
}  // namespace

// Scans one maze twice, first checking the result against itself and then against the threaded
// scan. The bytes 1, 0, 2, 0 make a maze 2 wide and 1 high, a red cell beside a black one; inputs
// under two bytes are passed over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMaze maze;
  if (!fuzzMaze(data, size, maze)) return 0;
  const int width = maze.width, height = maze.height;
  std::vector<MazeCell>& cells = maze.cells;
  const float cellSize = 6.0f, wallHeight = 8.0f;
  ScannedMaze one = scanMaze(cells, width, height, wallHeight, cellSize);
  const glm::vec3& start = one.start;
  const CollisionGrid& grid = one.grid;
  const MazeMeshes& meshes = one.meshes;

  check(grid.size() == static_cast<size_t>(width));
  for (const auto& column : grid) check(column.size() == static_cast<size_t>(height));
  // The box reaches half a cell past the outermost cell centres, which lie at multiples of the
  // cell size: a width of 48 gives -3 to 47.5 * 6 = 285.
  float lo = -cellSize * 0.5f, hiX = (width - 0.5f) * cellSize, hiZ = (height - 0.5f) * cellSize;
  for (const MeshArrays* m : {&meshes.wall, &meshes.grass, &meshes.red, &meshes.blue})
    checkMesh(*m, lo, hiX, hiZ, wallHeight);
  check(meshes.hasWall == !meshes.wall.positions.empty());
  check(meshes.hasRed == !meshes.red.positions.empty());
  // Checked one way only: without red quads the start must be the origin, but with them it may be
  // there too.
  check(meshes.hasRed || start == glm::vec3(0.0f));
  // every floor quad has its grid entry
  size_t floors = (meshes.grass.positions.size() + meshes.red.positions.size() +
                   meshes.blue.positions.size()) / 6;
  // The entries are summed as numbers, so an open cell must hold exactly 1: 18 floor vertices make
  // 3 quads and need a sum of 3.
  size_t open = 0;
  for (const auto& column : grid)
    for (uint8_t cell : column) open += cell;
  check(open == floors);

  // The scan with its rows split over two threads writes the same, byte for byte.
  ScannedMaze split = scanMaze(cells, width, height, wallHeight, cellSize, ScanOptions{ScanThreads::Two, nullptr});
  const MazeMeshes& two = split.meshes;
  check(split.grid == grid && split.start == start);
  check(sameMesh(two.wall, meshes.wall) && sameMesh(two.grass, meshes.grass) &&
        sameMesh(two.red, meshes.red) && sameMesh(two.blue, meshes.blue) &&
        sameMesh(two.wallTop, meshes.wallTop) && sameMesh(two.outside, meshes.outside));
  for (int m = 0; m < kMazeMeshKinds; ++m) {
    const MeshChunkTable &a = meshes.chunks.mesh[m], &b = two.chunks.mesh[m];
    check(sameBytes(a.chunkStart, b.chunkStart) && sameBytes(a.fromLeft, b.fromLeft) &&
          sameBytes(a.crossFirst, b.crossFirst) && sameBytes(a.crossQuads, b.crossQuads));
  }
  return 0;
}
