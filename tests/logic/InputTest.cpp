#include <gtest/gtest.h>

#include <stdlib.h>

#include "ScopedEnv.h"
#include "ScratchFolder.h"
#include "SimulatedGame.h"
#include "app/Game.h"
#include "base/Seams.h"

namespace {
double stoppedClock() { return 12.5; }

// A game with start-up's input defaults, no window, and a clock that stands
// still (pausing and resuming read it).
struct InputTest : testing::Test {
  Game game{NoRun{}};
  void SetUp() override {
    setGameClock(stoppedClock);
    game.setWindowDefaults();
    game.setCameraDefaults();
    game.setInputDefaults();
  }
  void TearDown() override { setGameClock(nullptr); }
  void axes(int dx, int dy, int dz) {
    ALLEGRO_MOUSE_EVENT m{};
    m.dx = dx;
    m.dy = dy;
    m.dz = dz;
    game.onMouseAxes(m);
  }
};
}  // namespace

TEST_F(InputTest, MovementKeysAreLevelsOnTheirLetterSlots) {
  struct Case {
    int key;
    int slot;
  } cases[] = {{ALLEGRO_KEY_A, 0}, {ALLEGRO_KEY_D, 3}, {ALLEGRO_KEY_S, 18}, {ALLEGRO_KEY_W, 22}};
  for (const Case& c : cases) {
    game.onKeyDown(c.key);
    game.onKeyDown(c.key);  // a second press is still one level
    for (int i = 0; i < 26; ++i) EXPECT_EQ(game.letterKeys[i], i == c.slot) << c.key << " " << i;
    game.onKeyUp(c.key);
    for (int i = 0; i < 26; ++i) EXPECT_FALSE(game.letterKeys[i]);
  }
  game.onKeyDown(ALLEGRO_KEY_B);  // other letters are not tracked
  EXPECT_FALSE(game.letterKeys[1]);
}

TEST_F(InputTest, ZStepsThroughTheThreeCameraModes) {
  game.freeCameraPlayerControl = true;
  struct Mode {
    bool firstPerson, freeCamera;
  } expected[] = {{true, false}, {false, true}, {false, false}, {true, false}};
  for (const Mode& m : expected) {
    game.onKeyDown(ALLEGRO_KEY_Z);
    game.onKeyUp(ALLEGRO_KEY_Z);
    EXPECT_EQ(game.firstPerson, m.firstPerson);
    EXPECT_EQ(game.freeCamera, m.freeCamera);
    if (m.freeCamera) {  // free camera starts flying
      EXPECT_FALSE(game.freeCameraPlayerControl);
    }
  }
}

TEST_F(InputTest, ModifierKeys) {
  game.onKeyDown(ALLEGRO_KEY_LCTRL);
  game.onKeyDown(ALLEGRO_KEY_RCTRL);
  game.onKeyUp(ALLEGRO_KEY_RCTRL);  // releasing either clears the one flag
  EXPECT_FALSE(game.ctrlDown);

  // Both Shift keys run; running goes on while either is held.
  game.onKeyDown(ALLEGRO_KEY_RSHIFT);
  EXPECT_TRUE(game.shiftDown);
  game.onKeyDown(ALLEGRO_KEY_LSHIFT);
  EXPECT_TRUE(game.shiftDown);
  game.onKeyUp(ALLEGRO_KEY_RSHIFT);
  EXPECT_TRUE(game.shiftDown);
  game.onKeyUp(ALLEGRO_KEY_LSHIFT);
  EXPECT_FALSE(game.shiftDown);

  game.onKeyDown(ALLEGRO_KEY_SPACE);
  EXPECT_TRUE(game.spaceDown);
  game.onKeyUp(ALLEGRO_KEY_SPACE);
  EXPECT_FALSE(game.spaceDown);

  game.onKeyDown(ALLEGRO_KEY_ALT);  // toggles on press, release does nothing
  game.onKeyUp(ALLEGRO_KEY_ALT);
  EXPECT_TRUE(game.freeCameraPlayerControl);
  game.onKeyDown(ALLEGRO_KEY_ALT);
  EXPECT_FALSE(game.freeCameraPlayerControl);
}

TEST_F(InputTest, EscapeQuitsOnReleaseOnly) {
  game.onKeyDown(ALLEGRO_KEY_ESCAPE);
  EXPECT_FALSE(game.quit);
  game.onKeyUp(ALLEGRO_KEY_ESCAPE);
  EXPECT_TRUE(game.quit);
}

// Another window takes the focus: what was held is let go (its release will
// never reach the game), and motion turns nothing until the focus returns;
// the first motion after that, like the first after start-up, is measured
// from wherever the pointer was, so it turns nothing either.
TEST_F(InputTest, LosingTheFocusLetsGoAndFreezesTheMouse) {
  // A motion of (dx, dy) from the centre, and the move back to it.
  auto motion = [&](int dx, int dy, int dz) {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_MOUSE_AXES;
    e.mouse.x = 400 + dx;
    e.mouse.y = 300 + dy;
    e.mouse.dx = dx;
    e.mouse.dy = dy;
    e.mouse.dz = dz;
    game.handleEvent(e);
    e.type = ALLEGRO_EVENT_MOUSE_WARPED;
    e.mouse.x = 400;
    e.mouse.y = 300;
    e.mouse.dz = 0;
    game.handleEvent(e);
  };
  auto focus = [&](ALLEGRO_EVENT_TYPE type) {
    ALLEGRO_EVENT e{};
    e.type = type;
    game.handleEvent(e);
  };
  motion(350, 200, 1);  // the first motion after start-up: only the wheel counts
  EXPECT_EQ(game.mouseX, 400);
  EXPECT_EQ(game.mouseY, 300);
  EXPECT_FLOAT_EQ(game.zoom, 1);
  motion(10, -5, 0);
  EXPECT_EQ(game.mouseX, 410);
  EXPECT_EQ(game.mouseY, 295);

  for (int key : {ALLEGRO_KEY_W, ALLEGRO_KEY_A, ALLEGRO_KEY_S, ALLEGRO_KEY_D, ALLEGRO_KEY_SPACE,
                  ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_LCTRL})
    game.onKeyDown(key);
  game.onKeyDown(ALLEGRO_KEY_ALT);
  game.leftButtonDown = true;
  focus(ALLEGRO_EVENT_DISPLAY_SWITCH_OUT);
  EXPECT_FALSE(game.windowState.focused);
  for (bool held : game.letterKeys) EXPECT_FALSE(held);
  EXPECT_FALSE(game.spaceDown || game.shiftDown || game.ctrlDown || game.leftButtonDown);
  EXPECT_TRUE(game.freeCameraPlayerControl);  // a toggle, not a held key

  motion(100, 100, 3);  // over the window while another has the focus
  EXPECT_EQ(game.mouseX, 410);
  EXPECT_EQ(game.mouseY, 295);
  EXPECT_FLOAT_EQ(game.zoom, 1);

  // Losing the focus paused the game, and it stays paused when the focus
  // comes back, until P (or a click): the clock never counts time spent in
  // another window.
  focus(ALLEGRO_EVENT_DISPLAY_SWITCH_IN);
  EXPECT_TRUE(game.windowState.focused);
  EXPECT_TRUE(game.panels.paused);
  motion(-300, 250, 0);  // paused: nothing turns
  EXPECT_EQ(game.mouseX, 410);
  EXPECT_EQ(game.mouseY, 295);
  game.onKeyDown(ALLEGRO_KEY_P);
  EXPECT_FALSE(game.panels.paused);
  EXPECT_EQ(game.mouseX, 400);  // the pointer starts again from the centre
  EXPECT_EQ(game.mouseY, 300);
  motion(-300, 250, 0);  // back from wherever the pointer went
  EXPECT_EQ(game.mouseX, 400);
  EXPECT_EQ(game.mouseY, 300);
  motion(-10, 5, 0);
  EXPECT_EQ(game.mouseX, 390);
  EXPECT_EQ(game.mouseY, 305);
}

TEST_F(InputTest, MouseMotionAccumulatesAndIsClampedToTheWindow) {
  struct Case {
    int dx, dy, dz;
    int x, y;
    float zoom;
  } cases[] = {
      {500, 0, 0, 800, 300, 0},     // clamped at the right edge, not 900
      {-10, -400, 1, 790, 0, 1},    // clamped at the top
      {-1000, 700, 2, 0, 600, 3},   // three wheel steps in all
      {5, -5, -1, 5, 595, 2},
      {0, 0, 100, 5, 595, 44},      // the field of view stops at 1 degree
      {0, 0, -500, 5, 595, -134},   // and at 179
  };
  for (const Case& c : cases) {
    axes(c.dx, c.dy, c.dz);
    EXPECT_EQ(game.mouseX, c.x);
    EXPECT_EQ(game.mouseY, c.y);
    EXPECT_FLOAT_EQ(game.zoom, c.zoom);
  }
}

// While paused only P acts: the camera, R, the minimap, N and the movement
// keys wait; once P goes on, they act again. Seen on a random maze just
// escaped, where N would play the next one.
TEST(PausedInput, OnlyPActsWhilePaused) {
  ScratchFolder data;  // the escape's best time goes here
  ScopedEnv dataHome("XDG_DATA_HOME", data.dir.string());
  SimulatedGame simulated(5, 2);
  Game& game = simulated.game;
  // Out through the exit below the room above it, (3, 4).
  game.player.boxCenter = (glm::vec3(18, 0, 18) - game.player.position) + game.player.boxCenter;
  game.player.position = glm::vec3(18, 0, 18);
  game.cameraYaw = 0.0f;
  game.onKeyDown(ALLEGRO_KEY_W);
  testing::internal::CaptureStdout();
  for (int i = 0; i < 600 && !game.session.run.won(); ++i) game.tick();
  testing::internal::GetCapturedStdout();
  game.onKeyUp(ALLEGRO_KEY_W);
  ASSERT_TRUE(game.canStartNextMaze());

  setGameClock(stoppedClock);
  game.onKeyDown(ALLEGRO_KEY_P);
  game.onKeyUp(ALLEGRO_KEY_P);
  ASSERT_TRUE(game.panels.paused);
  struct Case {
    int key;
    const char* what;
  } cases[] = {{ALLEGRO_KEY_Z, "the camera"}, {ALLEGRO_KEY_R, "R"}, {ALLEGRO_KEY_M, "the minimap"},
               {ALLEGRO_KEY_N, "the next maze"}, {ALLEGRO_KEY_W, "walking"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.onKeyDown(c.key);
    EXPECT_FALSE(game.firstPerson);
    EXPECT_FALSE(game.presses.restart);
    EXPECT_FALSE(game.mapView.shown);
    EXPECT_FALSE(game.level.changeAsked());
    for (bool held : game.letterKeys) EXPECT_FALSE(held);
    game.onKeyUp(c.key);
  }
  game.onKeyDown(ALLEGRO_KEY_P);
  EXPECT_FALSE(game.panels.paused);
  for (const Case& c : cases) game.onKeyDown(c.key);
  EXPECT_TRUE(game.firstPerson);
  EXPECT_TRUE(game.presses.restart);
  EXPECT_TRUE(game.mapView.shown);
  EXPECT_TRUE(game.level.changeAsked());
  EXPECT_TRUE(game.letterKeys[ALLEGRO_KEY_W - 1]);
  setGameClock(nullptr);
}

// R starts the run again from nothing seen: the minimap shows only what
// the start looks on, as at the first start.
TEST(RestartInput, RForgetsTheCellsSeen) {
  SimulatedGame simulated(41, 5);
  Game& game = simulated.game;
  auto seenCount = [&] {
    int n = 0;
    for (int y = 0; y < 41; ++y)
      for (int x = 0; x < 41; ++x) n += game.mapView.seen.seen(x, y);
    return n;
  };
  const int atStart = seenCount();
  ASSERT_GT(atStart, 0);
  // Stand on floor cells far from the start: the cells seen pile up.
  for (int x = 39; x > 20; x -= 2) {
    const glm::vec3 at(static_cast<float>(x) * game.cellSize, 0.0f, 39.0f * game.cellSize);
    ASSERT_TRUE(game.sceneStack[1]->isFloorAt(at, game.cellSize)) << x;
    game.player.boxCenter = (at - game.player.position) + game.player.boxCenter;
    game.player.position = at;
    game.tick();
  }
  ASSERT_GT(seenCount(), atStart);
  game.onKeyDown(ALLEGRO_KEY_R);
  game.tick();
  EXPECT_EQ(game.player.position, game.session.start.position);
  EXPECT_EQ(seenCount(), atStart);
}
