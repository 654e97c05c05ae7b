#pragma once
#include <vector>

#include "gfx/GL.h"

struct MazeCell;

// Loads a maze image for reading only (it is never drawn), refusing one too
// large to build before its pixels are decoded. Prints the one line that
// says why and returns null when it cannot be had.
ALLEGRO_BITMAP* loadMazeImage(const char* path);

// Reads a loaded maze image's pixels into the builder's work array, row by
// row from the top.
void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height);
