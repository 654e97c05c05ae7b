/*
 * Generates a maze from a size and a seed, packs it as RGB, encodes it and writes the file, with
 * one reason string carrying a failure from either of the last two steps.
 */
#include "app/RandomMazeCommand.h"

#include <cstdio>
#include <vector>

#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "gfx/ImageEncode.h"
#include "world/RandomMaze.h"

int runSaveRandomCommand(int size, uint64_t seed, const std::string& path) {
  std::printf("%s\n", randomMazeLine(size, seed).c_str());
  MazeExitCell exit;
  MazeImage maze = generateRandomMaze(size, seed, &exit);

  std::vector<uint8_t> rgb(static_cast<size_t>(maze.width) * static_cast<size_t>(maze.height) * 3);
  // Leaves out each cell's fourth byte: cell 2 is read from bytes 8 to 10 and written to 6 to 8.
  for (size_t i = 0, n = rgb.size() / 3; i < n; ++i)
    for (size_t k = 0; k < 3; ++k) rgb[3 * i + k] = maze.rgba[4 * i + k];
  std::vector<uint8_t> png;
  std::string why;
  // An encoder that returns false must have filled why, as an empty why counts as saved below.
  if (encodePngRgb(rgb.data(), maze.width, maze.height, png, why))
    why = writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()),
                                                     png.size()));
  if (!why.empty()) {
    std::printf("Could not save the maze to %s: %s.\n", printablePath(path).c_str(), why.c_str());
    return 1;
  }
  std::printf("Saved to %s: the start at (%d, %d), the exit at (%d, %d), %d steps away.\n",
              printablePath(path).c_str(), kRandomMazeStartX, kRandomMazeStartY, exit.x, exit.y,
              exit.steps);
  return 0;
}
