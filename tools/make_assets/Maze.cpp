#include "Makers.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "MazeGenerator.h"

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

  // The player starts in the top-left room.
  colour(1, 1, 255, 0, 0);

  // The exit: the border wall beside the room next to the border that is
  // farthest from the start along the corridors, knocked out. Being a
  // perfect maze, the way there is the only way.
  std::vector<int> distance(static_cast<size_t>(size) * size, -1);
  std::vector<std::pair<int, int>> queue = {{1, 1}};
  distance[size + 1] = 0;
  for (size_t head = 0; head < queue.size(); ++head) {
    auto [x, y] = queue[head];
    const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int k = 0; k < 4; ++k) {
      size_t i = static_cast<size_t>(ny[k]) * size + nx[k];
      if (maze.isOpen(nx[k], ny[k]) && distance[i] < 0) {
        distance[i] = distance[static_cast<size_t>(y) * size + x] + 1;
        queue.push_back({nx[k], ny[k]});
      }
    }
  }
  int exitX = -1, exitY = -1, farthest = -1;
  for (int y = 1; y < size - 1; ++y)
    for (int x = 1; x < size - 1; ++x) {
      int d = distance[static_cast<size_t>(y) * size + x];
      bool besideBorder = x == size - 2 || y == size - 2;  // the far sides from the start
      if (besideBorder && d > farthest) {
        farthest = d;
        exitX = y == size - 2 ? x : size - 1;
        exitY = y == size - 2 ? size - 1 : y;
      }
    }
  colour(exitX, exitY, 255, 255, 255);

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
