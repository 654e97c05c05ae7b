#pragma once
#include <cstdint>

#include "gfx/GL.h"

// The window with its OpenGL context, the event queue, the tick timer and
// the window's icon. The Game holds it as its first member, so it is
// destroyed last: every member that owns OpenGL names (models, textures,
// buffers) has let them go by then, whatever members are added later, and
// nothing is deleted after the context is gone.
struct AllegroWindow {
  ALLEGRO_DISPLAY* display = nullptr;
  ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;
  ALLEGRO_TIMER* timer = nullptr;
  ALLEGRO_BITMAP* icon = nullptr;
  // The frames drawn when the game began to shut down, for the report of
  // any OpenGL error the release of the game's objects raised.
  uint64_t framesAtShutdown = 0;

  AllegroWindow() = default;
  AllegroWindow(const AllegroWindow&) = delete;
  AllegroWindow& operator=(const AllegroWindow&) = delete;
  // Reports OpenGL errors left by the shutdown, then destroys the queue, the
  // timer, the icon and the display, in that order; what was never made is
  // not touched.
  ~AllegroWindow();
};
