#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/MazeImage.h"
#include "world/MazeScan.h"

// Where the level comes from: the shipped maze, a maze image named on the
// command line, or a random maze (`--random N [--seed S]`), made in memory
// from its size and seed and never written to a file to be played.
//
// A maze named on the command line is read before any window opens: one
// that cannot be read is the player's mistake, said on standard error with
// its reason, and nothing starts. The cells read then are the ones the
// first level is built from, so the image is decoded once. A large maze
// (more than kReadBeforeWindowCells) has only its header read then; its
// pixels are read while the window opens, behind the loading screen, and
// a file that turns out cut short or damaged ends the game with the same
// line on standard error and status 2 (readFailed).
struct LevelSource {
  std::string path;  // as given; empty for the shipped maze (or a random one)

  // A random maze of randomSize x randomSize cells from `seed`; 0: an image.
  int randomSize = 0;
  uint64_t seed = 0;
  bool isRandom() const { return randomSize > 0; }
  // The next random maze, after an escape: the same size, the next seed
  // (after the largest comes 0).
  void advance() { ++seed; }

  // A maze read ahead of start-up, taken (and let go) by the first load.
  std::vector<MazeCell> cells;
  LoadedImage preloaded;
  double readSeconds = 0.0;  // how long reading its pixels took
  bool hasPreloaded = false;
  static constexpr int64_t kReadBeforeWindowCells = int64_t{1} << 20;
  // Set by the game when a large maze named on the command line could not
  // be read after all.
  bool readFailed = false;

  // Reads `path` now, unless its header (read already) says it is large.
  // False when it cannot be read, with the reason (see
  // describeMazeLoadFailure) in `reason`.
  bool preload(const LoadedImage& header, std::string& reason);
  // Whether this level is made behind the loading screen: a random maze of
  // more than kReadBeforeWindowCells cells, or a maze image named that the
  // reading before the window opened left for later.
  bool largeLevel() const {
    if (isRandom()) return int64_t{randomSize} * randomSize > kReadBeforeWindowCells;
    return !path.empty() && !hasPreloaded;
  }
  // Whether a maze of this header is read behind the loading screen.
  static bool isLarge(const LoadedImage& header) {
    return header.result == ImageLoadResult::Loaded &&
           int64_t{header.size.width} * header.size.height > kReadBeforeWindowCells;
  }
};

// A seed for a random maze when none was given: from the clock and the
// process, mixed, so that two games started in the same second differ. Not
// for anything that must be secret.
uint64_t drawRandomSeed();
