#include <cstdio>

#include "app/Game.h"

int main() {
  // Line by line, so a log piped to a file or another program keeps up.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Game game;  // runs the whole game
  if (!game.started) return 1;  // start-up has printed why
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}
