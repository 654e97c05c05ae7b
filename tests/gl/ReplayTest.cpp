// A run watched in the window: any moment's frame is the same whether the
// replay played up to it tick by tick or sought it at once, and its keys
// pause, step, change the speed and seek.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <cmath>
#include <string>

#include "GlTestMain.h"
#include "SteppedGame.h"
#include "TempFiles.h"
#include "base/AssetPaths.h"

namespace {

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An open room, 31 x 31 cells inside its walls, the start in the middle:
// nothing to be stopped by, so the heading keeps changing.
std::string openRoom() {
  return writeImage("replay_room.png", 33, 33, [](int x, int y) {
    if (x == 0 || y == 0 || x == 32 || y == 32) return al_map_rgb(0, 0, 0);
    if (x == 16 && y == 16) return al_map_rgb(255, 0, 0);
    return al_map_rgb(255, 255, 255);
  });
}

// A game playing the room.
void load(Game& game, const std::string& room) {
  game.level.source = LevelSource{};
  game.level.source.path = room;
  captureStdout([&] { game.loadLevel(); });
}

// A run of 900 ticks in the room, circling: walking, running, the mouse
// turning now one way and now the other, first person for a while;
// recorded as the game records.
RunFile aRun(const std::string& room) {
  SteppedGame played;
  Game& game = played.game;
  load(game, room);
  TickInput in;
  captureStdout([&] {
    for (int t = 0; t < 900; ++t) {
      in.forward = t % 200 < 170;
      in.run = t % 300 > 250;
      in.lookX = static_cast<int32_t>(std::lround(8.0 * std::sin(t / 31.0)));
      in.firstPerson = t > 500 && t < 580;
      game.simulate(in);
      game.recorder.record(in, game.simulationChecksum());
    }
  });
  RunFile run = game.recordedRun();
  releaseLevel(game);
  return run;
}

// A game watching `run`, started as the game starts a replay.
void watch(SteppedGame& stepped, const RunFile& run, const std::string& room) {
  Game& game = stepped.game;
  game.replay.requested = true;
  game.replay.run = run;
  game.level.source.path = room;
  captureStdout([&] {
    game.player.model.importFile(assetPath(asset::kPlayerModel).c_str(), game.standardProgram);
    game.loadScene();
    ASSERT_TRUE(game.startReplay());
  });
}

}  // namespace

TEST(Replay, AMomentIsTheSamePlayedUpToOrSought) {
  const std::string room = openRoom();
  const RunFile run = aRun(room);
  ASSERT_EQ(run.inputs.size(), 900u);
  const std::string played = (scratchDir() / "played.png").string();
  const std::string sought = (scratchDir() / "sought.png").string();
  {
    SteppedGame stepped;
    watch(stepped, run, room);
    Game& game = stepped.game;
    for (int i = 0; i < 7; ++i) game.replayTick();  // on from the start, a tick at a time
    game.replay.paused = true;
    game.replayTick();  // paused: nothing moves
    EXPECT_EQ(game.replay.at, 7u);
    game.onKeyDown(ALLEGRO_KEY_FULLSTOP);  // a tick at a time
    EXPECT_EQ(game.replay.at, 8u);
    game.onKeyDown(ALLEGRO_KEY_P);
    game.onKeyDown(ALLEGRO_KEY_CLOSEBRACE);  // twice the speed
    for (int i = 0; i < 296; ++i) game.replayTick();
    EXPECT_EQ(game.replay.at, 600u);
    game.onKeyDown(ALLEGRO_KEY_OPENBRACE);  // back to the speed the line shows
    for (int i = 0; i < 10; ++i) game.replayTick();
    ASSERT_EQ(game.replay.at, 610u);  // between two of the states kept
    game.replay.screenshotPath = played;
    captureStdout([&] { EXPECT_TRUE(game.writeReplayScreenshot()); });
    // Sought back and on again: the same state as played up to.
    const uint64_t there = game.simulationChecksum();
    game.onKeyDown(ALLEGRO_KEY_HOME);
    EXPECT_EQ(game.replay.at, 0u);
    game.onKeyDown(ALLEGRO_KEY_END);
    EXPECT_EQ(game.replay.at, 900u);
    game.onKeyDown(ALLEGRO_KEY_LEFT);  // ten seconds back
    EXPECT_EQ(game.replay.at, 300u);
    game.onKeyDown(ALLEGRO_KEY_LEFT);
    EXPECT_EQ(game.replay.at, 0u);
    game.onKeyDown(ALLEGRO_KEY_RIGHT);
    EXPECT_EQ(game.replay.at, 600u);
    game.seekReplay(610);
    EXPECT_EQ(game.simulationChecksum(), there);
    releaseLevel(game);
  }
  {
    SteppedGame stepped;
    watch(stepped, run, room);
    Game& game = stepped.game;
    game.seekReplay(610);
    game.replay.screenshotPath = sought;
    captureStdout([&] { EXPECT_TRUE(game.writeReplayScreenshot()); });
    releaseLevel(game);
  }
  const std::string a = readAll(played), b = readAll(sought);
  EXPECT_GT(a.size(), 10000u);
  EXPECT_TRUE(a == b) << "the frame at tick 610 differs played up to and sought";
  EXPECT_TRUE(glErrors().empty());
}

// The speed: a quarter to eight times, its ticks a tick of the game's.
TEST(Replay, TheSpeedPlaysSoManyOfTheRunsTicksATick) {
  Replay r;
  r.run.inputs.resize(1000);
  struct Case {
    int speed;
    uint32_t overEightTicks;
  } cases[] = {{-2, 2}, {-1, 4}, {0, 8}, {1, 16}, {3, 64}};
  for (const Case& c : cases) {
    r.speed = c.speed;
    r.at = 0;
    uint32_t played = 0;
    for (int i = 0; i < 8; ++i) played += r.ticksThisTick();
    EXPECT_EQ(played, c.overEightTicks) << c.speed;
  }
  r.paused = true;
  EXPECT_EQ(r.ticksThisTick(), 0u);
}
