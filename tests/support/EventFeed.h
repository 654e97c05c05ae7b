#pragma once
// Input fed into the game's own Allegro event queue: events emitted from a
// user event source registered with that queue, the loop handling them
// exactly as it handles the keyboard's, the mouse's and the timer's.
#include <allegro5/allegro.h>

struct EventFeed {
  ALLEGRO_EVENT_QUEUE* queue;
  ALLEGRO_EVENT_SOURCE source{};

  explicit EventFeed(ALLEGRO_EVENT_QUEUE* q) : queue(q) {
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
  void axes(int dx, int dy, int dz) {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_MOUSE_AXES;
    e.mouse.dx = dx;
    e.mouse.dy = dy;
    e.mouse.dz = dz;
    emit(e);
  }
  void timer() {
    ALLEGRO_EVENT e{};
    e.type = ALLEGRO_EVENT_TIMER;
    emit(e);
  }
};
