// A run played with real events through the game's queue is recorded as its
// inputs; a second game fed those inputs alone goes through the very same
// states, tick by tick.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "EventFeed.h"
#include "GlTestMain.h"
#include "SteppedGame.h"

namespace {

// The level both games play.
void load(Game& game) {
  game.level.source = LevelSource{};
  game.level.source.randomSize = 41;
  game.level.source.seed = 23;
  captureStdout([&] { game.loadLevel(); });
  game.setInputDefaults();
  game.mouseSensitivity = 0.003f;
}

}  // namespace

TEST(RecordedRun, TheInputsOfARunPlayItAgainTickByTick) {
  Game& live = testGame();
  load(live);  // whatever else the tests before left it with
  // The tick timer slowed right down and the real mouse not heard, so the
  // fed events alone play.
  al_set_timer_speed(live.timer, 1000.0);
  al_unregister_event_source(live.eventQueue, al_get_mouse_event_source());
  al_flush_event_queue(live.eventQueue);
  auto feed = std::make_unique<EventFeed>(live.eventQueue, live.windowWidth / 2, live.windowHeight / 2);
  feed->warpedAt(feed->cx, feed->cy);  // where the pointer is
  int ticks = 0;
  auto tick = [&](int n) {
    for (int i = 0; i < n; ++i, ++ticks) feed->timer();
  };
  auto press = [&](int key) {
    feed->key(ALLEGRO_EVENT_KEY_DOWN, key);
    feed->key(ALLEGRO_EVENT_KEY_UP, key);
  };
  tick(3);
  feed->key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
  tick(30);
  feed->axes(40, -10, 0);
  tick(5);
  feed->key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
  tick(10);
  feed->key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_W);
  feed->button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1);
  tick(10);
  feed->button(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 1);
  press(ALLEGRO_KEY_Z);  // first person
  feed->axes(-25, 15, 2);
  feed->key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LSHIFT);
  tick(20);
  feed->key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_LSHIFT);
  press(ALLEGRO_KEY_Z);  // the free camera
  feed->key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_SPACE);
  tick(8);
  feed->key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_SPACE);
  press(ALLEGRO_KEY_ALT);  // its keys walk the player
  tick(14);
  press(ALLEGRO_KEY_Z);  // third person again
  feed->key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_D);
  tick(5);
  feed->key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
  live.runEventLoop();
  feed.reset();
  al_register_event_source(live.eventQueue, al_get_mouse_event_source());
  live.quit = false;

  const std::vector<TickInput> inputs = live.recorder.inputs();
  const std::vector<uint64_t> checksums = live.recorder.checksums();
  ASSERT_EQ(inputs.size(), static_cast<size_t>(ticks));
  // The inputs are the events': W held, the pointer's 40 pixels, the free
  // camera's ticks.
  EXPECT_TRUE(inputs[10].forward);
  int lookedRight = 0, freeTicks = 0;
  for (const TickInput& in : inputs) {
    lookedRight += in.lookX == 40;
    freeTicks += in.freeCamera;
  }
  EXPECT_EQ(lookedRight, 1);
  EXPECT_EQ(freeTicks, 22);

  SteppedGame replayed;
  Game& game = replayed.game;
  load(game);
  game.cameraPitch = 1.0f;  // anything: the run's start is put back
  game.followCamera.distance = 3.0f;
  game.beginRunAt(live.recorder.start());
  int differing = 0;
  captureStdout([&] {
    for (size_t i = 0; i < inputs.size(); ++i) {
      game.simulate(inputs[i]);
      if (game.simulationChecksum() != checksums[i] && differing++ == 0)
        ADD_FAILURE() << "the replayed run parts from the played one at tick " << i;
    }
  });
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(game.player.position, live.player.position);
  EXPECT_NE(game.player.position, game.session.start.position);  // the run went somewhere

  releaseLevel(live);
  live.setInputDefaults();
  EXPECT_TRUE(glErrors().empty());
}
