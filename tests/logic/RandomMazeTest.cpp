#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "world/MazeCheck.h"
#include "world/MazeRun.h"
#include "world/RandomMaze.h"

namespace {

bool isBorder(const MazeImage& m, int x, int y) {
  return x == 0 || y == 0 || x == m.width - 1 || y == m.height - 1;
}

// Steps from (sx, sy) to every open cell, walking inside the image.
std::vector<int> stepsFrom(const MazeImage& m, int sx, int sy) {
  std::vector<int> d(static_cast<size_t>(m.width) * m.height, -1);
  std::vector<std::pair<int, int>> todo = {{sx, sy}};
  d[static_cast<size_t>(sy) * m.width + sx] = 0;
  for (size_t head = 0; head < todo.size(); ++head) {
    auto [x, y] = todo[head];
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m.width || ny[k] >= m.height) continue;
      size_t i = static_cast<size_t>(ny[k]) * m.width + nx[k];
      if (d[i] < 0 && m.isOpen(nx[k], ny[k])) {
        d[i] = d[static_cast<size_t>(y) * m.width + x] + 1;
        todo.push_back({nx[k], ny[k]});
      }
    }
  }
  return d;
}

// A maze image from rows of '#' (wall) and '.' (floor).
MazeImage fromRows(const std::vector<std::string>& rows) {
  MazeImage m;
  m.width = static_cast<int>(rows[0].size());
  m.height = static_cast<int>(rows.size());
  m.rgba.assign(static_cast<size_t>(m.width) * m.height * 4, 255);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#')
        m.pixel(x, y)[0] = m.pixel(x, y)[1] = m.pixel(x, y)[2] = 0;
  return m;
}

}  // namespace

TEST(RandomMaze, SizesAreOddFrom5To2047) {
  struct Case {
    int size;
    bool allowed;
  } cases[] = {{-5, false}, {0, false}, {1, false}, {3, false}, {4, false}, {5, true},
               {6, false}, {7, true},   {41, true}, {2046, false}, {2047, true}, {2048, false},
               {2049, false}};
  for (const Case& c : cases) EXPECT_EQ(randomMazeSizeAllowed(c.size), c.allowed) << c.size;
}

// Whatever the size and seed: a perfect maze closed all round but for one
// exit, the red start in the top-left room, every floor cell reachable, and
// the exit the farthest border cell the maze could have opened. The game's
// own level checker agrees.
TEST(RandomMaze, IsAPerfectMazeWithTheStartTopLeftAndTheFarthestExit) {
  struct Case {
    int size;
    uint64_t seed;
  } cases[] = {{5, 0}, {5, 1}, {7, 7}, {9, 12345}, {41, 7}, {41, 8}, {101, UINT64_MAX},
               {257, 1ull << 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + ", seed " + std::to_string(c.seed));
    MazeExitCell exit;
    const MazeImage m = generateRandomMaze(c.size, c.seed, &exit);
    ASSERT_EQ(m.width, c.size);
    ASSERT_EQ(m.height, c.size);

    int open = 0, red = 0, borderOpenings = 0;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        const uint8_t* p = m.pixel(x, y);
        ASSERT_EQ(p[3], 255);
        const bool wall = p[0] == 0 && p[1] == 0 && p[2] == 0;
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        const bool isRed = p[0] == 255 && p[1] == 0 && p[2] == 0;
        ASSERT_TRUE(wall || white || isRed) << x << ", " << y;
        if (isRed) {
          ++red;
          EXPECT_EQ(x, 1);
          EXPECT_EQ(y, 1);
        }
        if (!wall) ++open;
        if (!wall && isBorder(m, x, y)) {
          ++borderOpenings;
          EXPECT_EQ(x, exit.x);
          EXPECT_EQ(y, exit.y);
        }
      }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(borderOpenings, 1);

    // A tree over the rooms: rooms + (rooms - 1) corridor cells, plus the
    // exit; with every one of them reachable, there is no loop.
    const int rooms = ((c.size - 1) / 2) * ((c.size - 1) / 2);
    EXPECT_EQ(open, 2 * rooms - 1 + 1);
    std::vector<int> d = stepsFrom(m, 1, 1);
    int reached = 0, farthestBorder = -1;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        if (d[static_cast<size_t>(y) * m.width + x] >= 0) ++reached;
        // Any wall on the border, knocked out, would be one step beyond the
        // open cell inside it: none may be farther than the exit.
        if (!isBorder(m, x, y) || (x == exit.x && y == exit.y)) continue;
        const int ix = x == 0 ? 1 : x == m.width - 1 ? m.width - 2 : x;
        const int iy = y == 0 ? 1 : y == m.height - 1 ? m.height - 2 : y;
        const int inner = d[static_cast<size_t>(iy) * m.width + ix];
        if (inner >= 0) farthestBorder = std::max(farthestBorder, inner + 1);
      }
    EXPECT_EQ(reached, open);
    EXPECT_EQ(exit.steps, d[static_cast<size_t>(exit.y) * m.width + exit.x]);
    EXPECT_GE(exit.steps, farthestBorder);

    const std::vector<MazeCell> cells = mazeCellsOf(m);
    MazeReport report = checkMaze(cells, m.width, m.height);
    EXPECT_TRUE(report.playable());
    EXPECT_TRUE(report.problems().empty());
    EXPECT_TRUE(report.warnings().empty());
    ASSERT_EQ(report.exits.count, 1);
    EXPECT_EQ(static_cast<int>(report.pathToExit.size()) - 1, exit.steps);
  }
}

// The same size and seed make the same maze, cell for cell; any other seed
// or size another. (That the numbers are the same on every machine rests
// on the generator using nothing but its own integer arithmetic; the
// shipped maze, regenerated by the asset tool, checks that too.)
TEST(RandomMaze, TheSameSizeAndSeedMakeTheSameMaze) {
  const MazeImage a = generateRandomMaze(41, 7);
  EXPECT_EQ(a.rgba, generateRandomMaze(41, 7).rgba);
  EXPECT_NE(a.rgba, generateRandomMaze(41, 8).rgba);
  EXPECT_NE(a.rgba, generateRandomMaze(41, 7ull + (1ull << 32)).rgba);  // all 64 bits count
  const MazeImage big = generateRandomMaze(2047, 3);
  EXPECT_EQ(big.rgba, generateRandomMaze(2047, 3).rgba);
  // The content hash, which names a maze among the best times, follows.
  std::vector<MazeCell> cells = mazeCellsOf(a);
  EXPECT_EQ(mazeContentHash(cells, 41, 41), mazeContentHash(mazeCellsOf(generateRandomMaze(41, 7)), 41, 41));
  EXPECT_NE(mazeContentHash(cells, 41, 41), mazeContentHash(mazeCellsOf(generateRandomMaze(41, 8)), 41, 41));
}

// Ties between equally far rooms go to the first in reading order, and a
// room in a corner gets its exit below, else to the right, else above, else
// to the left.
TEST(RandomMaze, ExitTiesAndCornersAreDecidedTheSameWayEveryTime) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int exitX, exitY, steps;
  } cases[] = {
      {"two rooms two steps away: the first in reading order, at the right",
       {"#####", "#...#", "#.###", "#.###", "#####"}, 4, 1, 3},
      {"the bottom-right corner room: below it",
       {"#####", "#...#", "###.#", "###.#", "#####"}, 3, 4, 5},
      {"the bottom-left corner room: below it",
       {"#####", "#.###", "#.###", "#.###", "#####"}, 1, 4, 3},
      {"a room on the top row only: above it",
       {"#######", "#...###", "#######", "#######", "#######", "#######", "#######"}, 3, 0, 3},
      {"the top-right corner room: to its right",
       {"#######", "#.....#", "#######", "#######", "#######", "#######", "#######"}, 6, 1, 5},
      {"a room on the left column only: to its left",
       {"#######", "#.#####", "#.#####", "#.#####", "#######", "#######", "#######"}, 0, 3, 3},
      {"an inner room is never an exit's",
       {"#######", "#.#####", "#.#####", "#...###", "#######", "#######", "#######"}, 0, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MazeImage m = fromRows(c.rows);
    MazeExitCell exit = openFarthestExit(m, 1, 1);
    EXPECT_EQ(exit.x, c.exitX);
    EXPECT_EQ(exit.y, c.exitY);
    EXPECT_EQ(exit.steps, c.steps);
    EXPECT_TRUE(m.isOpen(c.exitX, c.exitY));
  }
  // A start that is no open room opens nothing.
  MazeImage closed = fromRows({"#####", "#####", "#####", "#####", "#####"});
  EXPECT_EQ(openFarthestExit(closed, 1, 1).x, -1);
  EXPECT_EQ(openFarthestExit(closed, 0, 0).x, -1);
}

TEST(RandomMaze, CellsAreThePixelsAsTheLoaderReadsThem) {
  MazeImage m = generateRandomMaze(9, 5);
  m.pixel(2, 2)[3] = 7;  // alpha never reaches a cell
  std::vector<MazeCell> cells = mazeCellsOf(m);
  ASSERT_EQ(cells.size(), 81u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      const MazeCell& c = cells[static_cast<size_t>(y) * 9 + x];
      const uint8_t* p = m.pixel(x, y);
      EXPECT_EQ(c.red, p[0]);
      EXPECT_EQ(c.green, p[1]);
      EXPECT_EQ(c.blue, p[2]);
      EXPECT_EQ(c.alpha, 255);
    }
  EXPECT_EQ(classifyCell(cells[10]), CellKind::Start);
}
