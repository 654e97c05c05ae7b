#pragma once
// The perfect-maze generator: the game's random mazes, the shipped maze
// (made by the asset tool), the tests and the benchmarks all use this one.
// A maze image has one pixel per maze cell: black walls, white corridors.
// Cells at odd (x, y) are rooms; the pixels between two rooms are knocked
// out when the rooms are joined.
//
// Only integer arithmetic and the generator's own random numbers: no
// std::rand and no <random> distribution, whose numbers differ between
// standard libraries. So a seed gives the same maze everywhere.

#include <cstddef>
#include <cstdint>
#include <vector>

struct MazeImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the top

  const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  uint8_t* pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
  bool isOpen(int x, int y) const { return pixel(x, y)[0] != 0; }
};

// Small deterministic generator (splitmix64) so that a seed gives the same
// maze on every machine and every run.
class MazeRng {
 public:
  explicit MazeRng(uint64_t seed) : state(seed) {}
  uint64_t next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform integer in [0, n), n > 0.
  uint32_t below(uint32_t n) { return static_cast<uint32_t>(((next() >> 32) * n) >> 32); }
  // Uniform double in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  uint64_t state;
};

// Builds a perfect maze (every corridor cell reachable from every other one
// along exactly one path) of width x height pixels. Sizes should be odd; with
// an even size the last row/column simply stays wall. The outer border is
// always wall. Same arguments, same pixels. (A seed below 2^32 gives the
// maze it gave when seeds were 32 bits: the shipped maze depends on it.)
MazeImage generatePerfectMaze(int width, int height, uint64_t seed);
