#pragma once
#include <string>
#include <vector>

#include "gfx/ImageFile.h"

struct MazeCell;

// Reading a maze image (PNG or JPEG). A maze is never drawn: its pixels
// are decoded straight into the cells the maze builder and the level
// checker read, four bytes a cell (red, green, blue and alpha as the file
// stores them, nothing multiplied), with no bitmap in between. The size is
// read from the header first, and a maze of more than kMaxMazeCells cells
// is refused before a pixel is decoded.

struct MazeImageLoad {
  ImageLoadResult result = ImageLoadResult::CannotRead;
  int width = 0, height = 0;  // as far as the header was read
  bool loaded() const { return result == ImageLoadResult::Loaded; }
};

// Decodes the maze image at `path` into `cells`, row by row from the top.
// Prints nothing; on any failure `cells` is left empty.
MazeImageLoad loadMazeCells(const char* path, std::vector<MazeCell>& cells);

// Why a maze could not be read, in a few words for a line that names the
// file: "no such file or not readable", "not a PNG or JPEG image", ...
std::string describeMazeLoadFailure(const MazeImageLoad& load);

// Prints the one line that says why a maze could not be had: the size line
// for a maze too large, "Could not load scene from image file: <path>" for
// anything else (missing, not a regular file, not an image, broken).
void reportMazeLoadFailure(const char* path, const MazeImageLoad& load);
