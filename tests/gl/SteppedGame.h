#pragma once
#include "GlTestMain.h"
#include "app/Game.h"

// A game stepped by hand on the test's OpenGL context, its programs
// borrowed from the test's game (and handed back before it is destroyed).
struct SteppedGame {
  Game game{NoRun{}};
  SteppedGame() {
    Game& real = testGame();
    game.textureProgram = real.textureProgram;
    game.standardProgram = real.standardProgram;
    game.guiProgram = real.guiProgram;
    game.particleProgram = real.particleProgram;
    game.setWindowDefaults();
    game.setCameraDefaults();
    game.setInputDefaults();
  }
  ~SteppedGame() {
    releaseLevel(game);
    game.mapView.minimap.release();
    game.textureProgram = game.standardProgram = game.guiProgram = game.particleProgram = 0;
  }
};
