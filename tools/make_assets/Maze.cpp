#include "Makers.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "world/MazeGenerator.h"
#include "world/RandomMaze.h"

namespace assets {

// Maze level

bool makeMaze(AssetFolder& out) {
  const int size = 41;
  MazeImage maze = generatePerfectMaze(size, size, 20240611u);
  MazeRng rng(0x7A125EEDull);

  auto colour = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = maze.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  auto isWhite = [&](int x, int y) {
    const uint8_t* p = maze.pixel(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };

  // The player starts in the top-left room; the exit is the one a random
  // maze of the game gets: beside the room next to the border that is
  // farthest from the start along the corridors.
  openFarthestExit(maze, 1, 1);
  colour(1, 1, 255, 0, 0);

  // Blue floor: a few short straight stretches of corridor.
  int stretches = 0;
  for (int attempt = 0; attempt < 5000 && stretches < 4; ++attempt) {
    int x = 1 + static_cast<int>(rng.below(size - 2));
    int y = 1 + static_cast<int>(rng.below(size - 2));
    bool horizontal = rng.below(2) == 0;
    int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    const int len = 3 + static_cast<int>(rng.below(3));
    bool fits = x + dx * (len - 1) < size - 1 && y + dy * (len - 1) < size - 1 && x + y > 6;
    for (int i = 0; fits && i < len; ++i) fits = isWhite(x + dx * i, y + dy * i);
    // Keep stretches apart from each other.
    for (int i = -1; fits && i <= len; ++i) {
      int cx = x + dx * i, cy = y + dy * i;
      for (int oy = -1; fits && oy <= 1; ++oy)
        for (int ox = -1; fits && ox <= 1; ++ox) {
          const uint8_t* p = maze.pixel(std::clamp(cx + ox, 0, size - 1), std::clamp(cy + oy, 0, size - 1));
          if (p[0] == 0 && p[2] == 255) fits = false;
        }
    }
    if (!fits) continue;
    for (int i = 0; i < len; ++i) colour(x + dx * i, y + dy * i, 0, 0, 255);
    ++stretches;
  }

  Image img(size, size);
  img.px = maze.rgba;
  return out.saveImage(img, "mazes/maze_02.png");
}

}  // namespace assets
