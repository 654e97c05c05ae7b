// The least a game of ours can do before its first frame: open the same
// 800 x 600 OpenGL window through Allegro as the game does (the same flags
// and depth buffer), clear it and show it once. scripts/first_frame.sh
// times it beside the game: the game's start-up is measured against this.
// It then waits to be closed (or killed), so that nothing after its first
// frame is timed.
#include <allegro5/allegro.h>
#include <allegro5/allegro_opengl.h>

#include <cstdio>

int main() {
  if (!al_init()) {
    std::printf("bare_window: Allegro could not be initialised\n");
    return 1;
  }
  al_install_keyboard();
  al_set_new_display_flags(ALLEGRO_OPENGL | ALLEGRO_OPENGL_3_0 | ALLEGRO_RESIZABLE);
  al_set_new_display_option(ALLEGRO_DEPTH_SIZE, 24, ALLEGRO_SUGGEST);
  ALLEGRO_DISPLAY* display = al_create_display(800, 600);
  if (display == nullptr) {
    std::printf("bare_window: no OpenGL window\n");
    return 1;
  }
  al_set_window_title(display, "Bare Window");
  glClearColor(0.0f, 0.0f, 0.4f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  al_flip_display();

  ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
  al_register_event_source(queue, al_get_display_event_source(display));
  al_register_event_source(queue, al_get_keyboard_event_source());
  for (;;) {
    ALLEGRO_EVENT event;
    al_wait_for_event(queue, &event);
    if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) break;
    if (event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == ALLEGRO_KEY_ESCAPE) break;
  }
  al_destroy_event_queue(queue);
  al_destroy_display(display);
  return 0;
}
