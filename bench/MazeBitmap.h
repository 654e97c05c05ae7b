#pragma once
#include <allegro5/allegro.h>

// A generated perfect maze (black walls, white corridors) with a red start
// pixel in the top-left room, as an Allegro memory bitmap. Needs Allegro
// initialised; the caller destroys the bitmap.
ALLEGRO_BITMAP* perfectMazeBitmap(int size, unsigned seed);
