// A won run is kept as a run file, and verifying it plays it again without
// a window: it holds; a byte changed in its inputs makes it part at a tick;
// another maze is told apart; other bytes are not a run file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "ScopedEnv.h"
#include "ScratchFolder.h"
#include "SimulatedGame.h"
#include "app/RunArchive.h"
#include "app/VerifyCommand.h"
#include "cli/RandomMazeCommand.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct VerifyTest : testing::Test {
  ScratchFolder data;
  ScopedEnv dataHome{"XDG_DATA_HOME", data.dir.string()};
  std::string runs;
  uint32_t clock = 0;

  void SetUp() override {
    // Out of the 5 x 5 maze of seed 2 through its exit (3, 4), from the
    // room above it, a turn of the mouse on the way.
    SimulatedGame simulated(5, 2);
    Game& game = simulated.game;
    game.player.boxCenter = (glm::vec3(18, 0, 18) - game.player.position) + game.player.boxCenter;
    game.player.position = glm::vec3(18, 0, 18);
    game.cameraYaw = 0.0f;
    game.recorder.begin(game.runStart());
    game.onKeyDown(ALLEGRO_KEY_W);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 600 && !game.session.run.won(); ++i) {
      if (i == 5) game.mouseX = game.windowWidth / 2 + 3;  // a small look right and back
      if (i == 6) game.mouseX = game.windowWidth / 2 - 3;
      game.tick();
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(game.session.run.escaped);
    clock = game.session.run.ticks;
    runs = mazeRunsFolder(game.session.mazeHash);
  }
};

}  // namespace

TEST_F(VerifyTest, AKeptRunHoldsAndABytesChangeMakesItPart) {
  const std::string last = runs + "/last.tvr", best = runs + "/best.tvr";
  ASSERT_FALSE(readAll(last).empty());
  EXPECT_EQ(readAll(best), readAll(last));  // the first escape is the best
  RunVerdict v = verifyRunFile(last, "");
  EXPECT_EQ(v.kind, RunVerdict::Kind::Holds) << v.why;
  EXPECT_EQ(v.result, RunResult::Escaped);
  EXPECT_EQ(v.clockTicks, clock);
  EXPECT_EQ(v.maze, "Random maze 5 x 5, seed 2");

  // The mouse's look right: its tick's byte (a small motion, +3) made +2.
  RunFile run;
  std::string why;
  ASSERT_TRUE(readRunFile(last, run, why)) << why;
  ASSERT_EQ(run.inputs[5].lookX, 3);
  const std::string bytes = readAll(last);
  const std::string inputs = encodeInputs(run.inputs);
  const size_t token = inputs.find(static_cast<char>(3u << 3));  // a small motion, x +3
  ASSERT_NE(token, std::string::npos);
  const size_t at = bytes.size() - inputs.size() + token;
  std::string changed = bytes;
  changed[at] = static_cast<char>(2u << 3);
  writeAll(data.path("changed.tvr"), changed);
  v = verifyRunFile(data.path("changed.tvr"), "");
  EXPECT_EQ(v.kind, RunVerdict::Kind::DoesNotHold);
  EXPECT_EQ(v.why, "its state differs from the run's at tick 59");
}

TEST_F(VerifyTest, TheMazeIsTheRunsOwnOrOneThatIsTheSame) {
  const std::string last = runs + "/last.tvr";
  testing::internal::CaptureStdout();
  ASSERT_EQ(runSaveRandomCommand(5, 2, data.path("same.png")), 0);
  ASSERT_EQ(runSaveRandomCommand(5, 3, data.path("other.png")), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(verifyRunFile(last, data.path("same.png")).kind, RunVerdict::Kind::Holds);
  RunVerdict v = verifyRunFile(last, data.path("other.png"));
  EXPECT_EQ(v.kind, RunVerdict::Kind::MazeChanged);
  v = verifyRunFile(last, data.path("missing.png"));
  EXPECT_EQ(v.kind, RunVerdict::Kind::NoMaze);
  EXPECT_EQ(v.why.rfind("its maze " + data.path("missing.png") + " cannot be read: ", 0), 0u) << v.why;

  writeAll(data.path("noise.tvr"), std::string(300, '\x07'));
  v = verifyRunFile(data.path("noise.tvr"), "");
  EXPECT_EQ(v.kind, RunVerdict::Kind::NotARun);
  EXPECT_EQ(v.why, "it is not a run file");
  v = verifyRunFile(data.path("nothing here.tvr"), "");
  EXPECT_EQ(v.kind, RunVerdict::Kind::NotARun);
}
