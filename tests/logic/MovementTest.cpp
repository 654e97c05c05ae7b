#include <gtest/gtest.h>

#include <cmath>

#include "app/Game.h"

namespace {

// A game at start-up's defaults with no window: camera looking along +z
// (yaw 0, pitch -0.785), the player at the origin, an empty maze.
struct MovementTest : testing::Test {
  Game game{NoRun{}};
  void SetUp() override {
    game.setWindowDefaults();
    game.setCameraDefaults();
    game.setInputDefaults();
  }
  void hold(int key) { game.onKeyDown(key); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) game.tick();
  }
  // One solid cell (i, j) in a grid of open cells.
  void solidCell(int columns, int rows, int i, int j) {
    game.mazeGrid.assign(columns, std::vector<uint8_t>(rows, 1));
    game.mazeGrid[i][j] = 0;
  }
  void placePlayer(glm::vec3 p) {
    game.player.boxCenter = p + glm::vec3(0, 1, 0);
    game.player.position = p;
  }
};

}  // namespace

TEST_F(MovementTest, WalkingAndRunningForASecond) {
  struct Case {
    bool run;
    float distance;
  } cases[] = {{false, 6.0f}, {true, 60.0f}};
  for (const Case& c : cases) {
    SetUp();
    placePlayer(glm::vec3(0));
    game.cameraYaw = 0;
    if (c.run) hold(ALLEGRO_KEY_LSHIFT);
    hold(ALLEGRO_KEY_W);
    ticks(60);
    glm::vec3 p = game.player.position;
    float a = 0.0f - 1.57f;
    glm::vec3 f(std::cos(a), 0, -std::sin(a));
    EXPECT_NEAR(glm::length(p), c.distance, c.distance * 1e-5);
    EXPECT_NEAR(glm::dot(glm::normalize(p), f), 1.0f, 1e-6);  // along the flat forward vector
    EXPECT_EQ(p.y, 0.0f);                                      // never changes height
    EXPECT_EQ(game.player.boxCenter, p + glm::vec3(0, 1, 0));
  }
}

TEST_F(MovementTest, KeyCombinations) {
  struct Case {
    std::vector<int> keys;
    float perTick;
  } cases[] = {
      {{ALLEGRO_KEY_W, ALLEGRO_KEY_D}, 0.1f},  // normalised: a diagonal is not faster
      {{ALLEGRO_KEY_A, ALLEGRO_KEY_S}, 0.1f},
      {{ALLEGRO_KEY_W, ALLEGRO_KEY_S}, 0.0f},
      {{ALLEGRO_KEY_A, ALLEGRO_KEY_D}, 0.0f},
      {{ALLEGRO_KEY_D}, 0.1f},
  };
  for (const Case& c : cases) {
    SetUp();
    placePlayer(glm::vec3(0));
    game.player.direction = glm::vec3(0, 0, 1);
    for (int k : c.keys) hold(k);
    ticks(1);
    EXPECT_NEAR(glm::length(game.player.position), c.perTick, 1e-6);
    if (c.perTick == 0.0f) {
      EXPECT_EQ(game.player.direction, glm::vec3(0, 0, 1));
    }
  }
}

// Opposite keys cancel exactly, whatever the camera's angle: all four held
// move nothing. Any other combination moves by the unchanged rule:
// m = f, then - right, - f, + right for W, A, S, D, normalised.
TEST_F(MovementTest, OppositeKeysCancelExactlyAndTheRestIsUnchanged) {
  const int keys[4] = {ALLEGRO_KEY_W, ALLEGRO_KEY_A, ALLEGRO_KEY_S, ALLEGRO_KEY_D};
  for (float yaw : {0.0f, 0.3f, 1.0f, 2.2f, -4.1f, 100.0f}) {
    for (int mask = 1; mask < 16; ++mask) {
      SetUp();
      placePlayer(glm::vec3(0));
      game.player.direction = glm::vec3(0, 0, 1);
      game.cameraYaw = yaw;
      game.updateCamera();  // cameraRight for this yaw
      for (int k = 0; k < 4; ++k)
        if (mask & (1 << k)) hold(keys[k]);
      bool w = mask & 1, a = mask & 2, s = mask & 4, d = mask & 8;
      if (w && s) w = s = false;
      if (a && d) a = d = false;
      // The movement vector of the keys that remain, step by step.
      float ang = yaw - 1.57f;
      glm::vec3 f(static_cast<float>(std::cos(static_cast<double>(ang))), 0.0f,
                  -static_cast<float>(std::sin(static_cast<double>(ang))));
      glm::vec3 m(0.0f);
      if (w) m = f;
      if (a) m = m - game.cameraRight;
      if (s) m = m - f;
      if (d) m = m + game.cameraRight;
      if (m != glm::vec3(0.0f))
        m = m * (1.0f / static_cast<float>(std::sqrt(static_cast<double>(m.x * m.x + m.y * m.y + m.z * m.z))));
      ticks(1);
      SCOPED_TRACE(testing::Message() << "yaw " << yaw << " keys " << mask);
      EXPECT_EQ(game.player.position, m * 0.1f);
      if (!w && !a && !s && !d) {
        EXPECT_EQ(game.player.direction, glm::vec3(0, 0, 1));
      }
    }
  }
}

TEST_F(MovementTest, BlockedProbeAtTheCellEdgeKeepsTheHeading) {
  // Solid cell (1, 0) covers x 3..9, z -3..3.
  solidCell(2, 1, 1, 0);
  placePlayer(glm::vec3(2.4f, 0, 0));
  game.cameraYaw = 1.57f;  // f = (1, 0, -0)
  hold(ALLEGRO_KEY_W);
  ticks(1);
  EXPECT_EQ(game.player.position, glm::vec3(2.4f, 0, 0));
  EXPECT_EQ(game.player.direction, glm::vec3(0, 0, 1));
  EXPECT_EQ(game.player.boxCenter, glm::vec3(2.4f, 1, 0));
}

TEST_F(MovementTest, SlidesAlongAWallAtFortyFiveDegrees) {
  solidCell(2, 3, 1, 1);  // x 3..9, z 3..9
  placePlayer(glm::vec3(2.45f, 0, 6));  // box 0.05 short of the wall's face at x = 3
  game.cameraYaw = 1.57f + 0.785398f;  // f about (0.707, 0, -0.707)
  hold(ALLEGRO_KEY_W);
  ticks(1);
  glm::vec3 p = game.player.position;
  EXPECT_EQ(p.x, 2.45f);
  EXPECT_NEAR(p.z, 6.0f - 0.1f * std::sin(0.785398f), 1e-4);  // about 0.07 along z
  EXPECT_EQ(game.player.direction.x, 0.0f);
  EXPECT_NEAR(game.player.direction.z, -0.7071f, 1e-3);
}

// Footsteps only for a real move: pressed square against a wall the player
// creeps along it by a rounding's breadth (the look is never exactly square
// to it), which is no walking. Sliding along a wall at an angle, or walking
// free, is.
TEST_F(MovementTest, NoFootstepsPressedAgainstAWall) {
  struct Case {
    const char* what;
    float yaw;
    glm::vec3 start;
    bool steps;
  } cases[] = {
      {"square against the wall", 0.0f, glm::vec3(6, 0, 2.4f), false},
      {"at forty-five degrees along it", 1.57f + 0.785398f, glm::vec3(2.45f, 0, 6), true},
      {"in the open", 0.0f, glm::vec3(6, 0, -30.0f), true},
  };
  for (const Case& c : cases) {
    SetUp();
    solidCell(2, 3, 1, 1);  // x 3..9, z 3..9
    placePlayer(c.start);
    game.cameraYaw = c.yaw;
    game.sound.cues.reset();
    game.sound.footstepsCued = 0;
    hold(ALLEGRO_KEY_W);
    ticks(3 * 60);
    EXPECT_EQ(game.sound.footstepsCued > 0, c.steps) << c.what << ": " << game.sound.footstepsCued;
  }
}

TEST_F(MovementTest, DiagonalIntoACornerThenStuckThenFree) {
  // Solid cell (1, 1): x 3..9, z 3..9. Approach its corner (3, 3) diagonally.
  solidCell(3, 3, 1, 1);
  placePlayer(glm::vec3(2.45f, 0, 2.45f));  // box corner at (2.95, 2.95)
  game.cameraYaw = 1.57f - 0.785398f;       // f about (0.707, 0, 0.707)
  hold(ALLEGRO_KEY_W);
  ticks(1);
  glm::vec3 inside = game.player.position;
  EXPECT_GT(inside.x, 2.5f);  // neither single-axis probe touched: the full diagonal step
  EXPECT_GT(inside.z, 2.5f);
  ticks(3);
  EXPECT_EQ(game.player.position, inside);  // overlapping the corner, pushing on: stays
  game.onKeyUp(ALLEGRO_KEY_W);
  game.cameraYaw = 1.57f + 3.14159f;  // f about (-1, 0, 0): away along x
  hold(ALLEGRO_KEY_W);
  ticks(1);
  EXPECT_LT(game.player.position.x, inside.x);
  EXPECT_EQ(game.player.position.z, inside.z);
}

TEST_F(MovementTest, NothingBlocksOutsideTheGrid) {
  // A 3 x 3 room walled all round but for an opening at (1, 2).
  game.mazeGrid = {{0, 0, 0}, {0, 1, 1}, {0, 0, 0}};
  placePlayer(glm::vec3(6, 0, 6));
  game.cameraYaw = 0.0f;  // f about (0, 0, 1): out through the opening
  hold(ALLEGRO_KEY_LSHIFT);
  hold(ALLEGRO_KEY_W);
  ticks(30);
  EXPECT_GT(game.player.position.z, 30.0f);
  EXPECT_NEAR(game.player.position.x, 6.0f, 0.1f);
  game.mazeGrid.clear();  // an empty grid blocks nothing either
  ticks(5);
  EXPECT_GT(game.player.position.z, 34.0f);
}

TEST_F(MovementTest, HeldButtonTurnsThePlayerToTheCamerasForward) {
  placePlayer(glm::vec3(1, 0, 1));
  game.cameraYaw = 1.57f;
  game.leftButtonDown = true;
  ticks(1);
  EXPECT_EQ(game.player.position, glm::vec3(1, 0, 1));
  EXPECT_EQ(game.player.direction, glm::vec3(1, 0, -0.0f));
}

TEST_F(MovementTest, FirstTickCameraAndMouseTurn) {
  ticks(1);
  // (0, sin(-0.785), cos(-0.785)), about (0, -0.707, 0.707)
  const double pitch = -0.785f;
  EXPECT_EQ(game.cameraDirection,
            glm::vec3(0.0f, static_cast<float>(std::sin(pitch)), static_cast<float>(std::cos(pitch))));
  EXPECT_NEAR(game.cameraDirection.y, -0.7068f, 1e-4);
  // 10 back from the head point: about (0, 9.07, -7.07)
  EXPECT_EQ(game.cameraPosition.x, 0.0f);
  EXPECT_NEAR(game.cameraPosition.y, 9.0682518f, 1e-5);
  EXPECT_NEAR(game.cameraPosition.z, -7.0738827f, 1e-5);
  EXPECT_EQ(game.cameraUp, glm::cross(game.cameraRight, game.cameraDirection));

  ALLEGRO_MOUSE_EVENT m{};
  m.dx = 100;
  m.dy = 100;
  game.onMouseAxes(m);
  ticks(1);
  EXPECT_NEAR(game.cameraYaw, -0.3f, 1e-6);
  EXPECT_NEAR(game.cameraPitch, -0.785f - 0.3f, 1e-6);
  EXPECT_EQ(game.mouseX, 400);  // the motion is used up
  EXPECT_EQ(game.mouseY, 300);
  for (int i = 0; i < 10; ++i) {
    game.onMouseAxes(m);
    ticks(1);
  }
  EXPECT_EQ(game.cameraPitch, -1.57f);
  m.dy = -300;
  for (int i = 0; i < 10; ++i) {
    game.onMouseAxes(m);
    ticks(1);
  }
  EXPECT_EQ(game.cameraPitch, 1.57f);
}

TEST_F(MovementTest, FirstPersonSitsAtTheHead) {
  placePlayer(glm::vec3(3, 0, 4));
  game.firstPerson = true;
  ticks(1);
  EXPECT_EQ(game.cameraPosition, glm::vec3(3, 2, 4));
}

TEST_F(MovementTest, FreeCameraFliesAndThePlayerStays) {
  placePlayer(glm::vec3(0));
  game.onKeyDown(ALLEGRO_KEY_Z);
  game.onKeyDown(ALLEGRO_KEY_Z);  // free camera, keys fly the camera
  ticks(1);
  glm::vec3 c0 = game.cameraPosition;
  hold(ALLEGRO_KEY_W);
  ticks(1);
  EXPECT_EQ(game.cameraPosition, c0 + game.cameraDirection);  // vertical part included
  game.onKeyUp(ALLEGRO_KEY_W);
  hold(ALLEGRO_KEY_SPACE);
  glm::vec3 c1 = game.cameraPosition;
  ticks(2);
  EXPECT_EQ(game.cameraPosition, c1 + glm::vec3(0, 2, 0));
  game.onKeyUp(ALLEGRO_KEY_SPACE);
  hold(ALLEGRO_KEY_LCTRL);
  ticks(1);
  EXPECT_NEAR(glm::length(game.cameraPosition - (c1 + glm::vec3(0, 1, 0))), 0.0f, 1e-6);
  EXPECT_EQ(game.player.position, glm::vec3(0));

  // Alt hands the keys to the player; the camera stays where it is.
  game.onKeyUp(ALLEGRO_KEY_LCTRL);
  game.onKeyDown(ALLEGRO_KEY_ALT);
  glm::vec3 c2 = game.cameraPosition;
  hold(ALLEGRO_KEY_W);
  ticks(10);
  EXPECT_EQ(game.cameraPosition, c2);
  EXPECT_NEAR(glm::length(game.player.position), 1.0f, 1e-5);
}
