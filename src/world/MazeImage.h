#pragma once
#include <vector>

#include "gfx/GL.h"

struct MazeCell;

// Loads a maze image (PNG or JPEG) for reading only: it is never drawn. Its
// size is read from its header and a maze of more than kMaxMazeCells cells
// is refused before a pixel is decoded; alpha is dropped, never applied.
// Prints the one line that says why and returns null when it cannot be had:
// the size line for a maze too large, "Could not load scene from image
// file: <path>" for anything else (missing, not a regular file, not an
// image, broken).
// With keepAlpha the bitmap also holds each pixel's alpha as the file
// gives it (nothing multiplied in), for the level checker to report; the
// cells read from it are the same.
ALLEGRO_BITMAP* loadMazeImage(const char* path, bool keepAlpha = false);

// Reads a loaded maze image's pixels into the builder's work array, row by
// row from the top: red, green and blue as stored, alpha always 255,
// whatever bitmap it is given.
void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height);
