#include "app/FrameRate.h"
#include "app/Game.h"
#include "app/Seams.h"

void Game::drawFrame() {
  ++frameCount;
  ++framesDrawn;
  redraw = false;
  // Measured before drawing, so this very frame shows the new figure.
  measureFrameRate(frameCount, measuredFps, lastFpsTime, gameClock());

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  al_wait_for_vsync();
  al_flip_display();
  // Allegro clears through glClearColor, so every later frame's glClear
  // starts from this dark blue too.
  al_clear_to_color(al_map_rgb(0, 0, 100));
}
