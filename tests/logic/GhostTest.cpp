// The ghost of a maze's best run: made from the run kept when the best time
// was set, it sets off with the player and walks the run tick by tick; the
// splits say the time against it; a best time without its run has no ghost.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ScopedEnv.h"
#include "ScratchFolder.h"
#include "SimulatedGame.h"
#include "app/BestTimes.h"
#include "app/RunArchive.h"

namespace {

// Out of the 5 x 5 maze of seed 2 through its exit (3, 4), walking from the
// start (which faces +z, down a dead end): a quarter turn left to look along
// the top corridor, W to its end, a quarter turn right, and down and out.
struct GhostTest : testing::Test {
  ScratchFolder data;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.dir.string()};
  SimulatedGame simulated{5, 2};
  Game& game = simulated.game;

  // Plays `ticks` ticks holding W (and Shift when running), turning to
  // walk down the maze's right-hand corridor once at (3, 1).
  void walkOut(bool running) {
    if (running) game.onKeyDown(ALLEGRO_KEY_LSHIFT);
    game.onKeyDown(ALLEGRO_KEY_W);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2000 && !game.session.run.won(); ++i) walkTick();
    testing::internal::GetCapturedStdout();
    game.onKeyUp(ALLEGRO_KEY_W);
    if (running) game.onKeyUp(ALLEGRO_KEY_LSHIFT);
  }
  // A tick of that walk, W held: the turns as the player comes to them.
  void walkTick() {
    const glm::vec3& p = game.player.position;
    if (game.cameraYaw < 0.5f && p.x < 7.0f && p.z < 7.0f)
      game.mouseX = game.windowWidth / 2 - 523;  // look along +x
    else if (game.cameraYaw > 1.0f && p.x >= 17.9f)
      game.mouseX = game.windowWidth / 2 + 523;  // look along +z
    game.tick();
  }
  // R, as a key: the next tick starts again.
  void again() {
    game.onKeyDown(ALLEGRO_KEY_R);
    game.onKeyUp(ALLEGRO_KEY_R);
    game.tick();
  }
};

}  // namespace

TEST_F(GhostTest, TheBestRunWalksAgainBesideThePlayer) {
  // The start faces +x along the top corridor (the open way).
  EXPECT_FALSE(game.ghost.ready());  // no best run yet
  walkOut(false);
  ASSERT_TRUE(game.session.run.escaped);
  const uint32_t bestTime = game.session.run.ticks;
  again();
  ASSERT_TRUE(game.ghost.ready());

  // The same inputs again: the ghost stands where the player stands, every
  // tick, and each split is even.
  RunFile best;
  ASSERT_TRUE(bestRunOf(game.session.mazeHash, bestTime, best));
  game.beginRunAt(best.start);
  game.ghost.prepare(game);
  int splits = 0;
  for (const TickInput& in : best.inputs) {
    testing::internal::CaptureStdout();
    game.simulate(in);
    testing::internal::GetCapturedStdout();
    game.ghost.follow(game);
    ASSERT_EQ(game.ghost.position(), game.player.position);
    if (game.ghost.splitTicksLeft == Ghost::kSplitShownTicks) {
      ++splits;
      EXPECT_EQ(game.ghost.splitDifference, 0);
    }
  }
  EXPECT_GE(splits, 2);
  EXPECT_TRUE(game.session.run.escaped);
}

TEST_F(GhostTest, RunningBeatsTheWalkAtTheSplitsAndItsGhostIsTheNewBest) {
  walkOut(false);
  again();
  ASSERT_TRUE(game.ghost.ready());
  // Running, the player is ahead at every split; the ghost still walks.
  game.onKeyDown(ALLEGRO_KEY_LSHIFT);
  game.onKeyDown(ALLEGRO_KEY_W);
  int ahead = 0;
  testing::internal::CaptureStdout();
  for (int i = 0; i < 2000 && !game.session.run.won(); ++i) {
    walkTick();
    if (game.ghost.splitTicksLeft == Ghost::kSplitShownTicks) {
      EXPECT_LT(game.ghost.splitDifference, 0);
      ++ahead;
    }
    if (game.session.run.started && !game.session.run.won()) {
      EXPECT_LE(glm::length(game.ghost.position() - game.session.start.position),
                glm::length(game.player.position - game.session.start.position) + 1e-4f);
    }
  }
  testing::internal::GetCapturedStdout();
  EXPECT_GE(ahead, 2);
  ASSERT_TRUE(game.session.newBest);
  // The new best's ghost races the next run.
  again();
  ASSERT_TRUE(game.ghost.ready());
  RunFile best;
  ASSERT_TRUE(bestRunOf(game.session.mazeHash, *game.session.bestTicks, best));
  EXPECT_TRUE(best.inputs.back().run);  // the run that ran
}

// A best time with no run of its own (kept before runs were, or another
// game's without its file), or a run of another time: no ghost.
TEST_F(GhostTest, ABestTimeWithoutItsRunHasNoGhost) {
  walkOut(false);
  const std::string folder = mazeRunsFolder(game.session.mazeHash);
  std::filesystem::remove(folder + "/best.tvr");
  again();
  EXPECT_FALSE(game.ghost.ready());
  std::filesystem::copy_file(folder + "/last.tvr", folder + "/best.tvr");
  again();
  EXPECT_TRUE(game.ghost.ready());
  // A better time in the record than the kept run's.
  testing::internal::CaptureStdout();
  game.session.bestTimes.record(game.session.mazeHash, 3);
  testing::internal::GetCapturedStdout();
  game.session.bestTicks = 3u;
  again();
  EXPECT_FALSE(game.ghost.ready());
}
