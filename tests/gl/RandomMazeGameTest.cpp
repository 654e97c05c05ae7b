#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "EventFeed.h"
#include "GlTestMain.h"
#include "SteppedGame.h"
#include "TempFiles.h"
#include "cli/RandomMazeCommand.h"
#include "world/MazeRun.h"
#include "world/RandomMaze.h"

namespace {

uint64_t hashOf(int size, uint64_t seed) {
  return mazeContentHash(mazeCellsOf(generateRandomMaze(size, seed)), size, size);
}

// The collision grid a random maze makes: 1 for its floor, column by column.
std::vector<std::vector<uint8_t>> gridOf(int size, uint64_t seed) {
  MazeImage m = generateRandomMaze(size, seed);
  std::vector<std::vector<uint8_t>> grid(static_cast<size_t>(size), std::vector<uint8_t>(static_cast<size_t>(size)));
  for (int x = 0; x < size; ++x)
    for (int y = 0; y < size; ++y) grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = m.isOpen(x, y);
  return grid;
}

// Walks the player out of the maze: W held from the room above the exit of
// the 5 x 5 maze of seed 2 (its exit is (3, 4)), a tick at a time.
void escapeSeed2(Game& game) {
  game.player.boxCenter = (glm::vec3(18, 0, 18) - game.player.position) + game.player.boxCenter;
  game.player.position = glm::vec3(18, 0, 18);
  game.letterKeys[ALLEGRO_KEY_W - 1] = true;
  for (int i = 0; i < 600 && !game.session.run.won(); ++i) game.tick();
  game.letterKeys[ALLEGRO_KEY_W - 1] = false;
}

// N as the event loop takes it: the handler asks, the loop carries it out
// after the event.
void pressN(Game& game) {
  game.onKeyDown(ALLEGRO_KEY_N);
  game.onKeyUp(ALLEGRO_KEY_N);
  game.carryOutLevelChange();
}

}  // namespace

// A random maze is played from memory: its line, its level, the player on
// the top-left room; and it is the very level (and the very best-times
// entry) that playing the PNG --save writes of it makes.
TEST(RandomMazeGame, PlaysTheMazeOfItsSeedAsItsSavedImageWouldPlay) {
  SteppedGame random;
  random.game.level.source.randomSize = 41;
  random.game.level.source.seed = 7;
  std::string out = captureStdout([&] { random.game.loadScene(); });
  EXPECT_EQ(out.rfind("\nRandom maze 41 x 41, seed 7\nTime taken to create scene array: ", 0), 0u) << out;
  EXPECT_EQ(out.find("Loading scene from image"), std::string::npos) << out;
  ASSERT_NE(random.game.sceneStack[1], nullptr);
  EXPECT_GE(random.game.sceneStack[1]->models.size(), 3u);  // walls, grass, red, wall tops
  EXPECT_EQ(random.game.mazeGrid, gridOf(41, 7));
  EXPECT_EQ(random.game.player.position, glm::vec3(6, 0, 6));
  EXPECT_TRUE(random.game.session.run.hasExit);
  EXPECT_EQ(random.game.session.mazeHash, hashOf(41, 7));

  std::string png = (scratchDir() / "random_41_7.png").string();
  captureStdout([&] { EXPECT_EQ(runSaveRandomCommand(41, 7, png), 0); });
  SteppedGame image;
  image.game.level.source.path = png;
  captureStdout([&] { image.game.loadScene(); });
  EXPECT_EQ(image.game.mazeGrid, random.game.mazeGrid);
  EXPECT_EQ(image.game.session.mazeHash, random.game.session.mazeHash);
  EXPECT_EQ(image.game.sceneStack[1]->cellKinds, random.game.sceneStack[1]->cellKinds);
  EXPECT_EQ(image.game.session.start.position, random.game.session.start.position);
  EXPECT_EQ(image.game.session.start.cameraYaw, random.game.session.start.cameraYaw);
  EXPECT_TRUE(glErrors().empty());
}

// N does nothing until a random maze is escaped; then it builds the next
// seed's maze as start-up does, puts the player on its start and runs the
// clock afresh. The escape's best time was kept under the maze's content.
TEST(RandomMazeGame, NStartsTheNextMazeOnlyAfterAnEscape) {
  SteppedGame g;
  Game& game = g.game;
  game.level.source.randomSize = 5;
  game.level.source.seed = 2;
  captureStdout([&] { game.loadScene(); });
  ASSERT_EQ(game.mazeGrid, gridOf(5, 2));
  const Scene* first = game.sceneStack[1].get();

  std::string out = captureStdout([&] { pressN(game); });
  EXPECT_FALSE(game.canStartNextMaze());
  EXPECT_EQ(out, "");
  EXPECT_EQ(game.level.source.seed, 2u);
  EXPECT_EQ(game.sceneStack[1].get(), first);

  out = captureStdout([&] { escapeSeed2(game); });
  ASSERT_TRUE(game.session.run.escaped) << out;
  EXPECT_EQ(out.rfind("Escaped in ", 0), 0u) << out;
  ASSERT_TRUE(game.session.bestTimes.best(hashOf(5, 2)).has_value());
  EXPECT_LE(*game.session.bestTimes.best(hashOf(5, 2)), game.session.run.ticks);
  EXPECT_TRUE(game.canStartNextMaze());

  game.cameraYaw = 1.0f;  // turned away meanwhile
  game.cameraPitch = 0.5f;
  out = captureStdout([&] { pressN(game); });
  EXPECT_EQ(out.rfind("\nRandom maze 5 x 5, seed 3\nTime taken to create scene array: ", 0), 0u) << out;
  EXPECT_EQ(game.level.source.seed, 3u);
  EXPECT_EQ(game.mazeGrid, gridOf(5, 3));
  EXPECT_EQ(game.session.mazeHash, hashOf(5, 3));
  EXPECT_EQ(game.sceneStack.size(), 9u);
  EXPECT_EQ(game.player.position, glm::vec3(6, 0, 6));
  EXPECT_EQ(game.player.boxCenter, glm::vec3(6, 1, 6));
  EXPECT_EQ(game.session.start.position, glm::vec3(6, 0, 6));
  EXPECT_EQ(game.cameraYaw, 0.0f);  // seed 3's start looks down its open way, +z
  EXPECT_EQ(game.cameraPitch, Game::kStartCameraPitch);
  EXPECT_TRUE(game.session.run.hasExit);
  EXPECT_FALSE(game.session.run.won() || game.session.run.started);
  EXPECT_EQ(game.session.run.ticks, 0u);
  EXPECT_STREQ(game.session.result, "");
  EXPECT_FALSE(game.session.bestTicks.has_value());  // a maze not escaped before
  EXPECT_FALSE(game.canStartNextMaze());
  // The level is whole: a frame's worth of ticks runs on it.
  for (int i = 0; i < 10; ++i) game.tick();
  EXPECT_TRUE(glErrors().empty());
}

// A maze image escaped is not followed by anything: N is for random mazes.
TEST(RandomMazeGame, NDoesNothingForAMazeImage) {
  SteppedGame g;
  Game& game = g.game;
  std::string png = (scratchDir() / "random_5_2.png").string();
  captureStdout([&] { ASSERT_EQ(runSaveRandomCommand(5, 2, png), 0); });
  game.level.source.path = png;
  captureStdout([&] { game.loadScene(); });
  captureStdout([&] { escapeSeed2(game); });
  ASSERT_TRUE(game.session.run.escaped);
  const Scene* level = game.sceneStack[1].get();
  std::string out = captureStdout([&] { pressN(game); });
  EXPECT_EQ(out, "");
  EXPECT_FALSE(game.canStartNextMaze());
  EXPECT_EQ(game.sceneStack[1].get(), level);
  EXPECT_TRUE(game.session.run.escaped);
}

// N pressed twice at once after an escape (the second while the next maze
// loads): one next maze, the next seed's, whole, and said once.
TEST(RandomMazeGame, TwoPressesOfNMakeOneNextMaze) {
  Game& game = testGame();
  game.level.source = LevelSource{};
  game.level.source.randomSize = 5;
  game.level.source.seed = 2;
  captureStdout([&] { game.loadLevel(); });
  captureStdout([&] { escapeSeed2(game); });
  ASSERT_TRUE(game.session.run.escaped);
  game.setInputDefaults();
  al_set_timer_speed(game.timer, 1000.0);
  al_unregister_event_source(game.eventQueue, al_get_mouse_event_source());
  al_flush_event_queue(game.eventQueue);
  std::string out;
  {
    EventFeed feed(game.eventQueue, game.windowWidth / 2, game.windowHeight / 2);
    feed.key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_N);
    feed.key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_N);
    feed.key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_N);
    feed.key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_N);
    // Escape once the next maze stands: after the first frame drawn, which
    // comes when the queue has run dry after the change (an Escape waiting
    // in the queue during the load would end the game, as it should).
    const uint64_t frames = game.counters.frames;
    std::thread escape([&] {
      while (game.counters.frames.load() == frames) std::this_thread::yield();
      feed.key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    });
    out = captureStdout([&] { game.runEventLoop(); });
    escape.join();
  }
  al_register_event_source(game.eventQueue, al_get_mouse_event_source());
  game.quit = false;
  EXPECT_EQ(game.level.source.seed, 3u);
  EXPECT_EQ(game.mazeGrid, gridOf(5, 3));
  ASSERT_NE(game.sceneStack[1], nullptr);
  EXPECT_GE(game.sceneStack[1]->models.size(), 3u);
  EXPECT_EQ(game.session.mazeHash, hashOf(5, 3));
  EXPECT_TRUE(game.session.run.hasExit);
  EXPECT_EQ(out.find(RunSession::kNoGoalNotice), std::string::npos) << out;
  EXPECT_EQ(out.find("seed 4"), std::string::npos) << out;
  size_t first = out.find("Random maze 5 x 5, seed 3");
  EXPECT_NE(first, std::string::npos) << out;
  EXPECT_EQ(out.find("Random maze", first + 1), std::string::npos) << out;
  releaseLevel(game);
  game.setInputDefaults();
  EXPECT_TRUE(glErrors().empty());
}
