#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "GlTestMain.h"
#include "TempFiles.h"

namespace {

// The test game with a level of floor only and the sky, the player in the
// middle of it and the camera at head height looking level along +z.
struct FrameTest : testing::Test {
  Game& game = testGame();
  void SetUp() override {
    const std::vector<MazeCell> floor(9 * 9, MazeCell{255, 255, 255, 255});
    captureStdout([&] {
      game.sceneStack.resize(9);
      game.sceneStack[1] = std::make_unique<Scene>();
      game.mazeGrid = game.sceneStack[1]->buildFromCells(floor, 9, 9, 8.0f, 6.0f, game.textureProgram).grid;
      game.buildSkybox(500.0f);
      game.particles.init(game.particleProgram);
      fillParticleColors(game.particles.colors);
      game.gui.init(game.guiProgram);
    });
    game.player.position = glm::vec3(24, 0, 24);
    game.player.boxCenter = glm::vec3(24, 1, 24);
    game.cameraPosition = glm::vec3(24, 2, 24);
    game.cameraDirection = glm::vec3(0, 0, 1);
    game.cameraUp = glm::vec3(0, 1, 0);
    game.zoom = 0;
  }
  void TearDown() override {
    releaseLevel(game);
  }
  glm::ivec3 pixel(int x, int yFromTop) {
    unsigned char p[4];
    glReadPixels(x, 599 - yFromTop, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
  }
};

}  // namespace

TEST_F(FrameTest, SkyAboveTheHorizonFloorBelow) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.drawWorld();
  for (int x : {100, 400, 700}) {
    glm::ivec3 sky = pixel(x, 20);
    EXPECT_GT(sky.b, sky.r + 30) << "sky at " << x << ": " << sky.r << "," << sky.g << "," << sky.b;
    glm::ivec3 grass = pixel(x, 580);
    EXPECT_GT(grass.g, grass.r + 20) << "floor at " << x;
    EXPECT_GT(grass.g, grass.b + 20) << "floor at " << x;
  }
  EXPECT_EQ(game.projection, perspectiveMatrixForTest(45.0f));
  game.drawOverlay();
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
  EXPECT_EQ(game.view, glm::mat4(1.0f));
  EXPECT_TRUE(glErrors().empty());
}

// Looking down from above the head, the third-person pass shows the
// player's own model under the eye. In first person the model is not drawn
// and the floor shows instead; nor is it in third person when the eye comes
// within reach of the model (a wall behind pulled the camera in), and half
// way between it is blended over the floor.
TEST_F(FrameTest, TheOwnBodyIsNotDrawnWhereItWouldFillTheView) {
  game.cameraDirection = glm::normalize(glm::vec3(0, -1, 0.05f));
  game.cameraUp = glm::vec3(0, 0, 1);
  ASSERT_TRUE(game.player.model.ready);
  auto centre = [&](bool firstPerson, float eyeHeight) {
    game.cameraPosition = glm::vec3(24, eyeHeight, 24);
    game.firstPerson = firstPerson;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    return pixel(400, 300);
  };
  glm::ivec3 body = centre(false, 4.5f);   // 2.5 above the model: whole
  EXPECT_EQ(game.player.model.opacity, 1.0f);
  glm::ivec3 floor = centre(true, 4.5f);
  glm::ivec3 inside = centre(false, 2.0f);  // at the head: not drawn
  EXPECT_EQ(game.player.model.opacity, 0.0f);
  glm::ivec3 floorAtHead = centre(true, 2.0f);
  glm::ivec3 half = centre(false, 3.25f);   // 1.25 above: half faded, blended
  EXPECT_EQ(game.player.model.opacity, 0.5f);
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  glm::ivec3 floorHalfWay = centre(true, 3.25f);
  game.firstPerson = false;
  game.player.model.opacity = 1.0f;
  EXPECT_GT(floor.g, floor.r + 20) << "grass under the eye in first person";
  EXPECT_GT(floor.g, floor.b + 20);
  EXPECT_NE(body, floor) << "the model stands under the eye in third person";
  EXPECT_EQ(inside, floorAtHead) << "an eye inside the model sees through it";
  EXPECT_NE(half, floorHalfWay) << "half faded is still to be seen";
  EXPECT_TRUE(glErrors().empty());
}

TEST_F(FrameTest, ZoomNarrowsTheView) {
  game.zoom = 5;
  game.drawWorld();
  EXPECT_EQ(game.projection, perspectiveMatrixForTest(40.0f));
}

// The floor-only level has an exit on every border cell, so a column of
// light stands over each: looking level at the one at (8, 4), it adds warm
// light over what is behind it. Without the columns that pixel is the sky.
TEST_F(FrameTest, LightsStandOverTheExits) {
  game.cameraDirection = glm::vec3(1, 0, 0);
  auto centre = [&] {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    return pixel(400, 300);
  };
  GoalMarkers& markers = game.sceneStack[1]->markers;
  EXPECT_EQ(markers.count(), 32);
  glm::ivec3 lit = centre();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_TRUE(depthWrites);
  markers.release();
  glm::ivec3 plain = centre();
  EXPECT_GT(lit.r, plain.r + 60) << lit.r << " over " << plain.r;
  EXPECT_GT(lit.g, plain.g + 40);
  EXPECT_GE(lit.b, plain.b);  // added, never darker
  EXPECT_TRUE(glErrors().empty());
}

// The free camera takes the sky with it: high above the maze the sky is
// still there, and it never hides the maze below.
TEST_F(FrameTest, TheSkyGoesWithTheFreeCamera) {
  game.freeCamera = true;
  game.cameraPosition = glm::vec3(24, 700, 24);  // far above the player's sky cube
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.drawWorld();
  glm::ivec3 sky = pixel(400, 20);
  EXPECT_GT(sky.b, sky.r + 30) << sky.r << "," << sky.g << "," << sky.b;
  EXPECT_GT(sky.b, 150) << "not the dark blue behind the sky";
  game.cameraPosition = glm::vec3(24, 300, 24);
  game.cameraDirection = glm::normalize(glm::vec3(0, -1, 0.001f));
  game.cameraUp = glm::vec3(0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.drawWorld();
  glm::ivec3 below = pixel(380, 280);  // beside the player's model in the middle
  EXPECT_GT(below.g, below.b + 20) << "the floor, seen from 300 above";
  game.freeCamera = false;
  EXPECT_TRUE(glErrors().empty());
}

TEST_F(FrameTest, TicksAndFramesAllocateNothing) {
  game.onKeyDown(ALLEGRO_KEY_W);
  game.leftButtonDown = true;
  for (int i = 0; i < 5; ++i) {
    game.tick();
    game.drawFrame();
  }
  size_t before = allocationCount();
  for (int i = 0; i < 30; ++i) {
    game.tick();
    game.drawFrame();
  }
  EXPECT_EQ(allocationCount() - before, 0u);
  EXPECT_GT(game.particles.liveCount, 0);  // particles and text were part of it
  game.onKeyUp(ALLEGRO_KEY_W);
  game.leftButtonDown = false;
  EXPECT_TRUE(glErrors().empty());
}

TEST_F(FrameTest, OpenGlErrorsAreFoundAndReported) {
  uint64_t before = game.counters.openglErrors;
  game.drawFrame();
  EXPECT_EQ(game.counters.openglErrors, before);
  glEnable(0x7FFF);  // not a capability: GL_INVALID_ENUM
  std::string out = captureStdout([&] { game.drawFrame(); });
  EXPECT_EQ(game.counters.openglErrors, before + 1);
  EXPECT_NE(out.find("OpenGL error 0x0500 in frame "), std::string::npos) << out;
  game.counters.openglErrors = before;  // the error was ours, not the game's
}
