#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "GlTestMain.h"
#include "SteppedGame.h"
#include "TempFiles.h"
#include "base/CellKind.h"

namespace {

// A maze image from rows of '#' wall, '.' grass, 'R' start, 'B' blue, put
// in place of `name` the way most editors save: written beside it, then
// renamed over it.
std::string saveMaze(const std::string& name, const std::vector<std::string>& rows) {
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  std::string fresh = writeImage("saving_" + name, w, h, [&](int x, int y) {
    switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
      case '#': return al_map_rgb(0, 0, 0);
      case 'R': return al_map_rgb(255, 0, 0);
      case 'B': return al_map_rgb(0, 0, 255);
      default: return al_map_rgb(255, 255, 255);
    }
  });
  std::filesystem::path target = scratchDir() / name;
  std::filesystem::rename(fresh, target);
  return target.string();
}

// Ticks enough for the watcher to see a change and see it stand still, the
// change it asks for carried out after the tick as the event loop does.
std::string tickUntilChecked(Game& game) {
  return captureStdout([&] {
    for (int i = 0; i < 2 * LevelWatcher::kCheckTicks + 1; ++i) {
      game.tick();
      game.carryOutLevelChange();
    }
  });
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void standAt(Game& game, glm::vec3 at) {
  game.player.boxCenter = (at - game.player.position) + game.player.boxCenter;
  game.player.position = at;
}

CellKind kindAt(const Game& game, int x, int y) {
  const Scene& scene = *game.sceneStack[1];
  return static_cast<CellKind>(scene.cellKinds[static_cast<size_t>(y * scene.mazeWidth + x)]);
}

}  // namespace

// A save over the maze being played: rebuilt, the player kept where it
// stands while that is floor, else put on the start; the clock from zero.
// A save that does not read leaves the level as it was, with one line, and
// the next good save is taken; a paused game reloads too.
TEST(LiveReload, ASaveOverTheMazeIsPlayed) {
  const std::vector<std::string> first = {"#######", "#R.....", "#######"};
  std::string path = saveMaze("live.png", first);
  SteppedGame stepped;
  Game& game = stepped.game;
  game.level.source.path = path;
  captureStdout([&] { game.loadScene(); });
  ASSERT_TRUE(game.level.watcher.watching());
  EXPECT_EQ(tickUntilChecked(game), "");  // nothing changed: nothing said

  // Walk a little, so the clock runs; stand on (3, 1).
  game.letterKeys[ALLEGRO_KEY_W - 1] = true;
  for (int i = 0; i < 5; ++i) game.tick();
  game.letterKeys[ALLEGRO_KEY_W - 1] = false;
  ASSERT_GT(game.session.run.ticks, 0u);
  const glm::vec3 stand(18.0f, 0.0f, 6.0f);
  standAt(game, stand);
  const float yaw = game.cameraYaw + 0.5f;
  game.cameraYaw = yaw;

  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool paused;
    glm::vec3 expected;
  } cases[] = {
      {"(3, 1) still floor, (2, 1) now blue", {"#######", "#RB....", "#######"}, false, stand},
      {"(3, 1) now a wall, paused", {"#######", "#R.#...", "#######"}, true, glm::vec3(6, 0, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.panels.paused = c.paused;
    saveMaze("live.png", c.rows);
    std::string out = tickUntilChecked(game);
    EXPECT_TRUE(endsWith(out, "\nReloaded " + path + "\n") || out == "Reloaded " + path + "\n") << out;
    EXPECT_EQ(out.find("Loading scene"), std::string::npos) << out;
    EXPECT_EQ(game.player.position, c.expected);
    EXPECT_EQ(game.session.run.ticks, 0u);
    EXPECT_FALSE(game.session.run.started);
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(game.mazeGrid[static_cast<size_t>(x)][1], c.rows[1][static_cast<size_t>(x)] != '#')
          << x;
  }
  EXPECT_EQ(kindAt(game, 2, 1), CellKind::Grass);
  EXPECT_NE(game.cameraYaw, yaw);  // sent back to the start: facing as a start does
  game.panels.paused = false;

  // Caught half-written: the first bytes of a good PNG, in place.
  const Scene* before = game.sceneStack[1].get();
  std::string bytes = readFile(path);
  writeFile("live.png", bytes.substr(0, bytes.size() / 2));
  std::string out = tickUntilChecked(game);
  EXPECT_EQ(out.rfind("Could not reload " + path + ": the file is cut short", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_EQ(game.sceneStack[1].get(), before);
  EXPECT_FALSE(game.mazeGrid[3][1]);
  EXPECT_EQ(tickUntilChecked(game), "");  // the same broken file is not tried again

  // The next good save is taken.
  saveMaze("live.png", first);
  out = tickUntilChecked(game);
  EXPECT_TRUE(endsWith(out, "\nReloaded " + path + "\n") || out == "Reloaded " + path + "\n") << out;
  EXPECT_TRUE(game.mazeGrid[3][1]);
}

// A random maze lives in memory: nothing is watched.
TEST(LiveReload, ARandomMazeIsNotWatched) {
  SteppedGame stepped;
  stepped.game.level.source.randomSize = 5;
  stepped.game.level.source.seed = 3;
  captureStdout([&] { stepped.game.loadScene(); });
  EXPECT_FALSE(stepped.game.level.watcher.watching());
}

// Keys pressed while a save is being reloaded: a held key is held once play
// goes on; a key that acts (N, R, Z, M) is let go of unheard, so the level
// that stands is the reloaded one, whole, and nothing else changed.
TEST(LiveReload, KeysDuringAReloadDoNotActInsideIt) {
  std::string path = saveMaze("keys.png", {"#######", "#R.....", "#######"});
  SteppedGame stepped;
  Game& game = stepped.game;
  game.level.source.path = path;
  captureStdout([&] { game.loadScene(); });
  ALLEGRO_EVENT_SOURCE source;
  al_init_user_event_source(&source);
  game.eventQueue = al_create_event_queue();
  al_register_event_source(game.eventQueue, &source);
  saveMaze("keys.png", {"#######", "#R..B..", "#######"});
  captureStdout([&] {
    for (int i = 0; i < 2 * LevelWatcher::kCheckTicks + 1 && !game.level.changeAsked(); ++i) game.tick();
  });
  ASSERT_TRUE(game.level.changeAsked());
  for (int key : {ALLEGRO_KEY_N, ALLEGRO_KEY_R, ALLEGRO_KEY_Z, ALLEGRO_KEY_M, ALLEGRO_KEY_W}) {
    ALLEGRO_EVENT event{};
    event.type = ALLEGRO_EVENT_KEY_DOWN;
    event.keyboard.keycode = key;
    ASSERT_TRUE(al_emit_user_event(&source, &event, nullptr));
  }
  std::string out = captureStdout([&] { game.carryOutLevelChange(); });
  EXPECT_TRUE(endsWith(out, "Reloaded " + path + "\n")) << out;
  EXPECT_EQ(kindAt(game, 4, 1), CellKind::Blue);
  EXPECT_FALSE(game.level.changeAsked());
  EXPECT_FALSE(game.presses.restart);
  EXPECT_FALSE(game.firstPerson);
  EXPECT_FALSE(game.mapView.shown);
  EXPECT_TRUE(game.letterKeys[ALLEGRO_KEY_W - 1]);
  al_destroy_event_queue(game.eventQueue);
  game.eventQueue = nullptr;
  al_destroy_user_event_source(&source);
  EXPECT_TRUE(glErrors().empty());
}
