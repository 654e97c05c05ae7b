// Any maze image the scan can be given: the first two bytes pick the size
// (1 to 48 each way), every further byte one cell's colour from a palette
// of the colours that matter and their near misses.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "FuzzMaze.h"
#include "world/MazeScan.h"

namespace {
void checkMesh(const MeshArrays& m, float lo, float hiX, float hiZ, float wallHeight) {
  check(m.positions.size() == m.uvs.size() && m.positions.size() == m.normals.size());
  check(m.positions.size() % 6 == 0);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const glm::vec3& p = m.positions[i];
    check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    check(p.x >= lo && p.x <= hiX && p.z >= lo && p.z <= hiZ && p.y >= 0 && p.y <= wallHeight);
    check(std::fabs(glm::length(m.normals[i]) - 1.0f) < 1e-6f);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzMaze maze;
  if (!fuzzMaze(data, size, maze)) return 0;
  const int width = maze.width, height = maze.height;
  std::vector<MazeCell>& cells = maze.cells;
  const float cellSize = 6.0f, wallHeight = 8.0f;
  glm::vec3 start(-1.0f);
  std::vector<std::vector<uint8_t>> grid;
  MazeMeshes meshes;
  scanMaze(cells, width, height, wallHeight, cellSize, start, grid, meshes);

  check(grid.size() == static_cast<size_t>(width));
  for (const auto& column : grid) check(column.size() == static_cast<size_t>(height));
  float lo = -cellSize * 0.5f, hiX = (width - 0.5f) * cellSize, hiZ = (height - 0.5f) * cellSize;
  for (const MeshArrays* m : {&meshes.wall, &meshes.grass, &meshes.red, &meshes.blue})
    checkMesh(*m, lo, hiX, hiZ, wallHeight);
  check(meshes.hasWall == !meshes.wall.positions.empty());
  check(meshes.hasRed == !meshes.red.positions.empty());
  check(meshes.hasRed || start == glm::vec3(-1.0f));
  // every floor quad has its grid entry
  size_t floors = (meshes.grass.positions.size() + meshes.red.positions.size() +
                   meshes.blue.positions.size()) / 6;
  size_t open = 0;
  for (const auto& column : grid)
    for (uint8_t cell : column) open += cell;
  check(open == floors);
  return 0;
}
