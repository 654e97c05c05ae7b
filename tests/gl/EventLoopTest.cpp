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
    // The tick timer is slowed right down so only the emitted events tick,
    // and the real mouse is not heard: the game's moves of the pointer back
    // to the centre would come in among the fed reports when they please.
    al_set_timer_speed(game.timer, 1000.0);
    al_unregister_event_source(game.eventQueue, al_get_mouse_event_source());
    al_flush_event_queue(game.eventQueue);
    feed = std::make_unique<EventFeed>(game.eventQueue, game.windowWidth / 2, game.windowHeight / 2);
    // The pointer's place is known, so every motion fed here counts (the
    // first one after start-up does not; InputTest covers that).
    game.windowState.pointer.forget();
    feed->warpedAt(feed->cx, feed->cy);
  }
  void TearDown() override {
    feed.reset();
    al_register_event_source(game.eventQueue, al_get_mouse_event_source());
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

// A fast mouse: the X server held motions the player made before it carried
// out the game's move back to the centre, and Allegro measured them from
// the centre. Each counts once, measured from the report before it.
TEST_F(EventLoopTest, MotionsQueuedBeforeTheMoveBackCountOnce) {
  const int cx = feed->cx, cy = feed->cy;
  const float yaw = game.cameraYaw, pitch = game.cameraPitch;
  feed->motionAt(cx + 100, cy, 100, 0);       // the game asks for the move back
  feed->motionAt(cx + 200, cy - 10, 200, -10);  // already made: from the centre, says Allegro
  feed->warpedAt(cx, cy, -200, 10);           // the move back
  feed->motionAt(cx + 30, cy + 20, 30, 20);   // after it, from the centre
  // Allegro labels a warp the first motion after a move it asked for; a
  // move to where the pointer already is makes no motion, so the label
  // falls on the next motion of the player's.
  feed->warpedAt(cx - 5, cy + 20, -35, 0);
  feed->warpedAt(cx, cy);                     // and the move back after that
  timerEvent();
  run();
  // 200 + 30 - 35 right and 10 up: 195 and 10 pixels at 0.003 a pixel.
  EXPECT_NEAR(game.cameraYaw, yaw - 195 * 0.003f, 1e-5);
  EXPECT_NEAR(game.cameraPitch, pitch - 10 * 0.003f, 1e-5);
  EXPECT_EQ(game.mouseX, cx);
  EXPECT_EQ(game.mouseY, cy);
}

TEST_F(EventLoopTest, ClosingTheWindowEndsTheLoop) {
  ALLEGRO_EVENT e{};
  e.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
  emit(e);
  game.runEventLoop();
  EXPECT_TRUE(game.quit);
}
