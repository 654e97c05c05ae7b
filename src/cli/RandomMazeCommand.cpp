/*
 * Generates a maze from a size and seed, passes its pixels to the PNG writer and reports the
 * outcome.
 */
#include "cli/RandomMazeCommand.h"

#include <cstdio>

#include "base/PrintablePath.h"
#include "gfx/ImageEncode.h"
#include "world/RandomMaze.h"

int runSaveRandomCommand(int size, uint64_t seed, const std::string& path) {
  // Comes before the write, so the seed is printed even when saving fails.
  std::printf("%s\n", randomMazeLine(size, seed).c_str());
  MazeExitCell exit;
  MazeImage maze = generateRandomMaze(size, seed, &exit);

  // Red, green and blue of every cell; the alpha (always 255) is left out.
  std::string why = writePngFile(
      path, RgbRows{maze.rgba.data(), maze.width, maze.height,
                    static_cast<ptrdiff_t>(maze.width) * 4, 4});
  // An empty reason means the file was written.
  if (!why.empty()) {
    std::fprintf(stderr, "Could not save the maze to %s: %s.\n", printablePath(path).c_str(),
                 why.c_str());
    return 1;
  }
  // The start is constant; the generator filled in `exit`.
  std::printf("Saved to %s: the start at (%d, %d), the exit at (%d, %d), %d steps away.\n",
              printablePath(path).c_str(), kRandomMazeStartX, kRandomMazeStartY, exit.x, exit.y,
              exit.steps);
  return 0;
}
