#pragma once
#include <allegro5/allegro.h>

#include "world/MazeGenerator.h"

// A maze image as an Allegro memory bitmap, pixel for pixel, to hand to the
// maze builder or to save. Needs Allegro initialised; the caller destroys
// the bitmap.
ALLEGRO_BITMAP* mazeBitmap(const MazeImage& maze);

// A generated perfect maze (black walls, white corridors) with a red start
// pixel in the top-left room, as mazeBitmap makes it.
ALLEGRO_BITMAP* perfectMazeBitmap(int size, unsigned seed);
