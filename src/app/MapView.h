#pragma once
#include "overlay/Minimap.h"
#include "world/SeenCells.h"

// The minimap: M shows and hides it, top-right, and it shows only the cells
// the player has seen (from where it stood, along open corridors), so the
// route is earned, not given.
struct MapView {
  bool shown = false;
  Minimap minimap;
  SeenCells seen;
  void toggle() { shown = !shown; }
};
