/*
 * Describes a level's source as plain values, words the line that identifies a random maze, and
 * draws a seed when asked.
 */
#include "app/MazeSource.h"

#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "world/MazeGenerator.h"

MazeSource MazeSource::image(const std::string& path) {
  MazeSource source;
  source.path = path;
  return source;
}

MazeSource MazeSource::random(int size, uint64_t seed) {
  MazeSource source;
  source.randomSize = size;
  source.seed = seed;
  return source;
}

std::string MazeSource::randomMazeLine() const {
  char line[80];
  // The longest line, with two 10-digit sizes and a 20-digit seed, is 62 characters and fits with
  // its terminator.
  std::snprintf(line, sizeof line, "Random maze %d x %d, seed %" PRIu64, randomSize, randomSize,
                seed);
  return line;
}

uint64_t drawRandomSeed() {
  uint64_t now = static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count());
  uint64_t ticks = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  // The process id goes in as well, so two processes that read equal clocks still mix different
  // values.
  MazeRng mix(now ^ (ticks << 17) ^ (static_cast<uint64_t>(getpid()) << 40));
  return mix.next();
}
