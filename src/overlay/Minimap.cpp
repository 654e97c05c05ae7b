/*
 * Turns the maze cells around the player into an RGBA picture in memory, then uploads it and draws
 * it in the overlay's top-right corner with a frame round it. The painting runs on the CPU alone
 * and leaves its result in pixels, window, pixelsPerCell and edge; the two drawing calls take
 * their contents and size from those, so they show whatever was painted last. The pixels must be
 * set up by init() before a paint has any effect, and an empty window turns both drawing calls
 * into no-ops. Cells are painted first, then small signs, then the player, each over what was
 * there.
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
  // The window starts half its width before the player, then is pushed back inside the maze. With
  // a maze 100 wide, a size of 64 and the player at 90, 90 - 32 = 58 is held to 100 - 64 = 36, so
  // the player stands in column 54 of the window.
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
// The marks are painted in the palette's colours, not from these four constants, which serve the
// compile-time checks below: changing one here alone stops the build.
constexpr Rgba kStart{220, 40, 40, 255};
constexpr Rgba kBlue{50, 90, 235, 255};
constexpr Rgba kExit{255, 214, 0, 255};
constexpr Rgba kPlayer{255, 120, 0, 255};

Rgba opaque(Rgb c) { return {c.r, c.g, c.b, 255}; }

// The standard palette's colours are the map's as they always were.
static_assert(markColours(Palette::Standard).start == Rgb{kStart.r, kStart.g, kStart.b});
static_assert(markColours(Palette::Standard).water == Rgb{kBlue.r, kBlue.g, kBlue.b});
static_assert(markColours(Palette::Standard).goal == Rgb{kExit.r, kExit.g, kExit.b});
static_assert(markColours(Palette::Standard).player == Rgb{kPlayer.r, kPlayer.g, kPlayer.b});

Rgba cellColour(CellKind kind, bool exit, const MarkColours& marks) {
  if (exit) return opaque(marks.goal);
  switch (kind) {
    case CellKind::Wall: return kWall;
    case CellKind::Grass: return kGrass;
    case CellKind::Start: return opaque(marks.start);
    case CellKind::Blue: return opaque(marks.water);
    case CellKind::Goal: return opaque(marks.goal);
    default: return kClear;
  }
}

// What shape a cell carries on the map.
enum class Shape { None, StartRing, GoalDiamond, ExitFrame, Waves };

// The order of the tests is the priority: a start keeps its ring even where it also counts as an
// exit, and an exit wins over a goal or water.
Shape shapeOf(CellKind kind, bool exit) {
  if (kind == CellKind::Start) return Shape::StartRing;  // a start on the border too
  if (exit) return Shape::ExitFrame;
  if (kind == CellKind::Goal) return Shape::GoalDiamond;
  if (kind == CellKind::Blue) return Shape::Waves;
  return Shape::None;
}

// The shape's pixels in a cell of s x s pixels (s of 6 or more), at (px,
// py) within it: true where the shape's ink or chalk goes. Never the
// cell's top-left pixel, nor an exit's middle.
bool shapePixel(Shape shape, int s, int px, int py) {
  // For cells of 6 to 12 pixels the ring is one pixel thick. At s = 6 the inset is 1, so the ring
  // runs from pixel 1 to 4 and leaves the cell's border and middle in its own colour.
  const int t = std::max(1, s / 8);
  const int inset = s / 4;
  auto ring = [&](int in) {
    const int a = in, b = s - 1 - in;
    const bool inside = px >= a && px <= b && py >= a && py <= b;
    return inside && (px < a + t || px > b - t || py < a + t || py > b - t);
  };
  switch (shape) {
    case Shape::StartRing:
    case Shape::ExitFrame:
      return ring(inset);
    case Shape::GoalDiamond: {
      const int c = s / 2;
      // The sum of the two distances from the centre gives a diamond: at s = 12 the centre is 6
      // and the tips lie 4 pixels away.
      return std::abs(px - c) + std::abs(py - c) <= s / 3;
    }
    case Shape::Waves: {
      // Two rows of a zigzag, a third and two thirds of the way down.
      const int zig = (px / 2) % 2;
      // The row shifts down by one for every other pair of columns. At s = 6 the waves use rows 2
      // and 3, then 4 and 5, so the lowest still fits in the cell.
      return (py == s / 3 + zig) || (py == (2 * s) / 3 + zig);
    }
    case Shape::None:
      break;
  }
  return false;
}

// The 5 x 5 signs over a small cell: rows top to bottom, bit 4 leftmost;
// `ink` the dark part, the rest of the sign's square in the cell's colour.
struct Sign {
  uint8_t ink[5];
  uint8_t chalk[5];
};
constexpr Sign kStartSign = {{0, 0, 0, 0, 0}, {0x1F, 0x11, 0x11, 0x11, 0x1F}};
constexpr Sign kGoalSign = {{0x04, 0x0E, 0x1F, 0x0E, 0x04}, {0, 0, 0, 0, 0}};
constexpr Sign kExitSign = {{0x1F, 0x11, 0x11, 0x11, 0x1F}, {0, 0, 0, 0, 0}};

void put(std::vector<uint8_t>& pixels, int x, int y, Rgba c) {
  // Signs and the player's dot can reach past the texture, so pixels outside it are dropped here
  // before the index is formed.
  if (x < 0 || y < 0 || x >= Minimap::kPixels || y >= Minimap::kPixels) return;
  uint8_t* p = &pixels[(static_cast<size_t>(y) * Minimap::kPixels + x) * 4];
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

}  // namespace

Minimap::~Minimap() { release(); }

void Minimap::init(GLuint guiProgram) {
  // A filled buffer is also the mark that the map is set up: paint() returns while it is empty.
  pixels.assign(static_cast<size_t>(kPixels) * kPixels * 4, 0);
  texture.create(kPixels, kPixels, pixels.data(), false);  // cells stay crisp squares
  uint8_t ink[16 * 16 * 4], chalk[16 * 16 * 4];
  for (int i = 0; i < 16 * 16; ++i) {
    ink[i * 4] = 16, ink[i * 4 + 1] = 16, ink[i * 4 + 2] = 20, ink[i * 4 + 3] = 220;
    chalk[i * 4] = 240, chalk[i * 4 + 1] = 240, chalk[i * 4 + 2] = 232, chalk[i * 4 + 3] = 255;
  }
  frameInk.create(16, 16, ink, false);
  frameChalk.create(16, 16, chalk, false);
  vertexBuffer.create();
  uvBuffer.create();
  shader.attach(guiProgram);
}

void Minimap::paint(const std::vector<uint8_t>& cellKinds, const std::vector<uint8_t>* seen,
                    int mazeWidth, int mazeHeight, const glm::vec3& position,
                    const glm::vec3& heading, float cellSize, Palette palette) {
  if (pixels.empty()) return;  // never set up
  const MarkColours marks = markColours(palette);
  const Rgba ink = opaque(marks.ink), chalk = opaque(marks.chalk), player = opaque(marks.player);
  // Unseen cells are skipped rather than painted, so the last picture must be wiped first or its
  // cells would show through.
  std::fill(pixels.begin(), pixels.end(), 0);
  // The negated comparison also turns away a cell size that is not a number. The product is taken
  // in size_t so that a large maze can't overflow an int. On bad input the window becomes empty,
  // which keeps the drawing calls from showing an old map.
  if (mazeWidth <= 0 || mazeHeight <= 0 || !(cellSize > 0.0f) ||
      cellKinds.size() < static_cast<size_t>(mazeWidth) * static_cast<size_t>(mazeHeight) ||
      (seen != nullptr && seen->size() != cellKinds.size())) {
    window = MinimapWindow{};
    return;
  }
  // The player's place in cells; far off the maze (or not a number) it is
  // held at the nearest edge, so the window stays on the maze.
  auto cellOf = [&](float world, int count) {
    // Cells are centred on multiples of the cell size, hence the half. With a size of 2, world 2.9
    // gives 1.45 + 0.5 = 1.95, which is cell 1, covering 1 to 3.
    float c = std::floor(world / cellSize + 0.5f);
    // Written this way round so that a value that is not a number lands in cell 0; the upper limit
    // is tested before the cast, as a float too large for an int must not be converted.
    if (!(c >= 0.0f)) return 0;
    return c >= static_cast<float>(count) ? count - 1 : static_cast<int>(c);
  };
  window = minimapWindow(cellOf(position.x, mazeWidth), cellOf(position.z, mazeHeight),
                         mazeWidth, mazeHeight, kCells);
  assert(window.x0 >= 0 && window.y0 >= 0 && window.x0 + window.width <= mazeWidth &&
         window.y0 + window.height <= mazeHeight && "the minimap's window must stay on the maze");
  // The longer side decides, so the map always fits the texture: a 20 x 10 maze gets 192 / 20 = 9
  // pixels a cell and a map of 180 x 90. Both sides are at least 1 here, so there is no division
  // by zero.
  pixelsPerCell = std::clamp(kPixels / std::max(window.width, window.height), kMinPixelsPerCell,
                             kMaxPixelsPerCell);
  const int cellPixels = pixelsPerCell;
  // For the 100-wide maze with its window at 36, the left edge is false and the right one true,
  // since 36 + 64 = 100. A maze shown whole has all four true.
  edge[0] = window.x0 == 0;
  edge[1] = window.y0 == 0;
  edge[2] = window.x0 + window.width == mazeWidth;
  edge[3] = window.y0 + window.height == mazeHeight;
  const bool shapes = cellPixels >= 6;

  for (int cy = 0; cy < window.height; ++cy)
    for (int cx = 0; cx < window.width; ++cx) {
      int x = window.x0 + cx, y = window.y0 + cy;
      size_t i = static_cast<size_t>(y) * mazeWidth + x;
      if (seen != nullptr && (*seen)[i] == 0) continue;  // not seen yet: clear
      auto kind = static_cast<CellKind>(cellKinds[i]);
      bool exit = isExitCell(kind, x, y, mazeWidth, mazeHeight);
      Rgba c = cellColour(kind, exit, marks);
      const Shape shape = shapeOf(kind, exit);
      const Rgba mark = shape == Shape::StartRing || shape == Shape::Waves ? chalk : ink;
      for (int py = 0; py < cellPixels; ++py)
        for (int px = 0; px < cellPixels; ++px) {
          // In small water the dots follow the maze column plus the pixel, not the window's
          // column, so they stay put on their cell as the window moves. With cells 3 pixels wide
          // they also alternate without a break from one cell to the next.
          bool marked = false;
          if (shapes)
            marked = shapePixel(shape, cellPixels, px, py);
          else if (shape == Shape::Waves)  // a dotted light line through small water
            marked = py == cellPixels / 2 && (x + px) % 2 == 0;
          put(pixels, cx * cellPixels + px, cy * cellPixels + py, marked ? mark : c);
        }
    }
  // Too small for shapes: the start, goals and exits get a sign over their
  // cell, 5 pixels square, centred on it.
  if (!shapes)
    for (int cy = 0; cy < window.height; ++cy)
      for (int cx = 0; cx < window.width; ++cx) {
        // Signs wait for this second pass because they can be wider than their cell; drawn in the
        // first, they would be partly covered by the neighbours painted after them.
        int x = window.x0 + cx, y = window.y0 + cy;
        size_t i = static_cast<size_t>(y) * mazeWidth + x;
        if (seen != nullptr && (*seen)[i] == 0) continue;
        auto kind = static_cast<CellKind>(cellKinds[i]);
        const Shape shape = shapeOf(kind, isExitCell(kind, x, y, mazeWidth, mazeHeight));
        const Sign* sign = shape == Shape::StartRing     ? &kStartSign
                           : shape == Shape::GoalDiamond ? &kGoalSign
                           : shape == Shape::ExitFrame   ? &kExitSign
                                                         : nullptr;
        if (sign == nullptr) continue;
        const Rgba base = cellColour(kind, shape == Shape::ExitFrame, marks);
        // With 3-pixel cells the offset is 1 - 2 = -1, so the sign spills one pixel over each side
        // of its cell. At the window's edge the spill is cut off by the test below.
        const int left = cx * cellPixels + cellPixels / 2 - 2, top = cy * cellPixels + cellPixels / 2 - 2;
        for (int sy = 0; sy < 5; ++sy)
          for (int sx = 0; sx < 5; ++sx) {
            const uint8_t bit = static_cast<uint8_t>(1u << (4 - sx));
            const Rgba c = sign->ink[sy] & bit ? ink : sign->chalk[sy] & bit ? chalk : base;
            const int px = left + sx, py = top + sy;
            if (px >= 0 && py >= 0 && px < window.width * cellPixels && py < window.height * cellPixels)
              put(pixels, px, py, c);
          }
      }

  // The player: a dot where it stands and a short line along its heading;
  // nothing of it beyond the window's own pixels.
  auto putInWindow = [&](int x, int y, Rgba c) {
    // Only the far sides are tested here, because put() already drops negative coordinates. A map
    // smaller than the texture needs this, or the player would mark pixels outside it.
    if (x < window.width * cellPixels && y < window.height * cellPixels) put(pixels, x, y, c);
  };
  // The same half-cell shift as in cellOf, but keeping the fraction, so the dot moves smoothly
  // within a cell. World 2.9 with a cell size of 2, the window at 0 and 3 pixels a cell gives
  // 5.85, the last pixel of cell 1.
  float fx = (position.x / cellSize + 0.5f - static_cast<float>(window.x0)) * cellPixels;
  float fy = (position.z / cellSize + 0.5f - static_cast<float>(window.y0)) * cellPixels;
  if (!std::isfinite(fx) || !std::isfinite(fy)) return;
  // Keeps the casts to int in range. The 16 pixels of slack exceed the line's reach of 6, so a
  // player far off the texture leaves no mark at its edge.
  fx = std::clamp(fx, -16.0f, kPixels + 16.0f);
  fy = std::clamp(fy, -16.0f, kPixels + 16.0f);
  int px = static_cast<int>(std::floor(fx)), py = static_cast<int>(std::floor(fy));
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) putInWindow(px + dx, py + dy, player);
  glm::vec2 h(heading.x, heading.z);
  float length = std::sqrt(h.x * h.x + h.y * h.y);
  if (length > 0.0f && std::isfinite(length)) {
    h /= length;
    // Starts at 2 because the dot already covers one pixel around the centre. A heading with no
    // horizontal part has length 0 and gets no line.
    for (int step = 2; step <= 6; ++step)
      putInWindow(static_cast<int>(std::floor(fx + h.x * step)),
                  static_cast<int>(std::floor(fy + h.y * step)), player);
  }
}

void Minimap::draw(const float* mvp, float overlayWidth) {
  if (texture.name() == 0 || !shader.usable || window.width == 0 || window.height == 0) return;
  texture.update(pixels.data());

  // The top-right corner; the texture's first row is the map's top row.
  float w = static_cast<float>(window.width * pixelsPerCell);
  float h = static_cast<float>(window.height * pixelsPerCell);
  float right = overlayWidth - kMargin, left = right - w, top = kMargin, bottom = top + h;
  // Only the painted corner of the texture is shown, one overlay unit to a texel: a map 180 wide
  // ends at u = 180 / 192 = 0.9375.
  float u = w / kPixels, v = h / kPixels;
  const glm::vec2 corners[6] = {{left, top},    {right, top}, {left, bottom},
                                {right, top},   {left, bottom}, {right, bottom}};
  const glm::vec2 uv[6] = {{0, 0}, {u, 0}, {0, v}, {u, 0}, {0, v}, {u, v}};
  OverlayDraw draw{shader.program, shader.mvp,         shader.sampler,
                   texture.name(), vertexBuffer.name(), uvBuffer.name()};
  draw.triangles(corners, uv, 6, mvp);
}

void Minimap::drawFrame(const float* mvp, float overlayWidth) {
  if (frameInk.name() == 0 || !shader.usable || window.width == 0 || window.height == 0) return;
  const float w = static_cast<float>(window.width * pixelsPerCell);
  const float h = static_cast<float>(window.height * pixelsPerCell);
  const float right = overlayWidth - kMargin, left = right - w, top = kMargin, bottom = top + h;
  const glm::vec2 uv[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
  auto quad = [&](const GpuTexture& t, float x0, float y0, float x1, float y1) {
    const glm::vec2 corners[6] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}};
    OverlayDraw draw{shader.program, shader.mvp, shader.sampler, t.name(), vertexBuffer.name(), uvBuffer.name()};
    draw.triangles(corners, uv, 6, mvp);
  };
  // A dark band round the map, and in it a light line: solid along the
  // maze's own edges, dashed where the maze goes on past the window.
  quad(frameInk, left - 4, top - 4, right + 4, top);
  quad(frameInk, left - 4, bottom, right + 4, bottom + 4);
  // The side strips stop at the map's top and bottom, where the full-width strips take over. The
  // ink is translucent, so overlapping corners would come out darker.
  quad(frameInk, left - 4, top, left, bottom);
  quad(frameInk, right, top, right + 4, bottom);
  auto line = [&](bool solid, float x0, float y0, float x1, float y1) {
    if (solid) return quad(frameChalk, x0, y0, x1, y1);
    const bool across = x1 - x0 > y1 - y0;
    const float length = across ? x1 - x0 : y1 - y0;
    for (float at = 0.0f; at < length; at += 8.0f) {
      const float end = std::min(length, at + 4.0f);
      if (across)
        quad(frameChalk, x0 + at, y0, x0 + end, y1);
      else
        quad(frameChalk, x0, y0 + at, x1, y0 + end);
    }
  };
  // Each line is one unit thick and one unit away from the map, so dark ink shows on both sides of
  // it.
  line(edge[1], left - 2, top - 2, right + 2, top - 1);
  line(edge[3], left - 2, bottom + 1, right + 2, bottom + 2);
  line(edge[0], left - 2, top - 2, left - 1, bottom + 2);
  line(edge[2], right + 1, top - 2, right + 2, bottom + 2);
}

void Minimap::release() {
  frameInk.release();
  frameChalk.release();
  vertexBuffer.release();
  uvBuffer.release();
  texture.release();
  shader.forget();
  // Swapping with an empty vector gives the memory back, which clear() would not, and makes
  // paint() a no-op until init() runs again.
  std::vector<uint8_t>().swap(pixels);
  window = MinimapWindow{};
}
