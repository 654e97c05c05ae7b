#pragma once
#include <string>
#include <vector>

#include "gfx/ImageFile.h"

struct MazeCell;

// Reading a maze image (PNG or JPEG). A maze is never drawn: its pixels
// are decoded straight into the cells the maze builder and the level
// checker read, four bytes a cell (red, green, blue and alpha as the file
// stores them, nothing multiplied), with no bitmap in between and nothing
// of Allegro, so a maze can be read before any window opens. The size is
// read from the header first, and a maze of more than kMaxMazeCells cells
// is refused before a pixel is decoded.

// A maze's limits: any shape, at most kMaxMazeCells cells.
ImageLimits mazeImageLimits();

// Decodes the maze image at `path` into `cells`, row by row from the top.
// Prints nothing; on any failure `cells` is left empty.
LoadedImage loadMazeCells(const char* path, std::vector<MazeCell>& cells);

// Writes `cells` (height rows of width) as a maze image at `path`: a plain
// 8-bit RGB PNG through the game's one PNG writer (gfx/ImageEncode.h), so
// alpha is left out and reads back as 255, and every colour is kept
// exactly. "" on success, else the reason.
std::string writeMazeCells(const std::string& path, const std::vector<MazeCell>& cells, int width,
                           int height);

// Why a maze could not be read, as a phrase for a line that names the file:
// imageLoadReason's, and for a maze too large its size against the limit.
std::string describeMazeLoadFailure(const LoadedImage& image);

// The lines that say why a maze image could not be loaded: for a maze too
// large, the line naming its size; for anything else the reason, "Maze
// image <path>: no such file." (or "not a PNG or JPEG image", "the file is
// cut short: ...", ...), then "Could not load scene from image file: <path>".
void reportMazeImageFailure(const char* path, const LoadedImage& image);
