#pragma once
#include <gtest/gtest.h>

#include "app/Game.h"

// A game with no window, playing a random maze that is simulated and never
// drawn: start-up's defaults, the level loaded, what loading printed dropped.
struct SimulatedGame {
  Game game{NoRun{}};
  explicit SimulatedGame(int size = 41, uint64_t seed = 11, int width = 800, int height = 600) {
    game.setWindowDefaults();
    game.windowWidth = width;
    game.windowHeight = height;
    game.setCameraDefaults();
    game.setInputDefaults();
    game.level.drawn = false;
    game.level.source.randomSize = size;
    game.level.source.seed = seed;
    testing::internal::CaptureStdout();
    game.loadLevel();
    testing::internal::GetCapturedStdout();
  }
  // Back to the start, as a run begins.
  void startAgain() {
    game.restartRun();
    game.followCamera.reset();
    game.cameraPosition = glm::vec3(0.0f, 5.0f, 5.0f);
  }
};
