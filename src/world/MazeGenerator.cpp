/*
 * Carves a maze in which exactly one path joins any two rooms. A random depth-first walk over an
 * opaque black image whitens each room once, together with the wall pixel between it and the room
 * it was reached from. Every random choice draws from one seeded generator, so adding or
 * reordering draws changes the maze a seed gives.
 */
#include "world/MazeGenerator.h"

#include <algorithm>

MazeImage generatePerfectMaze(int width, int height, uint64_t seed) {
  MazeImage img;
  img.width = std::max(width, 0);
  img.height = std::max(height, 0);
  img.rgba.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;

  // Rooms sit at odd pixel coordinates 1, 3, ..., 2*n-1.
  const int cw = (img.width - 1) / 2;
  // An even side leaves a double wall at its far end: 8 pixels give 3 rooms, at 1, 3 and 5.
  const int ch = (img.height - 1) / 2;
  // A side below 3 has no room, and the modulo and division by cw below need it nonzero.
  if (cw <= 0 || ch <= 0) return img;

  auto open = [&img](int px, int py) {
    uint8_t* p = img.pixel(px, py);
    p[0] = p[1] = p[2] = 255;
  };

  MazeRng rng(0xD1B54A32D192ED03ull ^ (seed * 0x9E3779B97F4A7C15ull));
  const size_t cellCount = static_cast<size_t>(cw) * ch;
  std::vector<uint8_t> visited(cellCount, 0);
  std::vector<uint32_t> stack;
  stack.reserve(std::min<size_t>(cellCount, 1u << 20));

  // Depth-first carving with an explicit stack: long winding corridors, and
  // no recursion however big the maze is.
  const uint32_t start = rng.below(static_cast<uint32_t>(cellCount));
  visited[start] = 1;
  open(2 * static_cast<int>(start % cw) + 1, 2 * static_cast<int>(start / cw) + 1);
  stack.push_back(start);

  while (!stack.empty()) {
    const uint32_t cur = stack.back();
    const int cx = static_cast<int>(cur % cw);
    const int cy = static_cast<int>(cur / cw);
    uint32_t options[4];
    int dirs[4];
    int n = 0;
    if (cx > 0 && !visited[cur - 1]) { options[n] = cur - 1; dirs[n++] = 0; }
    if (cx + 1 < cw && !visited[cur + 1]) { options[n] = cur + 1; dirs[n++] = 1; }
    if (cy > 0 && !visited[cur - cw]) { options[n] = cur - cw; dirs[n++] = 2; }
    if (cy + 1 < ch && !visited[cur + cw]) { options[n] = cur + cw; dirs[n++] = 3; }
    // Dead end: step back to the previous room, which may still have unvisited neighbours.
    if (n == 0) {
      stack.pop_back();
      continue;
    }
    // A forced move uses no draw.
    const int k = n == 1 ? 0 : static_cast<int>(rng.below(static_cast<uint32_t>(n)));
    const uint32_t nxt = options[k];
    visited[nxt] = 1;
    // Room column 2 is pixel 5; moving right opens 6, then room pixel 7.
    const int px = 2 * cx + 1;
    const int py = 2 * cy + 1;
    switch (dirs[k]) {
      case 0: open(px - 1, py); break;
      case 1: open(px + 1, py); break;
      case 2: open(px, py - 1); break;
      default: open(px, py + 1); break;
    }
    open(2 * static_cast<int>(nxt % cw) + 1, 2 * static_cast<int>(nxt / cw) + 1);
    stack.push_back(nxt);
  }
  return img;
}
