#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MazeRows.h"
#include "world/MazeGenerator.h"
#include "world/MazeScan.h"

namespace {

// Builds a maze from rows of letters: # wall, . grass, R start, B blue,
// g green (an empty cell), n a near-white (255, 255, 254) cell.
using Built = ScannedMaze;

Built build(const std::vector<std::string>& rows, float wallHeight = 8.0f, float cellSize = 6.0f) {
  MazeRows m = mazeFromRows(rows);
  int width = m.width, height = m.height;
  std::vector<MazeCell>& cells = m.cells;
  return scanMaze(cells, width, height, wallHeight, cellSize);
}

struct Vertex {
  glm::vec3 p;
  glm::vec2 t;
  glm::vec3 n;
};

void expectVertices(const MeshArrays& m, size_t first, const std::vector<Vertex>& expected) {
  ASSERT_GE(m.positions.size(), first + expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m.positions[first + i], expected[i].p) << "vertex " << first + i;
    EXPECT_EQ(m.uvs[first + i], expected[i].t) << "vertex " << first + i;
    EXPECT_EQ(m.normals[first + i], expected[i].n) << "vertex " << first + i;
  }
}

size_t quads(const MeshArrays& m) { return m.positions.size() / 6; }

}  // namespace

TEST(MazeScan, FourByThreeExampleVertexByVertex) {
  Built b = build({"####", "#..#", "####"});
  ASSERT_EQ(b.grid.size(), 4u);
  for (int x = 0; x < 4; ++x) {
    ASSERT_EQ(b.grid[x].size(), 3u);
    for (int y = 0; y < 3; ++y) EXPECT_EQ(b.grid[x][y], (y == 1 && (x == 1 || x == 2)) ? 1 : 0);
  }
  EXPECT_EQ(b.start, glm::vec3(0.0f));  // no red pixel: the origin

  const MeshArrays& w = b.meshes.wall;
  ASSERT_EQ(w.positions.size(), 24u);
  ASSERT_EQ(w.uvs.size(), 24u);
  ASSERT_EQ(w.normals.size(), 24u);
  glm::vec3 south(0, 0, 1), east(1, 0, 0), west(-1, 0, 0), north(0, 0, -1);
  expectVertices(w, 0, {{{3, 8, 3}, {0, 1}, south}, {{3, 0, 3}, {0, 0}, south},
                        {{15, 0, 3}, {2, 0}, south}, {{3, 8, 3}, {0, 1}, south},
                        {{15, 0, 3}, {2, 0}, south}, {{15, 8, 3}, {2, 1}, south}});
  expectVertices(w, 6, {{{3, 0, 3}, {0, 0}, east}, {{3, 8, 3}, {0, 1}, east},
                        {{3, 0, 9}, {1, 0}, east}, {{3, 0, 9}, {1, 0}, east},
                        {{3, 8, 3}, {0, 1}, east}, {{3, 8, 9}, {1, 1}, east}});
  expectVertices(w, 12, {{{15, 8, 3}, {0, 1}, west}, {{15, 0, 3}, {0, 0}, west},
                         {{15, 0, 9}, {1, 0}, west}, {{15, 8, 3}, {0, 1}, west},
                         {{15, 0, 9}, {1, 0}, west}, {{15, 8, 9}, {1, 1}, west}});
  expectVertices(w, 18, {{{3, 0, 9}, {0, 0}, north}, {{3, 8, 9}, {0, 1}, north},
                         {{15, 0, 9}, {2, 0}, north}, {{15, 0, 9}, {2, 0}, north},
                         {{3, 8, 9}, {0, 1}, north}, {{15, 8, 9}, {2, 1}, north}});

  glm::vec3 up(0, 1, 0);
  const MeshArrays& g = b.meshes.grass;
  ASSERT_EQ(g.positions.size(), 12u);
  expectVertices(g, 0, {{{3, 0, 3}, {0, 1}, up}, {{3, 0, 9}, {0, 0}, up},
                        {{9, 0, 9}, {1, 0}, up}, {{3, 0, 3}, {0, 1}, up},
                        {{9, 0, 9}, {1, 0}, up}, {{9, 0, 3}, {1, 1}, up}});
  expectVertices(g, 6, {{{9, 0, 3}, {0, 1}, up}, {{9, 0, 9}, {0, 0}, up},
                        {{15, 0, 9}, {1, 0}, up}, {{9, 0, 3}, {0, 1}, up},
                        {{15, 0, 9}, {1, 0}, up}, {{15, 0, 3}, {1, 1}, up}});
  EXPECT_TRUE(b.meshes.hasWall);
  EXPECT_FALSE(b.meshes.hasRed);
  EXPECT_FALSE(b.meshes.hasBlue);
}

// The quad count per mesh and the faces' normals, for the cases that shape runs.
TEST(MazeScan, RunsAndFacesTable) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    size_t wallQuads, grassQuads;
    std::vector<float> runLengths;  // the u at the far end of each wall quad, in order
  } cases[] = {
      {"hole", {"###", "#.#", "###"}, 4, 1, {1, 1, 1, 1}},
      {"pillar", {"...", ".#.", "..."}, 4, 8, {1, 1, 1, 1}},
      {"run of three", {"###", "..."}, 1, 3, {3}},
      {"run broken by a wall on its open side", {"####", "..#."}, 4, 3, {2, 1, 1, 1}},
      {"run broken by a floor cell", {"##.##", "....."}, 4, 6, {2, 1, 2, 1}},
      {"border walls face inward only", {"#.#"}, 2, 1, {1, 1}},
      {"no walls", {"..", ".."}, 0, 4, {}},
      {"only walls", {"##", "##"}, 0, 0, {}},
      {"empty-colour neighbour gets a face", {"#g"}, 1, 0, {1}},
      {"near white is empty", {"#n"}, 1, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = build(c.rows);
    EXPECT_EQ(quads(b.meshes.wall), c.wallQuads);
    EXPECT_EQ(quads(b.meshes.grass), c.grassQuads);
    EXPECT_EQ(b.meshes.hasWall, c.wallQuads > 0);
    std::vector<float> lengths;
    for (size_t q = 0; q < quads(b.meshes.wall); ++q) {
      float u = 0;
      for (int v = 0; v < 6; ++v) u = std::max(u, b.meshes.wall.uvs[q * 6 + v].x);
      lengths.push_back(u);
    }
    EXPECT_EQ(lengths, c.runLengths);
    // Arrays are allocated once, at their final size.
    EXPECT_EQ(b.meshes.wall.positions.capacity(), b.meshes.wall.positions.size());
    EXPECT_EQ(b.meshes.grass.positions.capacity(), b.meshes.grass.positions.size());
  }
}

TEST(MazeScan, PillarFacesPointAwayInSideOrder) {
  Built b = build({"...", ".#.", "..."});
  const std::vector<glm::vec3> normals = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
  ASSERT_EQ(quads(b.meshes.wall), 4u);
  for (size_t q = 0; q < 4; ++q)
    for (int v = 0; v < 6; ++v) EXPECT_EQ(b.meshes.wall.normals[q * 6 + v], normals[q]);
  // every triangle winds counter-clockwise seen from where its normal points
  for (size_t t = 0; t < b.meshes.wall.positions.size(); t += 3) {
    const auto& p = b.meshes.wall.positions;
    glm::vec3 n = glm::cross(p[t + 1] - p[t], p[t + 2] - p[t]);
    EXPECT_GT(glm::dot(n, b.meshes.wall.normals[t]), 0.0f) << "triangle " << t / 3;
  }
  for (size_t t = 0; t < b.meshes.grass.positions.size(); t += 3) {
    const auto& p = b.meshes.grass.positions;
    EXPECT_GT(glm::cross(p[t + 1] - p[t], p[t + 2] - p[t]).y, 0.0f);
  }
}

// Wall tops: one upward quad per rectangle of wall cells (a run along a
// row and the very same run in the rows below), at the wall's height, the
// texture repeating once per cell both ways; the side walls stay exactly as
// they were.
TEST(MazeScan, WallTopsAreRectangles) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<glm::ivec4> tops;  // first column, first row, columns, rows; in order
  } cases[] = {
      {"hole", {"###", "#.#", "###"}, {{0, 0, 3, 1}, {0, 1, 1, 1}, {2, 1, 1, 1}, {0, 2, 3, 1}}},
      {"pillar", {"...", ".#.", "..."}, {{1, 1, 1, 1}}},
      {"only walls", {"##", "##"}, {{0, 0, 2, 2}}},
      {"broken by an empty cell", {"#g##"}, {{0, 0, 1, 1}, {2, 0, 2, 1}}},
      {"no walls", {"R.", "B."}, {}},
      {"a bar down a column", {".#.", ".#.", ".#.", "..."}, {{1, 0, 1, 3}}},
      {"a bar to the last row", {"#.", "#.", "#."}, {{0, 0, 1, 3}}},
      // A run goes on only into a row holding the very same run: not into a
      // longer one, nor a shorter one, nor one shifted.
      {"runs that differ",
       {".##.", ".##.", "###.", "###.", ".#..", "..##", "..##"},
       {{1, 0, 2, 2}, {0, 2, 3, 2}, {1, 4, 1, 1}, {2, 5, 2, 2}}},
      {"two bars side by side", {"#.#", "#.#", "###"}, {{0, 0, 1, 2}, {2, 0, 1, 2}, {0, 2, 3, 1}}},
      {"a bar broken by an empty cell", {"#", "#", "g", "#"}, {{0, 0, 1, 2}, {0, 3, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Built b = build(c.rows, 8.0f, 6.0f);
    const MeshArrays& t = b.meshes.wallTop;
    EXPECT_EQ(b.meshes.hasWallTop, !c.tops.empty());
    ASSERT_EQ(t.positions.size(), c.tops.size() * 6);
    EXPECT_EQ(t.positions.capacity(), t.positions.size());  // allocated once
    for (size_t q = 0; q < c.tops.size(); ++q) {
      glm::ivec4 r = c.tops[q];
      float xa = r.x * 6.0f - 3, xb = (r.x + r.z - 1) * 6.0f + 3, za = r.y * 6.0f - 3,
            zb = (r.y + r.w - 1) * 6.0f + 3;
      float u = static_cast<float>(r.z), v = static_cast<float>(r.w);
      glm::vec3 up(0, 1, 0);
      expectVertices(t, q * 6, {{{xa, 8, za}, {0, v}, up}, {{xa, 8, zb}, {0, 0}, up},
                                {{xb, 8, zb}, {u, 0}, up}, {{xa, 8, za}, {0, v}, up},
                                {{xb, 8, zb}, {u, 0}, up}, {{xb, 8, za}, {u, v}, up}});
    }
    for (size_t v = 0; v < t.positions.size(); v += 3)  // counter-clockwise seen from above
      EXPECT_GT(glm::cross(t.positions[v + 1] - t.positions[v], t.positions[v + 2] - t.positions[v]).y, 0);
  }
  // The sides of the 4 x 3 example are the same 24 vertices with or without tops.
  EXPECT_EQ(build({"####", "#..#", "####"}).meshes.wall.positions.size(), 24u);
}

// Over any maze the tops cover every wall cell once and nothing else, and
// each repeats the texture once per cell it covers: the picture of the
// tops drawn cell by cell.
TEST(MazeScan, WallTopsCoverEveryWallCellOnce) {
  MazeRng rng(11);
  for (int trial = 0; trial < 40; ++trial) {
    SCOPED_TRACE(trial);
    int width = 1 + static_cast<int>(rng.below(30)), height = 1 + static_cast<int>(rng.below(30));
    uint32_t wallShare = 1 + rng.below(9);  // of 10: from sparse to nearly solid
    std::vector<std::string> rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
    for (std::string& row : rows)
      for (char& cell : row) {
        uint32_t r = rng.below(20);
        cell = r < 2 * wallShare ? '#' : r < 19 ? '.' : 'g';
      }
    Built b = build(rows, 8.0f, 6.0f);
    const MeshArrays& t = b.meshes.wallTop;
    std::vector<int> covered(static_cast<size_t>(width * height), 0);
    for (size_t q = 0; q + 6 <= t.positions.size(); q += 6) {
      glm::vec3 a = t.positions[q], c = t.positions[q + 2];  // corners 1 and 3
      int x0 = static_cast<int>(std::lround((a.x + 3) / 6)), x1 = static_cast<int>(std::lround((c.x - 3) / 6));
      int y0 = static_cast<int>(std::lround((a.z + 3) / 6)), y1 = static_cast<int>(std::lround((c.z - 3) / 6));
      ASSERT_TRUE(x0 >= 0 && y0 >= 0 && x0 <= x1 && y0 <= y1 && x1 < width && y1 < height);
      EXPECT_EQ(t.uvs[q], glm::vec2(0, y1 - y0 + 1));
      EXPECT_EQ(t.uvs[q + 2], glm::vec2(x1 - x0 + 1, 0));
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ++covered[static_cast<size_t>(y * width + x)];
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        EXPECT_EQ(covered[static_cast<size_t>(y * width + x)], rows[y][x] == '#' ? 1 : 0)
            << "cell " << x << ", " << y;
  }
}

TEST(MazeScan, FloorKindsStartPointAndGrid) {
  // two red pixels: the later one in row order wins; blue is floor too
  Built b = build({"R.B.", "g#.R", "...."});
  EXPECT_EQ(b.start, glm::vec3(18, 0, 6));
  EXPECT_TRUE(b.meshes.hasRed);
  EXPECT_TRUE(b.meshes.hasBlue);
  EXPECT_EQ(quads(b.meshes.red), 2u);
  EXPECT_EQ(quads(b.meshes.blue), 1u);
  EXPECT_EQ(quads(b.meshes.grass), 7u);
  ASSERT_EQ(b.grid.size(), 4u);  // non-square: 4 columns of 3
  ASSERT_EQ(b.grid[0].size(), 3u);
  EXPECT_EQ(b.grid[0][0], 1);  // red
  EXPECT_EQ(b.grid[2][0], 1);  // blue
  EXPECT_EQ(b.grid[0][1], 0);  // green is empty: solid
  EXPECT_EQ(b.grid[1][1], 0);  // wall
  EXPECT_EQ(b.grid[3][1], 1);
}

TEST(MazeScan, StartIsTheLastRedElseTheFirstFloorCell) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    MazeStart::Kind kind;
    int x, y;
  } cases[] = {
      {"last red in reading order", {"R.#", "#R.", "..."}, MazeStart::Kind::Red, 1, 1},
      {"no red: first white", {"###", "#g.", ".B#"}, MazeStart::Kind::FirstFloor, 2, 1},
      {"no red: first blue", {"##g", "B.#"}, MazeStart::Kind::FirstFloor, 0, 1},
      {"no floor at all", {"#g", "n#"}, MazeStart::Kind::None, -1, -1},
      {"no cells", {}, MazeStart::Kind::None, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MazeRows m = mazeFromRows(c.rows);
    MazeStart s = findMazeStart(m.cells, m.width, m.height);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.y, c.y);
  }
}

TEST(MazeScan, EmptyImageGivesAnEmptyGrid) {
  Built b = build({});
  EXPECT_TRUE(b.grid.empty());
  EXPECT_FALSE(b.meshes.hasWall);
  EXPECT_TRUE(b.meshes.grass.positions.empty());
  EXPECT_EQ(b.start, glm::vec3(0.0f));
}

TEST(MazeScan, SizeLimit) {
  EXPECT_TRUE(mazeSizeAllowed(2048, 2048));
  EXPECT_TRUE(mazeSizeAllowed(1, 10000));
  EXPECT_TRUE(mazeSizeAllowed(4096, 1024));
  EXPECT_FALSE(mazeSizeAllowed(2049, 2048));
  EXPECT_FALSE(mazeSizeAllowed(100000, 100000));  // would overflow 32 bits
  EXPECT_FALSE(mazeSizeAllowed(-1, 5));
}

// The border's walls get faces toward the outside of the image too, merged
// along the border's runs and kept in a mesh of their own, so the inner
// meshes are as before. A goal cell is grass to look at and to walk on.
TEST(MazeScan, BorderWallsFaceOutwardAndGoalsAreGrass) {
  Built b = build({"###.#", "#Y..#", "#####"});
  const MeshArrays& out = b.meshes.outside;
  EXPECT_TRUE(b.meshes.hasOutside);
  // Above: (0..2, 0) and (4, 0); below: the whole bottom row; left and
  // right: the whole columns.
  ASSERT_EQ(quads(out), 5u);
  glm::vec3 north(0, 0, -1);
  expectVertices(out, 0, {{{-3, 0, -3}, {0, 0}, north}, {{-3, 8, -3}, {0, 1}, north},
                          {{15, 0, -3}, {3, 0}, north}, {{15, 0, -3}, {3, 0}, north},
                          {{-3, 8, -3}, {0, 1}, north}, {{15, 8, -3}, {3, 1}, north}});
  std::vector<glm::vec3> normals;
  for (size_t q = 0; q < quads(out); ++q) normals.push_back(out.normals[q * 6]);
  EXPECT_EQ(normals, (std::vector<glm::vec3>{north, {-1, 0, 0}, north, {1, 0, 0}, {0, 0, 1}}));
  EXPECT_EQ(quads(b.meshes.grass), 4u);  // the goal, two grass cells and the exit
  EXPECT_EQ(b.grid[1][1], 1);
  // Without a wall on the border there is nothing outside.
  Built open = build({"...", ".#.", "..."});
  EXPECT_FALSE(open.meshes.hasOutside);
  EXPECT_TRUE(open.meshes.outside.positions.empty());
}
