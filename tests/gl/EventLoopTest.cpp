// The event loop's dispatch, fed through the game's real Allegro event
// queue: events are emitted from a source registered with that queue, then
// the loop runs until the Escape release at the end of the batch.
#include <gtest/gtest.h>

#include <memory>

#include "EventFeed.h"
#include "GlTestMain.h"

namespace {

struct EventLoopTest : testing::Test {
  Game& game = testGame();
  std::unique_ptr<EventFeed> feed;

  void SetUp() override {
    game.setInputDefaults();
    // The pointer's place is known, so every motion fed here counts (the
    // first one after start-up does not; InputTest covers that).
    game.windowState.pointerSynced = true;
    // The tick timer is slowed right down so only the emitted events tick.
    al_set_timer_speed(game.timer, 1000.0);
    al_flush_event_queue(game.eventQueue);
    feed = std::make_unique<EventFeed>(game.eventQueue);
  }
  void TearDown() override {
    feed.reset();
    al_stop_timer(game.timer);
    game.setInputDefaults();  // leave the input state as start-up made it
    game.zoom = 0;
  }

  void emit(ALLEGRO_EVENT event) { feed->emit(event); }
  void key(ALLEGRO_EVENT_TYPE type, int keycode, bool repeat = false) { feed->key(type, keycode, repeat); }
  void button(ALLEGRO_EVENT_TYPE type, unsigned b) { feed->button(type, b); }
  void axes(int dx, int dy, int dz) { feed->axes(dx, dy, dz); }
  void timerEvent() { feed->timer(); }
  // Ends the batch with an Escape release and runs the loop over it.
  void run() {
    key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    game.runEventLoop();
    EXPECT_TRUE(game.quit);
  }
};

}  // namespace

TEST_F(EventLoopTest, TenQueuedTicksRunBeforeOneFrame) {
  uint64_t ticks = game.counters.ticks, frames = game.counters.frames;
  for (int i = 0; i < 10; ++i) timerEvent();
  run();
  EXPECT_EQ(game.counters.ticks - ticks, 10u);
  EXPECT_EQ(game.counters.frames - frames, 1u);  // drawn once the queue ran dry
  EXPECT_TRUE(glErrors().empty());
}

TEST_F(EventLoopTest, EscapeActsOnReleaseAndAFrameMayStillBeDrawn) {
  uint64_t frames = game.counters.frames;
  game.redraw = false;
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE);
  timerEvent();
  run();
  EXPECT_EQ(game.counters.frames - frames, 1u);
}

TEST_F(EventLoopTest, CameraModeCycleAndKeyRepeatIgnored) {
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Z);
  ALLEGRO_EVENT repeat{};
  repeat.type = ALLEGRO_EVENT_KEY_CHAR;  // what a held key repeats as
  repeat.keyboard.keycode = ALLEGRO_KEY_Z;
  repeat.keyboard.repeat = true;
  emit(repeat);
  emit(repeat);
  key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_Z);
  run();
  EXPECT_TRUE(game.firstPerson);
  EXPECT_FALSE(game.freeCamera);

  game.quit = false;
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Z);
  key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_Z);
  run();
  EXPECT_FALSE(game.firstPerson);
  EXPECT_TRUE(game.freeCamera);
  EXPECT_FALSE(game.freeCameraPlayerControl);

  game.quit = false;
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Z);
  run();
  EXPECT_FALSE(game.firstPerson);
  EXPECT_FALSE(game.freeCamera);
}

// Releasing either Ctrl clears the one flag; the right Shift runs as the
// left one does.
TEST_F(EventLoopTest, TwoCtrlKeysAndRightShift) {
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LCTRL);
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_RCTRL);
  key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_LCTRL);
  key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_RSHIFT);
  run();
  EXPECT_FALSE(game.ctrlDown);
  EXPECT_TRUE(game.shiftDown);
  game.quit = false;
  key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_RSHIFT);
  run();
  EXPECT_FALSE(game.shiftDown);
}

TEST_F(EventLoopTest, MiddleButtonCountsAsLeftAndRightButtonDoesNothing) {
  button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 3);
  run();
  EXPECT_TRUE(game.leftButtonDown);

  game.quit = false;
  button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1);
  button(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 3);  // left and middle held, middle released
  run();
  EXPECT_FALSE(game.leftButtonDown);

  game.quit = false;
  button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 2);
  run();
  EXPECT_FALSE(game.leftButtonDown);
}

TEST_F(EventLoopTest, LargeMotionIsClampedAndWheelZooms) {
  axes(500, 0, 1);
  axes(0, 0, 1);
  axes(0, 0, 1);
  run();
  EXPECT_EQ(game.mouseX, 800);
  EXPECT_EQ(game.mouseY, 300);
  EXPECT_FLOAT_EQ(game.zoom, 3.0f);
}

TEST_F(EventLoopTest, ClosingTheWindowEndsTheLoop) {
  ALLEGRO_EVENT e{};
  e.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
  emit(e);
  game.runEventLoop();
  EXPECT_TRUE(game.quit);
}
