#pragma once
#include <vector>

#include "gfx/GL.h"
#include "gfx/ImageFile.h"

struct MazeCell;

// Loads a maze image (PNG or JPEG) for reading only: it is never drawn. Its
// size is read from its header and a maze of more than kMaxMazeCells cells
// is refused before a pixel is decoded; alpha is dropped, never applied.
// Prints what reportMazeImageFailure prints and returns null when it cannot
// be had.
// With keepAlpha the bitmap also holds each pixel's alpha as the file
// gives it (nothing multiplied in), for the level checker to report; the
// cells read from it are the same.
ALLEGRO_BITMAP* loadMazeImage(const char* path, bool keepAlpha = false);

// A maze's limits: any shape, at most kMaxMazeCells cells.
ImageLimits mazeImageLimits();

// Whether the maze image at path would load, read to its last pixel and
// checked as loadMazeImage checks it, without keeping the pixels and
// without Allegro: usable before any window opens. Prints nothing.
LoadedImage probeMazeImage(const char* path);

// The lines that say why a maze image could not be loaded: for a maze too
// large, the line naming its size; for anything else the reason, "Maze
// image <path>: no such file." (or "not a PNG or JPEG image", "the file is
// cut short: ...", ...), then "Could not load scene from image file: <path>".
void reportMazeImageFailure(const char* path, const LoadedImage& image);

// Reads a loaded maze image's pixels into the builder's work array, row by
// row from the top: red, green and blue as stored, alpha always 255,
// whatever bitmap it is given.
void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height);
