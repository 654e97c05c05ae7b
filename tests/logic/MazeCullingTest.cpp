#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "world/MazeGenerator.h"
#include "app/Camera.h"
#include "world/MazeCulling.h"
#include "world/MazeScan.h"

// The selection of what to draw, against brute force: every quad of every
// mesh that meets the view volume must lie in the selected ranges.

namespace {

constexpr float kCell = 6.0f, kWallHeight = 8.0f;

struct Maze {
  std::string name;
  int width = 0, height = 0;
  MazeMeshes meshes;
};

// cell(x, y) gives one of '#' wall, '.' grass, 'B' blue, 'g' an empty cell.
Maze scan(const std::string& name, int width, int height, const std::function<char(int, int)>& cell) {
  std::vector<MazeCell> cells(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      MazeCell& c = cells[static_cast<size_t>(y) * width + x];
      switch (cell(x, y)) {
        case '#': c.red = 0, c.green = 0, c.blue = 0; break;
        case '.': c.red = 255, c.green = 255, c.blue = 255; break;
        case 'B': c.red = 0, c.green = 0, c.blue = 255; break;
        default: c.red = 0, c.green = 255, c.blue = 0; break;
      }
    }
  Maze m;
  m.name = name;
  m.width = width;
  m.height = height;
  m.meshes = scanMaze(cells, width, height, kWallHeight, kCell).meshes;
  return m;
}

Maze perfect(int size, unsigned seed) {
  MazeImage image = generatePerfectMaze(size, size, seed);
  return scan("perfect " + std::to_string(size), size, size,
              [&](int x, int y) { return image.isOpen(x, y) ? '.' : '#'; });
}

const MeshArrays& meshOf(const MazeMeshes& m, int kind) {
  const MeshArrays* all[kMazeMeshKinds] = {&m.wall, &m.grass, &m.red, &m.blue, &m.wallTop};
  return *all[kind];
}

// Whether the triangle meets the clip volume -w <= x, y, z <= w: clipped
// against its six planes in double precision, something must be left.
bool triangleVisible(const glm::dmat4& clip, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  glm::dvec4 poly[12], next[12];
  int n = 3;
  poly[0] = clip * glm::dvec4(glm::dvec3(a), 1.0);
  poly[1] = clip * glm::dvec4(glm::dvec3(b), 1.0);
  poly[2] = clip * glm::dvec4(glm::dvec3(c), 1.0);
  for (int plane = 0; plane < 6 && n > 0; ++plane) {
    int axis = plane / 2;
    double sign = plane % 2 ? -1.0 : 1.0;
    auto dist = [&](const glm::dvec4& p) { return p.w + sign * p[axis]; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const glm::dvec4 &p = poly[i], &q = poly[(i + 1) % n];
      double dp = dist(p), dq = dist(q);
      if (dp >= 0) next[m++] = p;
      if ((dp >= 0) != (dq >= 0)) next[m++] = p + (q - p) * (dp / (dp - dq));
    }
    n = m;
    std::copy(next, next + n, poly);
  }
  return n > 0;
}

struct Camera {
  glm::vec3 position;
  float yaw, pitch, fov;
};

// The game's own camera: the look direction from yaw and pitch, the up
// vector from the right vector a quarter turn (1.57) from the yaw.
glm::mat4 clipMatrix(const Camera& c) {
  glm::vec3 direction(std::sin(c.yaw) * std::cos(c.pitch), std::sin(c.pitch),
                      std::cos(c.yaw) * std::cos(c.pitch));
  glm::vec3 right(std::sin(c.yaw - 1.57f), 0.0f, std::cos(c.yaw - 1.57f));
  glm::vec3 up = glm::cross(right, direction);
  return perspectiveMatrix(c.fov) * glm::lookAt(c.position, c.position + direction, up);
}

// Checks one view against brute force; returns the share of vertices drawn.
double checkView(Maze& maze, MazeCulling& culling, const Camera& camera, const std::string& label) {
  glm::mat4 clip = clipMatrix(camera);
  glm::dmat4 exact(clip);
  culling.setView(clip);
  size_t drawn = 0, total = 0;
  for (int kind = 0; kind < kMazeMeshKinds; ++kind) {
    const MeshArrays& mesh = meshOf(maze.meshes, kind);
    const int *first = nullptr, *count = nullptr;
    int n = culling.select(static_cast<MazeMeshKind>(kind), first, count);
    total += mesh.positions.size();
    if (n < 0) {  // drawn whole
      EXPECT_FALSE(culling.chunks.mesh[kind].culled()) << label;
      drawn += mesh.positions.size();
      continue;
    }
    // In order, apart, whole quads, inside the mesh.
    for (int i = 0; i < n; ++i) {
      EXPECT_GT(count[i], 0) << label;
      EXPECT_EQ(first[i] % 6, 0) << label;
      EXPECT_EQ(count[i] % 6, 0) << label;
      if (i > 0) {
        EXPECT_GT(first[i], first[i - 1] + count[i - 1]) << label << " range " << i;
      }
      EXPECT_LE(static_cast<size_t>(first[i] + count[i]), mesh.positions.size()) << label;
      drawn += static_cast<size_t>(count[i]);
    }
    // Every quad that meets the volume is in a range.
    for (size_t q = 0; q + 6 <= mesh.positions.size(); q += 6) {
      const glm::vec3* v = &mesh.positions[q];
      if (!triangleVisible(exact, v[0], v[1], v[2]) && !triangleVisible(exact, v[3], v[4], v[5]))
        continue;
      const int* after = std::upper_bound(first, first + n, static_cast<int>(q));
      bool selected = after != first && static_cast<int>(q) < after[-1] + count[after - first - 1];
      if (!selected) {
        ADD_FAILURE() << label << ": mesh " << kind << " quad at vertex " << q << " ("
                      << v[0].x << ", " << v[0].y << ", " << v[0].z << ") meets the view but is left out";
        return 1.0;
      }
    }
  }
  return total ? static_cast<double>(drawn) / static_cast<double>(total) : 0.0;
}

void checkMaze(Maze maze, int randomCameras, unsigned seed, double expectedShareBelow) {
  SCOPED_TRACE(maze.name);
  MazeCulling culling;
  culling.chunks = maze.meshes.chunks;
  culling.prepare();
  ASSERT_TRUE(culling.chunks.mesh[kGrassMesh].culled() || culling.chunks.mesh[kWallMesh].culled())
      << "the maze is too small for the test";
  const float w = maze.width * kCell, h = maze.height * kCell;
  const float quarter = 1.57f, down = -1.57f;

  // Views that show the traps: long runs seen far from where they start,
  // the zoom limits, far above, below, and outside the maze.
  std::vector<Camera> cameras = {
      {{6, 2, 6}, 0.0f, 0.0f, 45.0f},                       // start-like, looking down +z
      {{6, 2, h - 12}, 3.14159f, 0.0f, 45.0f},               // back up toward row 0
      {{w - 12, 2, h - 12}, -2.356f, 0.0f, 45.0f},           // diagonal across
      {{w - 12, 2, 6}, -quarter, 0.0f, 45.0f},               // along row 1 toward x = 0
      {{w / 2, 2, h / 2}, 0.5f, 0.2f, 1.0f},                 // narrowest zoom
      {{w / 2, 2, h / 2}, 0.5f, -0.3f, 179.0f},              // widest zoom
      {{w / 2, 300, h / 2}, 0.0f, down, 45.0f},              // far above, looking down
      {{w / 2, 300, h / 2}, 1.0f, 0.0f, 45.0f},              // far above, at the horizon
      {{w / 2, 300, h / 2}, 1.0f, -0.6f, 179.0f},            // far above, widest
      {{w / 2, 4, h / 2}, 2.0f, -1.2f, 90.0f},               // standing, looking at the floor
      {{-40, 20, -40}, 0.785f, -0.1f, 45.0f},                // outside the corner, looking in
      {{w / 2, -5, h / 2}, 0.3f, 0.8f, 60.0f},               // under the floor, looking up
      {{w / 2, 600, h / 2}, 0.0f, down, 45.0f},              // beyond the far plane
      {{w + 200, 4, h / 2}, quarter, 0.0f, 45.0f},           // outside, looking away
  };
  MazeRng rng(seed);
  auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng.unit()); };
  for (int i = 0; i < randomCameras; ++i) {
    Camera c;
    c.position = {uniform(-60, w + 60), 0, uniform(-60, h + 60)};
    switch (rng.below(4)) {
      case 0: c.position.y = uniform(0.5f, 9.0f); break;
      case 1: c.position.y = uniform(9.0f, 60.0f); break;
      case 2: c.position.y = uniform(60.0f, 520.0f); break;
      default: c.position.y = uniform(-30.0f, 0.5f); break;
    }
    c.yaw = uniform(-6.3f, 6.3f);
    c.pitch = uniform(-quarter, quarter);
    switch (rng.below(5)) {
      case 0: c.fov = 1.0f; break;
      case 1: c.fov = 179.0f; break;
      case 2: c.fov = 45.0f; break;
      default: c.fov = uniform(1.0f, 179.0f); break;
    }
    cameras.push_back(c);
  }
  double startShare = -1.0;
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Camera& c = cameras[i];
    std::string label = "camera " + std::to_string(i) + " at (" + std::to_string(c.position.x) + ", " +
                        std::to_string(c.position.y) + ", " + std::to_string(c.position.z) +
                        ") yaw " + std::to_string(c.yaw) + " pitch " + std::to_string(c.pitch) +
                        " fov " + std::to_string(c.fov);
    double share = checkView(maze, culling, c, label);
    if (i == 0) startShare = share;
    if (testing::Test::HasFailure()) return;
  }
  // The selection does cull: the start-like view draws little of a large maze.
  EXPECT_LT(startShare, expectedShareBelow);
}

}  // namespace

// Large enough that the tops, rectangles now, are still many enough to be culled.
TEST(MazeCulling, PerfectMazeAgainstBruteForce) { checkMaze(perfect(201, 3), 150, 1, 0.25); }

TEST(MazeCulling, LongRunsAgainstBruteForce) {
  // Stripes: every wall face a run across the whole maze, down and along.
  checkMaze(scan("rows", 131, 140, [](int, int y) { return y % 3 == 0 ? '#' : '.'; }), 80, 2, 0.6);
  checkMaze(scan("columns", 140, 131, [](int x, int) { return x % 3 == 0 ? '#' : '.'; }), 80, 3, 0.6);
  // A comb: long walls broken on one side only, so their runs along the
  // row are many and short while the tops are long.
  checkMaze(scan("comb", 141, 121, [](int x, int y) {
              if (y % 4 == 0) return '#';
              return (y % 4 == 1 && x % 2 == 0) ? '#' : (x % 7 == 3 ? 'B' : '.');
            }),
            80, 4, 0.6);
}

TEST(MazeCulling, TallTopsAgainstBruteForce) {
  // Wall tops are rectangles reaching down: bars one cell wide down every
  // other column, broken at places that differ from column to column, and
  // on the right wide blocks whose tops cover several chunks and many rows.
  Maze maze = scan("bars and blocks", 400, 300, [](int x, int y) {
    if (x < 200) return (x % 2 == 0 && (y + 7 * x) % (3 + x % 9) != 0) ? '#' : '.';
    int bx = x - 200;
    return ((bx / 37 + y / 23) % 2 == 0 && bx % 37 < 33) ? '#' : '.';
  });
  ASSERT_TRUE(maze.meshes.chunks.mesh[kWallTopMesh].culled());
  size_t tall = 0;
  const MeshArrays& tops = maze.meshes.wallTop;
  for (size_t q = 0; q < tops.positions.size(); q += 6) tall += tops.positions[q + 1].z - tops.positions[q].z > kCell;
  ASSERT_GT(tall * 2, tops.positions.size() / 6) << "most tops reach over several rows";
  ASSERT_FALSE(maze.meshes.chunks.mesh[kWallTopMesh].crossQuads.empty());
  checkMaze(std::move(maze), 150, 6, 0.6);
}

TEST(MazeCulling, RandomCellsAgainstBruteForce) {
  // Every kind of cell at random, in a width that is no multiple of a chunk.
  MazeRng cells(77);
  std::vector<char> kinds(203 * 97);
  for (char& k : kinds) {
    uint32_t r = cells.below(10);
    k = r < 5 ? '#' : r < 8 ? '.' : r < 9 ? 'B' : 'g';
  }
  checkMaze(scan("random", 203, 97, [&](int x, int y) { return kinds[static_cast<size_t>(y) * 203 + x]; }),
            120, 5, 0.6);
}

TEST(MazeCulling, TablesAreSmallAndSmallMeshesAreDrawnWhole) {
  Maze maze = perfect(301, 9);
  const MazeChunks& t = maze.meshes.chunks;
  EXPECT_EQ(t.chunkColumns, (301 + kChunkColumns - 1) / kChunkColumns);
  size_t vertexBytes = 0;
  for (int kind = 0; kind < kMazeMeshKinds; ++kind) vertexBytes += meshOf(maze.meshes, kind).positions.size() * 32;
  EXPECT_LT(t.bytes() * 40, vertexBytes) << t.bytes() << " bytes of tables for " << vertexBytes;
  // One red quad: no table, drawn whole.
  EXPECT_FALSE(t.mesh[kRedMesh].culled());
  EXPECT_TRUE(t.mesh[kWallMesh].culled());
  EXPECT_TRUE(t.mesh[kGrassMesh].culled());
  EXPECT_TRUE(t.mesh[kWallTopMesh].culled());
  // Every chunk's first vertex, in order, ending at the mesh's size.
  for (int kind : {kWallMesh, kGrassMesh, kWallTopMesh}) {
    const std::vector<uint32_t>& s = t.mesh[kind].chunkStart;
    ASSERT_EQ(s.size(), static_cast<size_t>(301 * t.chunkColumns + 1));
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end()));
    EXPECT_EQ(s.back(), meshOf(maze.meshes, kind).positions.size());
    EXPECT_EQ(s.front(), 0u);
  }
  // An empty and a tiny maze have no tables and select nothing to cull.
  for (Maze m : {scan("empty", 0, 0, [](int, int) { return '.'; }),
                 scan("tiny", 9, 9, [](int, int) { return '.'; })}) {
    MazeCulling culling;
    culling.chunks = m.meshes.chunks;
    culling.prepare();
    culling.setView(clipMatrix({{6, 2, 6}, 0, 0, 45}));
    const int *first, *count;
    for (int kind = 0; kind < kMazeMeshKinds; ++kind)
      EXPECT_EQ(culling.select(static_cast<MazeMeshKind>(kind), first, count), -1) << m.name;
  }
}

TEST(MazeCulling, MatricesThatAreNoBoundedVolumeDrawEverything) {
  Maze maze = perfect(151, 4);
  MazeCulling culling;
  culling.chunks = maze.meshes.chunks;
  culling.prepare();
  const int *first, *count;
  // Singular; and a lens whose far plane lies behind the eye (w changes
  // sign inside the clip cube).
  glm::mat4 far = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, -500.0f);
  for (const glm::mat4& m : {glm::mat4(0.0f), far * glm::lookAt(glm::vec3(6, 2, 6), glm::vec3(6, 2, 7),
                                                                glm::vec3(0, 1, 0))}) {
    culling.setView(m);
    EXPECT_EQ(culling.visible().kind, VisibleChunks::Kind::Everything);
    EXPECT_EQ(culling.select(kGrassMesh, first, count), -1);
  }
  // A parallel projection of a small box around one cell: a few chunks.
  glm::mat4 box = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f) *
                  glm::lookAt(glm::vec3(300, 4, 300), glm::vec3(300, 4, 301), glm::vec3(0, 1, 0));
  culling.setView(box);
  EXPECT_EQ(culling.visible().kind, VisibleChunks::Kind::Window);
  EXPECT_EQ(culling.visible().firstRow, 50);
  EXPECT_EQ(culling.visible().lastRow, 50);
  // Nothing at all: a negated matrix puts every point at w < 0.
  culling.setView(-clipMatrix({{6, 2, 6}, 0, 0, 45}));
  EXPECT_EQ(culling.visible().kind, VisibleChunks::Kind::Nothing);
  EXPECT_EQ(culling.select(kWallMesh, first, count), 0);
}
