#pragma once
// Input fed into the game's own Allegro event queue: events emitted from a
// user event source registered with that queue, the loop handling them
// exactly as it handles the keyboard's, the mouse's and the timer's.
#include <allegro5/allegro.h>

//
// The pointer is fed as the X server reports it: where it stands after each
// motion (the game measures from that), then the move back to the window's
// centre (cx, cy) that the game asks for after every motion.
struct EventFeed {
  ALLEGRO_EVENT_QUEUE* queue;
  ALLEGRO_EVENT_SOURCE source{};
  int cx = 400, cy = 300;

  explicit EventFeed(ALLEGRO_EVENT_QUEUE* q, int centreX = 400, int centreY = 300)
      : queue(q), cx(centreX), cy(centreY) {
    al_init_user_event_source(&source);
    al_register_event_source(queue, &source);
  }
  ~EventFeed() {
    al_unregister_event_source(queue, &source);
    al_destroy_user_event_source(&source);
  }
  EventFeed(const EventFeed&) = delete;
  EventFeed& operator=(const EventFeed&) = delete;

  void emit(ALLEGRO_EVENT event) { al_emit_user_event(&source, &event, nullptr); }
  void key(ALLEGRO_EVENT_TYPE type, int keycode, bool repeat = false) {
    ALLEGRO_EVENT e{};
    e.type = type;
    e.keyboard.keycode = keycode;
    e.keyboard.repeat = repeat;
    emit(e);
  }
  void button(ALLEGRO_EVENT_TYPE type, unsigned b) {
    ALLEGRO_EVENT e{};
    e.type = type;
    e.mouse.button = b;
    emit(e);
  }
  // A motion of (dx, dy) from the centre, then the move back to it.
  void axes(int dx, int dy, int dz) {
    motionAt(cx + dx, cy + dy, dx, dy, dz);
    warpedAt(cx, cy);
  }
  // One report of the pointer at (x, y), with the dx and dy Allegro gives
  // it (measured from where Allegro believed the pointer was).
  void motionAt(int x, int y, int dx, int dy, int dz = 0) {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_MOUSE_AXES;
    e.mouse.x = x;
    e.mouse.y = y;
    e.mouse.dx = dx;
    e.mouse.dy = dy;
    e.mouse.dz = dz;
    emit(e);
  }
  // A report labelled a warp: the move back, or (Allegro labels the first
  // motion after a move it asked for) a motion of the player's.
  void warpedAt(int x, int y, int dx = 0, int dy = 0) {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_MOUSE_WARPED;
    e.mouse.x = x;
    e.mouse.y = y;
    e.mouse.dx = dx;
    e.mouse.dy = dy;
    emit(e);
  }
  void timer() {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_TIMER;
    emit(e);
  }
};
