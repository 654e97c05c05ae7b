#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "world/CameraClearance.h"
#include "app/Game.h"

namespace {

// A grid from rows of text, '#' solid and '.' open; row j is along z, the
// character i along x, as the maze image's pixels are.
CollisionGrid gridFrom(const std::vector<std::string>& rows) {
  CollisionGrid grid(rows[0].size(), std::vector<uint8_t>(rows.size(), 1));
  for (size_t j = 0; j < rows.size(); ++j)
    for (size_t i = 0; i < rows[j].size(); ++i) grid[i][j] = rows[j][i] == '#' ? 0 : 1;
  return grid;
}

// A game with start-up's defaults on a hand-made grid, no window.
struct ThirdPersonCamera : testing::Test {
  Game game{NoRun{}};
  void SetUp() override {
    game.setWindowDefaults();
    game.setCameraDefaults();
    game.setInputDefaults();
  }
  void place(glm::vec3 p, float yaw, float pitch) {
    game.player.position = p;
    game.player.boxCenter = p + glm::vec3(0, 1, 0);
    game.cameraYaw = yaw;
    game.cameraPitch = pitch;
  }
  // Where the camera stands 10 back along the look direction, as it does
  // with nothing in the way.
  glm::vec3 unobstructed() const {
    const glm::vec3& p = game.player.position;
    const glm::vec3& d = game.cameraDirection;
    return glm::vec3(p.x - d.x * 10.0f, (p.y + 2.0f) - d.y * 10.0f, p.z - d.z * 10.0f);
  }
};

}  // namespace

// The placements: exactly the usual one in open ground; otherwise on the
// line from the head, short of the first wall or the floor by the margin.
TEST_F(ThirdPersonCamera, PlacementTable) {
  // Cells are 6 wide: cell (i, j) covers x from 6i - 3 to 6i + 3.
  const std::vector<std::string> room = {"#######", "#.....#", "#.....#", "#.....#", "#######"};
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    glm::vec3 player;
    float yaw, pitch;
    bool pulledIn;
  } cases[] = {
      // Facing +z in the middle of a large hall: nothing within 10.
      {"open ground", std::vector<std::string>(9, "........."), {24, 0, 24}, 0.0f, -0.785f, false},
      // Backed against the room's north wall (z = 3), looking level along +z.
      {"against a wall", room, {18, 0, 4.5f}, 0.0f, 0.0f, true},
      // In the north-west corner, looking away from it, diagonally down.
      {"in a corner", room, {4.5f, 0, 4.5f}, 0.785f, -0.3f, true},
      // Looking steeply up: the camera would sink under the floor.
      {"looking up", room, {18, 0, 12}, 0.0f, 1.5f, true},
      // No maze at all: only the floor counts.
      {"no grid, level", {}, {0, 0, 0}, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (!c.rows.empty()) game.mazeGrid = gridFrom(c.rows);
    place(c.player, c.yaw, c.pitch);
    game.tick();
    glm::vec3 cam = game.cameraPosition;
    if (!c.pulledIn) {
      EXPECT_EQ(cam, unobstructed());  // bit for bit
      EXPECT_EQ(game.followCamera.distance, 10.0f);
      continue;
    }
    EXPECT_LT(game.followCamera.distance, 10.0f);
    // Still on the line from the head, behind it.
    glm::vec3 head = c.player + glm::vec3(0, 2, 0);
    glm::vec3 along = head - cam;
    EXPECT_NEAR(glm::length(glm::cross(along, game.cameraDirection)), 0.0f, 1e-4);
    EXPECT_GE(glm::dot(along, game.cameraDirection), 0.0f);
    // Clear of the floor and of every solid cell by the margin.
    EXPECT_GE(cam.y, 0.3f - 1e-4f);
    for (size_t i = 0; i < game.mazeGrid.size(); ++i)
      for (size_t j = 0; j < game.mazeGrid[i].size(); ++j) {
        if (game.mazeGrid[i][j] != 0 || cam.y > 8.3f) continue;
        float dx = std::fabs(cam.x - 6.0f * i), dz = std::fabs(cam.z - 6.0f * j);
        EXPECT_TRUE(dx >= 3.3f - 1e-4f || dz >= 3.3f - 1e-4f) << "inside cell " << i << "," << j;
      }
  }
}

// Pulled in at once when a wall comes between, eased back out over ticks
// when the way clears, ending exactly where the open-ground camera stands.
TEST_F(ThirdPersonCamera, PulledInAtOnceAndEasedBackOut) {
  game.mazeGrid = gridFrom({"#######", "#.....#", "#.....#", "#.....#", "#######"});
  place({18, 0, 4.5f}, 0.0f, 0.0f);  // backed against the north wall
  game.tick();
  float pulled = game.followCamera.distance;
  EXPECT_NEAR(pulled, 4.5f - 3.0f - 0.3f, 1e-4);  // 1.5 to the wall's face, less the margin
  game.mazeGrid.clear();  // the wall is gone
  float last = pulled;
  int ticks = 0;
  while (game.followCamera.distance < 10.0f && ticks < 600) {
    game.tick();
    EXPECT_GT(game.followCamera.distance, last);  // always out, never a jump back in
    EXPECT_LE(game.followCamera.distance - last, 0.9f);  // a little at a time
    last = game.followCamera.distance;
    ++ticks;
  }
  EXPECT_GT(ticks, 10);
  EXPECT_EQ(game.followCamera.distance, 10.0f);
  EXPECT_EQ(game.cameraPosition, unobstructed());
}

TEST(CameraClearance, HeadInsideABoxAndDegenerateInputs) {
  CollisionGrid grid = gridFrom({"###", "#.#", "###"});
  // The head squeezed into the margin of a wall: that wall is not counted,
  // the others still are.
  float d = clearCameraDistance(grid, 6.0f, 8.0f, {6, 2, 3.2f}, {0, 0, 1}, 10.0f, 0.3f);
  EXPECT_FLOAT_EQ(d, 10.0f);
  d = clearCameraDistance(grid, 6.0f, 8.0f, {6, 2, 6}, {0, 0, -1}, 10.0f, 0.3f);
  EXPECT_FLOAT_EQ(d, 9.0f - 0.3f - 6.0f);  // the south wall's face at z = 9, less the margin
  // Above the walls' tops the line passes over them.
  d = clearCameraDistance(grid, 6.0f, 8.0f, {6, 9, 6}, {0, 0, 1}, 10.0f, 0.3f);
  EXPECT_FLOAT_EQ(d, 10.0f);
  // Nonsense never makes the distance grow or turn into NaN.
  glm::vec3 nan(std::nanf(""));
  EXPECT_LE(clearCameraDistance(grid, 6.0f, 8.0f, nan, {0, 0, 1}, 10.0f, 0.3f), 10.0f);
  EXPECT_EQ(clearCameraDistance(grid, 0.0f, 8.0f, {6, 2, 6}, {0, 0, 1}, 10.0f, 0.3f), 10.0f);
}
