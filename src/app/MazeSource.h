#pragma once
#include <cstdint>
#include <string>

// Where the level comes from: a maze image (the shipped one, or a path from
// the command line), or a random maze made in memory from its size and
// seed (`--random N --seed S`), which is never written to a file to play it.
struct MazeSource {
  std::string path;    // a maze image; empty for the shipped maze
  int randomSize = 0;  // a random maze of this many cells a side; 0: an image
  uint64_t seed = 0;   // the random maze's seed

  static MazeSource image(const std::string& path);
  static MazeSource random(int size, uint64_t seed);
  bool isRandom() const { return randomSize > 0; }

  // The next random maze after an escape: the same size, the next seed
  // (after the largest comes 0).
  void advance() { ++seed; }

  // "Random maze 41 x 41, seed 7": printed whenever a random maze is made,
  // so a good one can be shared.
  std::string randomMazeLine() const;
};

// A seed for a random maze when none was given: from the clock and the
// process, mixed so that two games started in the same second differ. Not
// for anything that must be secret.
uint64_t drawRandomSeed();
