// A run worth finishing: goal cells, the win that stops the player and the
// clock, the notice of a maze without a goal, the start facing the open
// way, the follow camera's fading of the player, the minimap's line of
// sight, the lights over the ways out, and the first honest frame rate.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "app/FrameRate.h"
#include "app/Game.h"
#include "app/RunSession.h"
#include "base/CellKind.h"
#include "overlay/Panel.h"
#include "world/FollowCamera.h"
#include "world/GoalMarkers.h"
#include "world/MazeRun.h"
#include "world/SeenCells.h"
#include "world/StartFacing.h"

namespace {

constexpr uint8_t W = static_cast<uint8_t>(CellKind::Wall);
constexpr uint8_t G = static_cast<uint8_t>(CellKind::Grass);
constexpr uint8_t S = static_cast<uint8_t>(CellKind::Start);
constexpr uint8_t Y = static_cast<uint8_t>(CellKind::Goal);
constexpr uint8_t E = static_cast<uint8_t>(CellKind::Empty);

// A maze from rows of letters: # wall, . grass, R start, Y goal, g empty.
struct Maze {
  int width = 0, height = 0;
  std::vector<uint8_t> kinds;  // row by row
  CollisionGrid grid;          // grid[x][y], 1 for floor
};

Maze mazeOf(const std::vector<std::string>& rows) {
  Maze m;
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(rows[0].size());
  m.grid.assign(m.width, std::vector<uint8_t>(m.height, 0));
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      char c = rows[y][x];
      uint8_t k = c == '#' ? W : c == 'R' ? S : c == 'Y' ? Y : c == 'g' ? E : G;
      m.kinds.push_back(k);
      m.grid[x][y] = isFloorKind(static_cast<CellKind>(k)) ? 1 : 0;
    }
  return m;
}

std::string captured(const std::function<void()>& fn) {
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    char templ[] = "/tmp/tarvish_runend_XXXXXX";
    path = mkdtemp(templ);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

// Walking onto a goal cell wins, on the tick the position's cell is one;
// the clock stands from then on. A maze may have goal cells, exits, both or
// neither.
TEST(GoalCells, TheRunIsWonOnTheTickThePlayerEntersOne) {
  Maze m = mazeOf({"#####", "#R.Y#", "#####"});
  MazeRun run;
  run.reset(m.grid, 6.0f, &m.kinds);
  EXPECT_FALSE(run.hasExit);
  EXPECT_TRUE(run.hasGoalCells);
  EXPECT_TRUE(run.hasGoal());
  // The goal is cell (3, 1): x from 15 to 21. Walking +x a unit a tick from
  // the start (6, 6): the tick that reaches x = 15 wins, no sooner.
  glm::vec3 p(6, 0, 6);
  int ticks = 0;
  bool won = false;
  while (!won && ticks < 100) {
    glm::vec3 next = p + glm::vec3(1, 0, 0);
    won = run.update(p, next);
    p = next;
    ++ticks;
    if (!won) {
      EXPECT_LT(p.x, 15.0f) << "not yet on the goal cell";
    }
  }
  EXPECT_TRUE(won);
  EXPECT_TRUE(run.reachedGoal);
  EXPECT_FALSE(run.escaped);
  EXPECT_EQ(p.x, 15.0f);  // the cell's edge counts as the cell (rounded half up)
  EXPECT_EQ(run.ticks, 9u);
  EXPECT_FALSE(run.update(p, p + glm::vec3(1, 0, 0)));  // won: the clock stands
  EXPECT_EQ(run.ticks, 9u);
  run.restart();
  EXPECT_FALSE(run.won());

  struct Case {
    glm::vec3 position;
    bool goal;
  } cases[] = {{{18, 0, 6}, true},  {{14.9f, 0, 6}, false}, {{20.9f, 0, 8.9f}, true},
               {{21, 0, 6}, false}, {{18, 0, 9}, false},    {{std::nanf(""), 0, 6}, false},
               {{-1e30f, 0, 6}, false}, {{1e30f, 0, 1e30f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(run.onGoalCell(c.position), c.goal) << c.position.x << ", " << c.position.z;

  MazeRun none;  // no cells given: no goal cells
  none.reset(m.grid, 6.0f);
  EXPECT_FALSE(none.hasGoal());
  EXPECT_FALSE(none.onGoalCell(glm::vec3(18, 0, 6)));
  Maze both = mazeOf({"#####", "#R.Y.", "#####"});
  MazeRun exitAndGoal;
  exitAndGoal.reset(both.grid, 6.0f, &both.kinds);
  EXPECT_TRUE(exitAndGoal.hasExit && exitAndGoal.hasGoalCells);
}

// The session says the result once, keeps a best, and tells a maze without
// a goal that it has none, for its first five seconds.
TEST(RunSession, WinsAreToldOnceAndMazesWithoutAGoalSaySo) {
  ScratchDir dir;
  std::string record = (dir.path / "best_times.txt").string();
  Maze goal = mazeOf({"#####", "#R.Y#", "#####"});
  RunSession session;
  std::string out = captured([&] { session.begin(goal.grid, 6.0f, goal.kinds, 42, record); });
  EXPECT_NE(out.find("does not exist yet"), std::string::npos) << out;
  EXPECT_FALSE(session.noticeShowing());
  glm::vec3 p(6, 0, 6);
  bool won = false;
  out = captured([&] {
    for (int i = 0; i < 100 && !won; ++i) {
      glm::vec3 next = p + glm::vec3(1, 0, 0);
      won = session.tick(p, next);
      p = next;
    }
  });
  EXPECT_TRUE(won);
  EXPECT_TRUE(session.playerHeld());
  EXPECT_STREQ(session.result, "Reached the goal in 0:00.1");
  EXPECT_EQ(out, "Reached the goal in 0:00.1  New best!\n");
  EXPECT_TRUE(session.newBest);
  EXPECT_EQ(session.bestTicks, 9u);
  out = captured([&] { EXPECT_FALSE(session.tick(p, p + glm::vec3(1, 0, 0))); });
  EXPECT_EQ(out, "");  // told once
  session.restart();
  EXPECT_FALSE(session.playerHeld());
  EXPECT_STREQ(session.result, "");
  EXPECT_EQ(session.bestTicks, 9u);  // the best stays

  Maze closed = mazeOf({"####", "#R.#", "####"});
  out = captured([&] { session.begin(closed.grid, 6.0f, closed.kinds, 43, record); });
  EXPECT_EQ(out, "No exit in this maze: explore freely.\n");  // and no record read
  EXPECT_FALSE(session.run.hasGoal());
  for (uint32_t i = 0; i < RunSession::kNoticeTicks; ++i) {
    EXPECT_TRUE(session.noticeShowing()) << i;
    session.tick(p, p + glm::vec3(1, 0, 0));
  }
  EXPECT_FALSE(session.noticeShowing());
  EXPECT_EQ(RunSession::kNoticeTicks, 300u);
}

// Once won, movement input is ignored: the player stands where it won while
// the camera still turns; R puts it back, facing as at the start.
TEST(RunSession, AWonRunHoldsThePlayerUntilR) {
  Game game{NoRun{}};
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  Maze m = mazeOf({"#####", "#R.Y#", "#####"});
  game.mazeGrid = m.grid;
  game.session.run.reset(game.mazeGrid, 6.0f, &m.kinds);
  RunSession::StartPose& start = game.session.start;
  start.position = glm::vec3(6, 0, 6);
  start.cameraYaw = 1.57079637f;  // +x, along the corridor
  start.direction = glm::vec3(1, 0, 0);
  start.playerYaw = 180.0f;
  game.restartRun();
  EXPECT_EQ(game.cameraYaw, 1.57079637f);
  game.onKeyDown(ALLEGRO_KEY_W);
  captured([&] {
    for (int i = 0; i < 200 && !game.session.run.won(); ++i) game.tick();
  });
  ASSERT_TRUE(game.session.run.reachedGoal);
  const glm::vec3 where = game.player.position;
  const uint32_t ticks = game.session.run.ticks;
  game.mouseX = game.windowWidth / 2 + 100;  // a mouse motion to the right
  for (int i = 0; i < 30; ++i) game.tick();
  EXPECT_EQ(game.player.position, where);
  EXPECT_EQ(game.session.run.ticks, ticks);
  EXPECT_LT(game.cameraYaw, 1.57079637f) << "the camera still turns";
  game.onKeyUp(ALLEGRO_KEY_W);
  game.onKeyDown(ALLEGRO_KEY_R);
  game.tick();  // R acts at the next tick
  EXPECT_EQ(game.player.position, glm::vec3(6, 0, 6));
  EXPECT_EQ(game.player.direction, glm::vec3(1, 0, 0));
  EXPECT_EQ(game.player.yaw, 180.0f);
  EXPECT_EQ(game.cameraYaw, 1.57079637f);
  EXPECT_FALSE(game.session.playerHeld());
}

TEST(StartFacing, TheOpenWayWithTheLongestRun) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    int x, y;
    float yaw;
    glm::vec3 direction;
  } cases[] = {
      {"open ahead: unchanged", {"#####", "#.R.#", "#...#", "#####"}, 2, 1, 0.0f, {0, 0, 1}},
      {"open ahead for one cell beats longer runs", {"#######", "#..R..#", "###.###"}, 3, 1, 0.0f, {0, 0, 1}},
      {"wall ahead, corridor to +x", {"#####", "#R..#", "#####"}, 1, 1, 1.57079637f, {1, 0, 0}},
      {"wall ahead, corridor to -x", {"#####", "#..R#", "#####"}, 3, 1, -1.57079637f, {-1, 0, 0}},
      {"wall ahead, corridor to -z", {"###", "#.#", "#.#", "#R#", "###"}, 1, 3, 3.14159274f, {0, 0, -1}},
      {"the longer of two", {"#######", "#.R...#", "#######"}, 2, 1, 1.57079637f, {1, 0, 0}},
      {"a tie goes to +x before -z and -x", {"#.#", ".R.", "###"}, 1, 1, 1.57079637f, {1, 0, 0}},
      {"a tie between -z and -x goes to -z", {"#.#", ".R#", "###"}, 1, 1, 3.14159274f, {0, 0, -1}},
      {"boxed in: unchanged", {"###", "#R#", "###"}, 1, 1, 0.0f, {0, 0, 1}},
      {"off the grid: unchanged", {"#"}, 5, 5, 0.0f, {0, 0, 1}},
      {"edge of the image ahead", {"#.R"}, 2, 0, -1.57079637f, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Maze m = mazeOf(c.rows);
    StartFacing f = startFacing(m.grid, c.x, c.y);
    EXPECT_EQ(f.cameraYaw, c.yaw);
    EXPECT_EQ(f.direction, c.direction);
    // The camera's look and the player's heading agree.
    EXPECT_NEAR(std::sin(f.cameraYaw), f.direction.x, 1e-6);
    EXPECT_NEAR(std::cos(f.cameraYaw), f.direction.z, 1e-6);
  }
}

TEST(FollowCamera, ThePlayerFadesAsTheEyeComesClose) {
  const glm::vec3 feet(12, 0, 12);
  struct Case {
    const char* name;
    glm::vec3 eye;
    float opacity;
  } cases[] = {
      {"10 behind and above, as at the start", {12, 9, 5}, 1.0f},
      {"2 above the head", {12, 4, 12}, 1.0f},
      {"at the head", {12, 2, 12}, 0.0f},
      {"under the head, looking up", {12, 0.3f, 12}, 0.0f},
      {"0.5 behind the box", {12, 1, 11}, 0.0f},
      {"1.25 behind the box: half", {12, 1, 10.25f}, 0.5f},
      {"beside the box, 2 off", {14.5f, 1, 12}, 1.0f},
      {"not a number", {std::nanf(""), 1, 12}, 1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(playerOpacity(c.eye, feet), c.opacity) << c.name;
}

// What the minimap may show: the cells seen by looking straight along the
// grid from every cell stood on, the corridors' sides, and what stops a look.
TEST(SeenCells, StraightLooksFromTheCellsStoodOn) {
  Maze m = mazeOf({
      "#########",
      "#R....#.#",
      "#.###.#.#",
      "#.#...#.#",
      "#########",
  });
  SeenCells seen;
  seen.reset(m.width, m.height);
  seen.lookFrom(m.kinds, glm::vec3(6, 0, 6), 6.0f);  // on (1, 1)
  auto picture = [&] {
    std::vector<std::string> rows;
    for (int y = 0; y < m.height; ++y) {
      std::string row;
      for (int x = 0; x < m.width; ++x) row += seen.seen(x, y) ? 'o' : '-';
      rows.push_back(row);
    }
    return rows;
  };
  // The neighbours; +x down the corridor to the wall at (6, 1) with the
  // cells beside it; +z to the wall at (1, 4) likewise.
  EXPECT_EQ(picture(), (std::vector<std::string>{
                           "oooooo---",
                           "ooooooo--",
                           "oooooo---",
                           "ooo------",
                           "-o-------",
                       }));
  // Standing still (or anywhere in the same cell) looks no further.
  seen.lookFrom(m.kinds, glm::vec3(7, 0, 5), 6.0f);
  EXPECT_FALSE(seen.seen(4, 3));
  seen.lookFrom(m.kinds, glm::vec3(30, 0, 6), 6.0f);  // on (5, 1): down the side corridor
  EXPECT_TRUE(seen.seen(5, 3));
  EXPECT_TRUE(seen.seen(5, 4));
  EXPECT_TRUE(seen.seen(4, 3));  // beside the look
  EXPECT_FALSE(seen.seen(3, 3));
  EXPECT_FALSE(seen.seen(7, 1));  // behind a wall
  seen.clear();
  EXPECT_FALSE(seen.seen(1, 1));
  // Off the maze, not a number, or a maze of other cells: nothing seen, no fault.
  seen.lookFrom(m.kinds, glm::vec3(-100, 0, 6), 6.0f);
  seen.lookFrom(m.kinds, glm::vec3(std::nanf(""), 0, 6), 6.0f);
  seen.lookFrom(std::vector<uint8_t>(3, G), glm::vec3(6, 0, 6), 6.0f);
  for (uint8_t b : seen.bytes()) EXPECT_EQ(b, 0);
}

// One column over every exit and goal cell, in reading order, and the
// chunks of the view chosen as for the maze.
TEST(GoalMarkers, OverEveryExitAndGoalCellCulledByChunks) {
  std::vector<std::string> rows(40, "#" + std::string(38, '.') + "#");
  rows.front() = std::string(40, '#');
  rows.back() = std::string(40, '#');
  rows[5][39] = '.';   // an exit on the right
  rows[20][3] = 'Y';   // a goal
  rows[30][35] = 'Y';  // another
  Maze m = mazeOf(rows);
  GoalMarkers markers;
  markers.build(m.kinds, m.width, m.height, 6.0f);
  EXPECT_EQ(markers.count(), 3);
  EXPECT_EQ(markers.markedCells(), (std::vector<uint32_t>{5 * 40 + 39, 20 * 40 + 3, 30 * 40 + 35}));
  ASSERT_EQ(markers.positions().size(), 3u * GoalMarkers::kVerticesEach);
  float top = 0;
  for (const glm::vec3& p : markers.positions()) top = std::max(top, p.y);
  EXPECT_EQ(top, GoalMarkers::kHeight);

  const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 4.0f / 3.0f, 0.1f, 500.0f);
  auto view = [&](glm::vec3 eye, glm::vec3 at) {
    return projection * glm::lookAt(eye, at, glm::vec3(0, 1, 0));
  };
  const int *first = nullptr, *count = nullptr;
  // Looking at the goal at (3, 20) from close by: that column only.
  int n = markers.select(view({18, 2, 120}, {18, 2, 0}), first, count);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(first[0], GoalMarkers::kVerticesEach);
  EXPECT_EQ(count[0], GoalMarkers::kVerticesEach);
  // Looking away from the maze: nothing.
  EXPECT_EQ(markers.select(view({100, 2, 120}, {100, 2, 400}), first, count), 0);
  // From high above looking down at all of it: one run of all the columns.
  n = markers.select(view({117, 400, 117.1f}, {117, 0, 117}), first, count);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(count[0], 3 * GoalMarkers::kVerticesEach);

  GoalMarkers none;
  none.build(mazeOf({"###", "#R#", "###"}).kinds, 3, 3, 6.0f);
  EXPECT_EQ(none.count(), 0);
  EXPECT_EQ(none.select(view({0, 2, 0}, {0, 2, 10}), first, count), 0);
}

// The first measurement after start-up reads high; the figure shows from
// the second.
TEST(FrameRateDisplay, TheFigureShowsFromTheFirstHonestSecond) {
  FrameRateDisplay display;
  char text[16];
  display.format(115, text, sizeof text);
  EXPECT_STREQ(text, "FPS: --");
  display.measured();
  display.format(115, text, sizeof text);
  EXPECT_STREQ(text, "FPS: --");
  display.measured();
  display.format(60, text, sizeof text);
  EXPECT_STREQ(text, "FPS: 60");
  for (int i = 0; i < 5; ++i) display.measured();
  display.format(-1, text, sizeof text);
  EXPECT_STREQ(text, "FPS: -1");
}

TEST(OverlayPanel, TheBoxIsCentredRoundItsWidestLine) {
  const float widths[] = {100.0f, 240.0f, 0.0f};
  glm::vec4 box = panelBox(widths, 3, 400.0f, 300.0f);
  const float w = 240.0f + 2 * OverlayPanel::kPadding;
  const float h = 3 * OverlayPanel::kLineHeight + 2 * OverlayPanel::kPadding;
  EXPECT_EQ(box, glm::vec4(400 - w / 2, 300 - h / 2, 400 + w / 2, 300 + h / 2));
}
