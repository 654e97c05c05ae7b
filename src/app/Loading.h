#pragma once
#include "app/LevelLoad.h"
#include "gfx/AssetPreload.h"
#include "overlay/LoadingScreen.h"

// What the game loads with, beside its own steps: start-up's model and
// images read on a second thread while the window opens (stopped once the
// first scene stands), the level read and scanned on a thread of its own,
// and the loading screen shown while that takes a while.
struct Loading {
  AssetPreload files;
  LevelLoad level;
  LoadingScreen screen;
};
