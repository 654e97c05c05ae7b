#include "world/BorderGround.h"

MeshArrays borderGround(int mazeWidth, int mazeHeight, float cellSize, float reach) {
  MeshArrays mesh;
  if (mazeWidth <= 0 || mazeHeight <= 0 || !(cellSize > 0.0f) || !(reach > 0.0f)) return mesh;
  // A hair under the floor, so where the strips meet the maze's own floor
  // neither flickers through the other.
  const float y = -0.01f;
  const float half = cellSize * 0.5f;
  const float x0 = -half, z0 = -half;
  const float x1 = static_cast<float>(mazeWidth - 1) * cellSize + half;
  const float z1 = static_cast<float>(mazeHeight - 1) * cellSize + half;
  auto quad = [&](float xa, float za, float xb, float zb) {
    // As the maze's floor is written (world/MazeScan.cpp): facing up.
    const glm::vec3 c1(xa, y, za), c2(xa, y, zb), c3(xb, y, zb), c4(xb, y, za);
    auto uv = [&](const glm::vec3& c) { return glm::vec2(c.x / cellSize, c.z / cellSize); };
    const glm::vec3 up(0, 1, 0);
    for (const glm::vec3& c : {c1, c2, c3, c1, c3, c4}) {
      mesh.positions.push_back(c);
      mesh.uvs.push_back(uv(c));
      mesh.normals.push_back(up);
    }
  };
  quad(x0 - reach, z0 - reach, x1 + reach, z0);  // beyond the top row, corners included
  quad(x0 - reach, z1, x1 + reach, z1 + reach);  // beyond the bottom row
  quad(x0 - reach, z0, x0, z1);                  // left
  quad(x1, z0, x1 + reach, z1);                  // right
  return mesh;
}
