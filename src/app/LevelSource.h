#pragma once
#include <string>
#include <vector>

#include "world/MazeImage.h"
#include "world/MazeScan.h"

// Where the level comes from: the shipped maze, or a maze image named on
// the command line.
//
// A maze named on the command line is read before any window opens: one
// that cannot be read is the player's mistake, said on standard error with
// its reason, and nothing starts. The cells read then are the ones the
// first level is built from, so the image is decoded once.
struct LevelSource {
  std::string path;  // as given; empty for the shipped maze

  // A maze read ahead of start-up, taken (and let go) by the first load.
  std::vector<MazeCell> cells;
  LoadedImage preloaded;
  double readSeconds = 0.0;  // how long reading its pixels took
  bool hasPreloaded = false;

  // Reads `path` now. False when it cannot be read, with the reason (see
  // describeMazeLoadFailure) in `reason`.
  bool preload(std::string& reason);
};
