// A screen up instead of play takes the events, the ticks and the frames;
// what it leaves, the game handles (a key let go is let go); it changes only
// between events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Game.h"

namespace {

struct Recorder : GameScreen {
  std::vector<int> keys;
  int ticks = 0;
  bool takeKeys = true;
  bool onEvent(Game&, const ALLEGRO_EVENT& event) override {
    if (event.type != ALLEGRO_EVENT_KEY_DOWN || !takeKeys) return false;
    keys.push_back(event.keyboard.keycode);
    return true;
  }
  void tick(Game&) override { ++ticks; }
  void draw(Game&) override {}
};

ALLEGRO_EVENT key(ALLEGRO_EVENT_TYPE type, int code) {
  ALLEGRO_EVENT e{};
  e.type = type;
  e.keyboard.keycode = code;
  return e;
}

}  // namespace

TEST(Screen, AScreenTakesTheEventsAndTheTicksAndChangesBetweenEvents) {
  Game game{NoRun{}};
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  game.onKeyDown(ALLEGRO_KEY_W);  // held in play
  auto owned = std::make_unique<Recorder>();
  Recorder* screen = owned.get();
  game.showScreen(std::move(owned));
  EXPECT_EQ(game.screens.up(), nullptr);  // not inside the event that asked
  game.carryOutScreenChange();
  ASSERT_EQ(game.screens.up(), screen);

  game.handleEvent(key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Z));
  EXPECT_FALSE(game.firstPerson);  // the screen's, not play's
  EXPECT_EQ(screen->keys, std::vector<int>{ALLEGRO_KEY_Z});
  const glm::vec3 at = game.player.position;
  ALLEGRO_EVENT timer{};
  timer.type = ALLEGRO_EVENT_TIMER;
  game.handleEvent(timer);
  EXPECT_EQ(screen->ticks, 1);
  EXPECT_EQ(game.player.position, at);  // play does not tick under a screen
  // Let go under the screen: let go in play too.
  game.handleEvent(key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_W));
  EXPECT_FALSE(game.letterKeys[ALLEGRO_KEY_W - 1]);

  game.showScreen(nullptr);
  game.carryOutScreenChange();
  EXPECT_EQ(game.screens.up(), nullptr);
  game.handleEvent(key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Z));
  EXPECT_TRUE(game.firstPerson);  // play's again
}
