#include "app/Game.h"

void Game::tick() {
  ++ticksRun;
  redraw = true;
}
