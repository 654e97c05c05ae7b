/*
 * Collects OpenGL errors while the context still exists, then releases the Allegro objects, the
 * display last.
 */
#include "app/AllegroWindow.h"

#include "gfx/GLErrors.h"

AllegroWindow::~AllegroWindow() {
  if (display) reportOpenGlErrors("at shutdown, after frame", framesAtShutdown);
  if (eventQueue) al_destroy_event_queue(eventQueue);
  if (timer) al_destroy_timer(timer);
  if (icon) al_destroy_bitmap(icon);
  if (display) al_destroy_display(display);
}
