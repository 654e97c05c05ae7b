/*
 * Paints the cells around the player into a pixel array in memory and shows it as one textured
 * quad. init sizes the array and makes the texture and buffers; until then paint returns at once.
 * paint chooses the window, colours its cells, adds the player, and leaves window and
 * pixelsPerCell behind for draw, which uploads the array and sizes the quad from them. An empty
 * window, as after release or a refused paint, makes draw do nothing.
 */
#include "overlay/Minimap.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "gfx/ShaderLoader.h"
#include "overlay/Gui.h"
#include "base/CellKind.h"

MinimapWindow minimapWindow(int playerX, int playerY, int mazeWidth, int mazeHeight, int size) {
  MinimapWindow w;
  w.width = std::clamp(mazeWidth, 0, size);
  w.height = std::clamp(mazeHeight, 0, size);
  // With a maze 100 wide and a window of 64, a player at 90 wants 58 but is held at 36, so cells
  // 36 to 99 show; a player at 10 gets 0. The inner max keeps the clamp's bounds in order when the
  // maze size is negative.
  w.x0 = std::clamp(playerX - w.width / 2, 0, std::max(0, mazeWidth - w.width));
  w.y0 = std::clamp(playerY - w.height / 2, 0, std::max(0, mazeHeight - w.height));
  return w;
}

namespace {

struct Rgba {
  uint8_t r, g, b, a;
};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kWall{58, 48, 40, 235};
constexpr Rgba kGrass{226, 224, 208, 235};
constexpr Rgba kStart{220, 40, 40, 255};
constexpr Rgba kBlue{50, 90, 235, 255};
constexpr Rgba kExit{255, 214, 0, 255};
constexpr Rgba kPlayer{255, 120, 0, 255};

Rgba cellColour(CellKind kind, bool exit) {
  // Tested before the kind, so an exit is yellow whatever its cell is.
  if (exit) return kExit;
  switch (kind) {
    case CellKind::Wall: return kWall;
    case CellKind::Grass: return kGrass;
    case CellKind::Start: return kStart;
    case CellKind::Blue: return kBlue;
    case CellKind::Goal: return kExit;
    default: return kClear;
  }
}

void put(std::vector<uint8_t>& pixels, int x, int y, Rgba c) {
  // The player's dot and line can reach past the edges, so pixels outside the texture are dropped
  // here.
  if (x < 0 || y < 0 || x >= Minimap::kPixels || y >= Minimap::kPixels) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * Minimap::kPixels + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

}  // namespace

Minimap::~Minimap() { release(); }

void Minimap::init(GLuint guiProgram) {
  pixels.assign(static_cast<size_t>(kPixels) * kPixels * 4, 0);
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPixels, kPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.data());
  // Cells stay crisp squares.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &uvBuffer);
  program = guiProgram;
  programUsable = programLinked(program);
  samplerLocation = uniformLocation(program, "varTextureSampler");
  mvpLocation = uniformLocation(program, "varMVP");
}

void Minimap::paint(const std::vector<uint8_t>& cellKinds, const std::vector<uint8_t>* seen,
                    int mazeWidth, int mazeHeight, const glm::vec3& position,
                    const glm::vec3& heading, float cellSize) {
  if (pixels.empty()) return;  // never set up
  std::fill(pixels.begin(), pixels.end(), 0);
  // The negated test refuses a NaN cell size too, and the product is taken in size_t so that it
  // does not overflow int. Emptying the window on refusal stops draw from showing a map that was
  // not painted.
  if (mazeWidth <= 0 || mazeHeight <= 0 || !(cellSize > 0.0f) ||
      cellKinds.size() < static_cast<size_t>(mazeWidth) * static_cast<size_t>(mazeHeight) ||
      (seen != nullptr && seen->size() != cellKinds.size())) {
    window = MinimapWindow{};
    return;
  }
  // The player's place in cells; far off the maze (or not a number) it is
  // held at the nearest edge, so the window stays on the maze.
  auto cellOf = [&](float world, int count) {
    // Cells are centred on multiples of cellSize, hence the half: at size 2, cell 3 spans 5 to 7,
    // and 5.9 gives floor(3.45) = 3. The range is checked while still a float, because converting
    // an out-of-range float to int is undefined.
    float c = std::floor(world / cellSize + 0.5f);
    if (!(c >= 0.0f)) return 0;
    return c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
  };
  window = minimapWindow(cellOf(position.x, mazeWidth), cellOf(position.z, mazeHeight),
                         mazeWidth, mazeHeight, kCells);
  assert(window.x0 >= 0 && window.y0 >= 0 && window.x0 + window.width <= mazeWidth &&
         window.y0 + window.height <= mazeHeight && "the minimap's window must stay on the maze");
  // A full window gives 192 / 64 = 3, a 20 x 10 maze 192 / 20 = 9, and a 5 x 5 maze 38, cut to 12.
  // The division rounds down, so the cells always fit the texture.
  pixelsPerCell = std::clamp(kPixels / std::max(window.width, window.height), kMinPixelsPerCell,
                             kMaxPixelsPerCell);
  const int cellPixels = pixelsPerCell;

  for (int cy = 0; cy < window.height; ++cy)
    for (int cx = 0; cx < window.width; ++cx) {
      int x = window.x0 + cx, y = window.y0 + cy;
      size_t i = static_cast<size_t>(y) * mazeWidth + x;
      if (seen != nullptr && (*seen)[i] == 0) continue;  // not seen yet: clear
      auto kind = static_cast<CellKind>(cellKinds[i]);
      bool exit = isExitCell(kind, x, y, mazeWidth, mazeHeight);
      Rgba c = cellColour(kind, exit);
      for (int py = 0; py < cellPixels; ++py)
        for (int px = 0; px < cellPixels; ++px)
          put(pixels, cx * cellPixels + px, cy * cellPixels + py, c);
    }

  // The player: a dot where it stands and a short line along its heading;
  // nothing of it beyond the window's own pixels.
  auto putInWindow = [&](int x, int y, Rgba c) {
    if (x < window.width * cellPixels && y < window.height * cellPixels) put(pixels, x, y, c);
  };
  // The same half-cell shift as in cellOf, but the fraction is kept so the dot moves within a
  // cell. At cell size 1, x0 = 0 and 3 pixels a cell, position 10 gives 31.5: pixel 31, the middle
  // of cell 10.
  float fx = (position.x / cellSize + 0.5f - static_cast<float>(window.x0)) * cellPixels;
  float fy = (position.z / cellSize + 0.5f - static_cast<float>(window.y0)) * cellPixels;
  if (!std::isfinite(fx) || !std::isfinite(fy)) return;
  // Keeps the casts to int in range. The margin of 16 is more than the line's 6 steps, so a player
  // held there leaves no mark on the map.
  fx = std::clamp(fx, -16.0f, kPixels + 16.0f);
  fy = std::clamp(fy, -16.0f, kPixels + 16.0f);
  int px = static_cast<int>(std::floor(fx)), py = static_cast<int>(std::floor(fy));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) putInWindow(px + dx, py + dy, kPlayer);
  glm::vec2 h(heading.x, heading.z);
  float length = std::sqrt(h.x * h.x + h.y * h.y);
  // A heading straight up or down has no length on the map and gets no line. Steps start at 2
  // because the dot covers the first.
  if (length > 0.0f && std::isfinite(length)) {
    h /= length;
    for (int step = 2; step <= 6; ++step)
      putInWindow(static_cast<int>(std::floor(fx + h.x * step)),
                  static_cast<int>(std::floor(fy + h.y * step)), kPlayer);
  }
}

void Minimap::draw(const float* mvp) {
  if (texture == 0 || !programUsable || window.width == 0 || window.height == 0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kPixels, kPixels, GL_RGBA, GL_UNSIGNED_BYTE,
                  pixels.data());

  // The top-right corner; the texture's first row is the map's top row.
  float w = static_cast<float>(window.width * pixelsPerCell);
  float h = static_cast<float>(window.height * pixelsPerCell);
  float right = 800.0f - kMargin, left = right - w, top = kMargin, bottom = top + h;
  // Only the painted part of the texture is shown: a map 180 pixels wide has u = 180 / 192 =
  // 0.9375 and a left edge at 792 - 180 = 612.
  float u = w / kPixels, v = h / kPixels;
  const glm::vec2 corners[6] = {{left, top},    {right, top}, {left, bottom},
                                {right, top},   {left, bottom}, {right, bottom}};
  const glm::vec2 uv[6] = {{0, 0}, {u, 0}, {0, v}, {u, 0}, {0, v}, {u, v}};
  OverlayDraw draw{program, mvpLocation, samplerLocation, texture, vertexBuffer, uvBuffer};
  draw.triangles(corners, uv, 6, mvp);
}

void Minimap::release() {
  for (GLuint* buffer : {&vertexBuffer, &uvBuffer}) {
    if (*buffer != 0) glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  if (texture != 0) glDeleteTextures(1, &texture);
  texture = 0;
  program = 0;
  programUsable = false;
  // Swapping gives the memory back, which clear() would not, and the empty array makes paint
  // return until init runs again.
  std::vector<uint8_t>().swap(pixels);
  window = MinimapWindow{};
}
