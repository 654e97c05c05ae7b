#include <cstdio>

#include "app/Game.h"

int main() {
  Game game;  // runs the whole game
  if (!game.started) return 1;  // start-up has printed why
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}
