#include "world/RandomMaze.h"

#include <cassert>
#include <cinttypes>
#include <cstddef>
#include <cstdio>

namespace {

void setColour(MazeImage& maze, int x, int y, uint8_t red, uint8_t green, uint8_t blue) {
  uint8_t* p = maze.pixel(x, y);
  p[0] = red;
  p[1] = green;
  p[2] = blue;
}

}  // namespace

MazeExitCell openFarthestExit(MazeImage& maze, int startX, int startY) {
  const int w = maze.width, h = maze.height;
  MazeExitCell exit;
  if (w < 3 || h < 3 || startX <= 0 || startY <= 0 || startX >= w - 1 || startY >= h - 1 ||
      !maze.isOpen(startX, startY))
    return exit;

  // Steps from the start to every open cell, breadth first. The border is
  // wall, so a neighbour of an inner cell is always inside the image.
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<int32_t> distance(count, -1);
  std::vector<uint32_t> queue;
  queue.reserve(count / 2 + 1);
  const uint32_t start = static_cast<uint32_t>(startY) * static_cast<uint32_t>(w) +
                         static_cast<uint32_t>(startX);
  distance[start] = 0;
  queue.push_back(start);
  for (size_t head = 0; head < queue.size(); ++head) {
    const uint32_t at = queue[head];
    const int x = static_cast<int>(at % static_cast<uint32_t>(w));
    const int y = static_cast<int>(at / static_cast<uint32_t>(w));
    const uint32_t next[4] = {at + 1, at - 1, at + static_cast<uint32_t>(w), at - static_cast<uint32_t>(w)};
    const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] <= 0 || ny[k] <= 0 || nx[k] >= w - 1 || ny[k] >= h - 1) continue;
      if (distance[next[k]] >= 0 || !maze.isOpen(nx[k], ny[k])) continue;
      distance[next[k]] = distance[at] + 1;
      queue.push_back(next[k]);
    }
  }

  // The rooms next to the border, in reading order; the first of the
  // farthest wins.
  int farthest = -1, roomX = -1, roomY = -1;
  for (int y = 1; y < h - 1; y += 2)
    for (int x = 1; x < w - 1; x += 2) {
      const bool besideBorder = x == 1 || y == 1 || x == w - 2 || y == h - 2;
      const int d = distance[static_cast<size_t>(y) * w + x];
      if (besideBorder && d > farthest) {
        farthest = d;
        roomX = x;
        roomY = y;
      }
    }
  if (roomX < 0) return exit;
  if (roomY == h - 2) {
    exit.x = roomX, exit.y = h - 1;
  } else if (roomX == w - 2) {
    exit.x = w - 1, exit.y = roomY;
  } else if (roomY == 1) {
    exit.x = roomX, exit.y = 0;
  } else {
    exit.x = 0, exit.y = roomY;
  }
  exit.steps = farthest + 1;
  setColour(maze, exit.x, exit.y, 255, 255, 255);
  return exit;
}

MazeImage generateRandomMaze(int size, uint64_t seed, MazeExitCell* exit) {
  assert(randomMazeSizeAllowed(size) && "the command line lets only allowed sizes through");
  MazeImage maze = generatePerfectMaze(size, size, seed);
  MazeExitCell opened = openFarthestExit(maze, kRandomMazeStartX, kRandomMazeStartY);
  // Red after the search: the start is a floor like any other for it.
  setColour(maze, kRandomMazeStartX, kRandomMazeStartY, 255, 0, 0);
  if (exit != nullptr) *exit = opened;
  return maze;
}

std::vector<MazeCell> mazeCellsOf(const MazeImage& maze) {
  std::vector<MazeCell> cells(static_cast<size_t>(maze.width) * static_cast<size_t>(maze.height));
  for (size_t i = 0; i < cells.size(); ++i) {
    const uint8_t* p = &maze.rgba[i * 4];
    cells[i].red = p[0];
    cells[i].green = p[1];
    cells[i].blue = p[2];
    cells[i].alpha = 255;  // opaque, as the PNG --save writes (it has no alpha) reads back
  }
  return cells;
}

std::string randomMazeLine(int size, uint64_t seed) {
  char line[80];
  std::snprintf(line, sizeof line, "Random maze %d x %d, seed %" PRIu64, size, size, seed);
  return line;
}
