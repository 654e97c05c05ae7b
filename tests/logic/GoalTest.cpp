#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/BestTimes.h"
#include "app/Game.h"
#include "overlay/Minimap.h"
#include "base/CellKind.h"
#include "world/MazeRun.h"

namespace fs = std::filesystem;

namespace {

// A grid from rows of text: '#' solid, anything else floor.
CollisionGrid gridFrom(const std::vector<std::string>& rows) {
  CollisionGrid grid(rows.empty() ? 0 : rows[0].size(), std::vector<uint8_t>(rows.size(), 1));
  for (size_t j = 0; j < rows.size(); ++j)
    for (size_t i = 0; i < rows[j].size(); ++i) grid[i][j] = rows[j][i] == '#' ? 0 : 1;
  return grid;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct TempDir {
  fs::path path;
  TempDir() {
    char templ[] = "/tmp/tarvish_goal_XXXXXX";
    path = mkdtemp(templ);
  }
  ~TempDir() {
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, ec);
    fs::remove_all(path, ec);
  }
};

std::string captured(std::function<void()> fn) {
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The exit rule on a collision grid; off the grid nothing is an exit.
bool isExitCell(const CollisionGrid& grid, int x, int y) {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= grid.size()) return false;
  const std::vector<uint8_t>& column = grid[static_cast<size_t>(x)];
  if (static_cast<size_t>(y) >= column.size()) return false;
  return ::isExitCell(column[static_cast<size_t>(y)] != 0, x, y, static_cast<int>(grid.size()),
                    static_cast<int>(column.size()));
}

}  // namespace

TEST(Goal, ExitsAreFloorCellsOnTheBorder) {
  CollisionGrid grid = gridFrom({"#.###", "#...#", "....#", "#####"});
  struct Case {
    int x, y;
    bool exit;
  } cases[] = {{1, 0, true}, {0, 2, true}, {1, 1, false}, {4, 2, false}, {0, 0, false},
               {-1, 2, false}, {5, 0, false}, {2, 4, false}};
  for (const Case& c : cases) EXPECT_EQ(isExitCell(grid, c.x, c.y), c.exit) << c.x << "," << c.y;
  EXPECT_TRUE(mazeHasExit(grid));
  EXPECT_FALSE(mazeHasExit(gridFrom({"###", "#.#", "###"})));
  EXPECT_TRUE(mazeHasExit(gridFrom({"."})));
  EXPECT_FALSE(mazeHasExit({}));
}

// The clock starts on the first tick the player moves and stops on the tick
// it leaves the maze's rectangle; a maze without an exit has no clock.
TEST(Goal, ClockFromTheFirstMoveToTheEscape) {
  MazeRun run;
  run.reset(gridFrom({"###", "#..", "###"}), 6.0f);  // 3 x 3, an exit at (2, 1)
  EXPECT_TRUE(run.hasExit);
  EXPECT_EQ(run.maxX, 15.0f);
  glm::vec3 p(6, 0, 6);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(run.update(p, p));  // standing: no clock yet
  EXPECT_FALSE(run.started);
  EXPECT_EQ(run.ticks, 0u);
  int ticks = 0;
  bool escaped = false;
  while (!escaped && ticks < 1000) {
    glm::vec3 next = p + glm::vec3(0.1f, 0, 0);
    escaped = run.update(p, next);
    p = next;
    ++ticks;
  }
  EXPECT_TRUE(escaped);
  EXPECT_EQ(run.ticks, static_cast<uint32_t>(ticks));
  EXPECT_GT(p.x, 15.0f);
  EXPECT_FALSE(run.update(p, p + glm::vec3(1, 0, 0)));  // once escaped, the clock stands
  EXPECT_EQ(run.ticks, static_cast<uint32_t>(ticks));
  run.restart();
  EXPECT_FALSE(run.escaped || run.started);
  EXPECT_EQ(run.ticks, 0u);

  MazeRun closed;
  closed.reset(gridFrom({"###", "#.#", "###"}), 6.0f);
  EXPECT_FALSE(closed.update(glm::vec3(6, 0, 6), glm::vec3(100, 0, 6)));
  EXPECT_EQ(closed.ticks, 0u);
}

TEST(Goal, RunTimesAreMinutesSecondsAndTenths) {
  struct Case {
    uint32_t ticks;
    const char* text;
  } cases[] = {{0, "0:00.0"},       {5, "0:00.0"},     {6, "0:00.1"},     {59, "0:00.9"},
               {60, "0:01.0"},      {3599, "0:59.9"},  {3600, "1:00.0"},  {60 * 754 + 30, "12:34.5"},
               {4294967295u, "1193046:28.2"}};
  for (const Case& c : cases) {
    char text[24];
    formatRunTime(c.ticks, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.ticks;
  }
}

TEST(Goal, MazesAreNamedByTheirColoursOnly) {
  std::vector<MazeCell> a(6), b(6);
  a[2].red = 255;
  b[2].red = 255;
  b[4].alpha = 7;  // alpha does not count
  EXPECT_EQ(mazeContentHash(a, 3, 2), mazeContentHash(b, 3, 2));
  EXPECT_NE(mazeContentHash(a, 3, 2), mazeContentHash(a, 2, 3));  // nor does the shape go unseen
  b[5].blue = 1;
  EXPECT_NE(mazeContentHash(a, 3, 2), mazeContentHash(b, 3, 2));
}

TEST(Goal, BestTimesFileFormat) {
  std::vector<std::pair<uint64_t, uint32_t>> entries;
  int bad = 0;
  struct Case {
    const char* name;
    std::string text;
    int badLine;  // 0: good
  } cases[] = {
      {"two mazes", "tarvish best times\n00000000000000ff 600\nfedcba9876543210 4294967295\n", 0},
      {"header only", "tarvish best times\n", 0},
      {"empty file", "", 1},
      {"wrong header", "best times\n", 1},
      {"short hash", "tarvish best times\nff 600\n", 2},
      {"no time", "tarvish best times\n00000000000000ff \n", 2},
      {"zero ticks", "tarvish best times\n00000000000000ff 0\n", 2},
      {"too many ticks", "tarvish best times\n00000000000000ff 4294967296\n", 2},
      {"trailing junk", "tarvish best times\n00000000000000ff 60x\n", 2},
      {"binary", std::string("tarvish best times\n\0\xff\x01", 22), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bad = 0;
    EXPECT_EQ(BestTimes::parse(c.text, entries, bad), c.badLine == 0);
    EXPECT_EQ(bad, c.badLine);
  }
  ASSERT_TRUE(BestTimes::parse(cases[0].text, entries, bad));
  BestTimes t;
  t.entries = entries;
  EXPECT_EQ(t.serialize(), cases[0].text);  // written as read
  EXPECT_EQ(t.best(0xff), 600u);
  EXPECT_FALSE(t.best(1).has_value());
}

// Missing, damaged, unreadable, a folder that cannot be written: never a
// stop, one line each, and nothing already recorded is lost.
TEST(Goal, BestTimesSurviveBadFilesAndFolders) {
  TempDir dir;
  fs::path file = dir.path / "tarvish" / "best_times.txt";
  BestTimes t;
  std::string out = captured([&] { t.load(file.string()); });
  EXPECT_EQ(out, "Best times: " + file.string() + " does not exist yet; starting a fresh record.\n");
  EXPECT_TRUE(t.record(7, 900));  // the folder is made
  EXPECT_FALSE(t.record(7, 901));
  EXPECT_TRUE(t.record(7, 899));
  EXPECT_TRUE(t.record(9, 100));
  EXPECT_EQ(readFile(file), "tarvish best times\n0000000000000007 899\n0000000000000009 100\n");
  // Beside the record only its lock: no temporary left behind.
  for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path()))
    EXPECT_TRUE(e.path() == file || e.path() == file.string() + ".lock") << e.path();

  // Damaged: a fresh record; the old file is set aside, not overwritten
  // (the kept copies' names: BestTimesTest).
  {
    std::ofstream(file) << "tarvish best times\nnot a line\n";
    BestTimes damaged;
    out = captured([&] { damaged.load(file.string()); });
    EXPECT_EQ(out, "Best times: " + file.string() + " is damaged (line 2); starting a fresh record, "
                   "the old file to be kept beside it.\n");
    EXPECT_TRUE(damaged.entries.empty());
    out = captured([&] { EXPECT_TRUE(damaged.record(3, 50)); });
    EXPECT_EQ(out.rfind("Best times: the old record " + file.string() + " was kept as " +
                        file.string() + ".damaged-", 0), 0u) << out;
    EXPECT_EQ(readFile(file), "tarvish best times\n0000000000000003 50\n");
  }

  // Not a regular file (a FIFO would block a plain read forever) and too large.
  fs::path fifo = dir.path / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  BestTimes other;
  out = captured([&] { other.load(fifo.string()); });
  EXPECT_EQ(out, "Best times: " + fifo.string() + " could not be read (not a regular file); starting a fresh record.\n");
  fs::path big = dir.path / "big";
  std::ofstream(big) << std::string(2 << 20, 'x');
  out = captured([&] { other.load(big.string()); });
  EXPECT_EQ(out, "Best times: " + big.string() + " is larger than 1 MiB; starting a fresh record, "
                 "the old file to be kept beside it.\n");

  // A folder that cannot be written: the new best is still told, not saved.
  if (geteuid() != 0) {  // root writes anywhere
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    BestTimes locked;
    captured([&] { locked.load(file.string()); });
    bool best = false;
    out = captured([&] { best = locked.record(3, 40); });
    EXPECT_TRUE(best);
    EXPECT_EQ(out.rfind("Best times could not be saved to " + file.string() + ": ", 0), 0u) << out;
    EXPECT_EQ(readFile(file), "tarvish best times\n0000000000000003 50\n");
    fs::permissions(file.parent_path(), fs::perms::owner_all);
  }
  // Nowhere to keep them at all.
  BestTimes none;
  out = captured([&] { none.load(""); });
  EXPECT_EQ(out, "Best times are not kept: neither XDG_DATA_HOME nor HOME names a folder.\n");
  EXPECT_TRUE(none.record(1, 10));
}

TEST(Goal, BestTimesPathFollowsXdg) {
  std::string xdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  setenv("HOME", "/home/me", 1);
  EXPECT_EQ(bestTimesPath(), "/data/tarvish/best_times.txt");
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
  EXPECT_EQ(bestTimesPath(), "/home/me/.local/share/tarvish/best_times.txt");
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_EQ(bestTimesPath(), "");
  if (!xdg.empty()) setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  if (!home.empty()) setenv("HOME", home.c_str(), 1);
}

// The minimap's window holds the player's cell, centred where it can be,
// and never leaves the maze: at the corners it stays in the corner.
TEST(Goal, MinimapWindowAtTheCorners) {
  struct Case {
    int px, py, w, h;
    MinimapWindow expected;
  } cases[] = {
      {20, 20, 41, 41, {0, 0, 41, 41}},            // small maze: whole
      {0, 0, 2047, 2047, {0, 0, 64, 64}},          // top-left corner
      {2046, 2046, 2047, 2047, {1983, 1983, 64, 64}},  // bottom-right corner
      {2046, 0, 2047, 2047, {1983, 0, 64, 64}},    // top-right
      {1000, 500, 2047, 2047, {968, 468, 64, 64}}, // the middle: centred
      {3000, 10, 4096, 30, {2968, 0, 64, 30}},     // long and flat
      {0, 0, 0, 0, {0, 0, 0, 0}},                  // no maze
  };
  for (const Case& c : cases) {
    MinimapWindow w = minimapWindow(c.px, c.py, c.w, c.h, 64);
    SCOPED_TRACE(testing::Message() << c.px << "," << c.py << " in " << c.w << "x" << c.h);
    EXPECT_EQ(w.x0, c.expected.x0);
    EXPECT_EQ(w.y0, c.expected.y0);
    EXPECT_EQ(w.width, c.expected.width);
    EXPECT_EQ(w.height, c.expected.height);
    if (c.w > 0) {
      EXPECT_TRUE(c.px >= w.x0 && c.px < w.x0 + w.width && c.py >= w.y0 && c.py < w.y0 + w.height);
    }
  }
}

TEST(Goal, MinimapPaintsCellsExitsAndThePlayer) {
  // 5 x 3: walls round a corridor with an exit on the right; the player in
  // cell (1, 1) heading +x.
  std::vector<uint8_t> kinds = {1, 1, 1, 1, 1, 1, 3, 2, 4, 2, 1, 1, 0, 1, 1};
  Minimap m;
  m.pixels.assign(static_cast<size_t>(Minimap::kPixels) * Minimap::kPixels * 4, 0);
  m.paint(kinds, nullptr, 5, 3, glm::vec3(6, 0, 6), glm::vec3(1, 0, 0), 6.0f);
  const int s = m.pixelsPerCell;
  EXPECT_EQ(s, 12);  // a small maze is drawn large
  auto at = [&](int cx, int cy, int sub = 0) {
    const uint8_t* p = &m.pixels[((cy * s + sub) * Minimap::kPixels + cx * s + sub) * 4];
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(m.window.width, 5);
  EXPECT_EQ(m.window.height, 3);
  EXPECT_LT(at(0, 0).r, 100);              // wall: dark
  EXPECT_EQ(at(2, 1), glm::ivec4(226, 224, 208, 235));  // grass: light
  EXPECT_EQ(at(3, 1), glm::ivec4(50, 90, 235, 255));    // blue
  EXPECT_EQ(at(4, 1), glm::ivec4(255, 214, 0, 255));    // the exit
  EXPECT_EQ(at(2, 2).a, 0);                // an empty cell is clear
  EXPECT_EQ(at(1, 1, 6), glm::ivec4(255, 120, 0, 255)); // the player, mid-cell
  EXPECT_EQ(at(1, 1, 0), glm::ivec4(220, 40, 40, 255));  // on the start cell
  const uint8_t* ahead = &m.pixels[(18 * Minimap::kPixels + 18 + 5) * 4];  // along +x
  EXPECT_EQ(glm::ivec4(ahead[0], ahead[1], ahead[2], ahead[3]), glm::ivec4(255, 120, 0, 255));
  // Only what has been seen: the exit and the blue cell not yet; a goal
  // cell, once seen, in the exits' yellow.
  std::vector<uint8_t> seen(15, 1);
  seen[8] = seen[9] = 0;
  kinds[11] = static_cast<uint8_t>(CellKind::Goal);
  m.paint(kinds, &seen, 5, 3, glm::vec3(6, 0, 6), glm::vec3(1, 0, 0), 6.0f);
  EXPECT_EQ(at(3, 1).a, 0);
  EXPECT_EQ(at(4, 1).a, 0);
  EXPECT_EQ(at(2, 1), glm::ivec4(226, 224, 208, 235));
  EXPECT_EQ(at(1, 2), glm::ivec4(255, 214, 0, 255));
  // Far off the maze or not a number: the window stays on the maze.
  m.paint(kinds, nullptr, 5, 3, glm::vec3(std::nanf(""), 0, -1e30f), glm::vec3(0), 6.0f);
  EXPECT_EQ(m.window.width, 5);
  // A large maze: 64 cells of 3 pixels, whatever its size.
  std::vector<uint8_t> large(2047 * 2047, 2);
  m.paint(large, nullptr, 2047, 2047, glm::vec3(6000, 0, 6000), glm::vec3(0, 0, 1), 6.0f);
  EXPECT_EQ(m.window.width, 64);
  EXPECT_EQ(m.pixelsPerCell, 3);
}

// R: back to the start cell facing as at the start, the clock at zero, the
// camera mode kept.
TEST(Goal, RestartPutsThePlayerBack) {
  Game game{NoRun{}};
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  game.mazeGrid = gridFrom({"#####", "#....", "#####"});
  game.session.run.reset(game.mazeGrid, 6.0f);
  game.session.start.position = glm::vec3(6, 0, 6);
  game.player.position = game.session.start.position;
  game.player.boxCenter = game.session.start.position + glm::vec3(0, 1, 0);
  game.onKeyDown(ALLEGRO_KEY_Z);  // first person
  game.cameraYaw = 1.57f;         // facing +x
  game.onKeyDown(ALLEGRO_KEY_W);
  for (int i = 0; i < 30; ++i) game.tick();
  EXPECT_TRUE(game.session.run.started);
  EXPECT_EQ(game.session.run.ticks, 30u);
  game.onKeyUp(ALLEGRO_KEY_W);
  game.onKeyDown(ALLEGRO_KEY_R);
  EXPECT_EQ(game.session.run.ticks, 30u);  // R acts at the next tick
  game.tick();
  EXPECT_EQ(game.player.position, glm::vec3(6, 0, 6));
  EXPECT_EQ(game.player.boxCenter, glm::vec3(6, 1, 6));
  EXPECT_EQ(game.player.direction, glm::vec3(0, 0, 1));
  EXPECT_EQ(game.cameraYaw, 0.0f);
  EXPECT_EQ(game.cameraPitch, -0.785f);
  EXPECT_TRUE(game.firstPerson);
  EXPECT_EQ(game.session.run.ticks, 0u);
  EXPECT_FALSE(game.session.run.started);
  game.onKeyDown(ALLEGRO_KEY_M);
  EXPECT_TRUE(game.mapView.shown);
  game.onKeyDown(ALLEGRO_KEY_M);
  EXPECT_FALSE(game.mapView.shown);
}
