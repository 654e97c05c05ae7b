#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Makers.h"
#include "world/RandomMaze.h"

namespace assets {

// Desktop icon (not read by the game; installed for the desktop's menus): a
// small random maze of the game's own seen from above, sandstone walls on
// grass, the red start top-left and the exit opened in the border, on a
// tile with rounded corners. Painted at 4x and averaged, at every size the
// icon theme asks for, into data/icons/<size>x<size>/tarvish.png.

bool makeDesktopIcons(AssetFolder& out) {
  const int cells = 9;
  const MazeImage maze = generateRandomMaze(cells, 11);
  const Vec3 sand{0.86, 0.72, 0.50}, sandLit{0.96, 0.86, 0.66}, sandShade{0.56, 0.43, 0.28};
  const Vec3 grassDark{0.22, 0.48, 0.16}, grassLight{0.40, 0.68, 0.26}, red{0.88, 0.12, 0.10};
  bool ok = true;
  for (int size : {32, 48, 64, 128, 256}) {
    const int S = 4, B = size * S;
    const double cell = static_cast<double>(B) / cells, radius = 0.16 * B, bevel = 0.14 * cell;
    std::vector<double> alpha(static_cast<size_t>(B) * B);
    Canvas big(B, B);
    for (int y = 0; y < B; ++y)
      for (int x = 0; x < B; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        // Rounded corners: outside the quarter circles nothing is drawn.
        const double cx = std::clamp(px, radius, B - radius), cy = std::clamp(py, radius, B - radius);
        const bool inside = (px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius;
        alpha[static_cast<size_t>(y) * B + x] = inside ? 1.0 : 0.0;
        const int mx = std::min(cells - 1, static_cast<int>(px / cell));
        const int my = std::min(cells - 1, static_cast<int>(py / cell));
        const uint8_t* p = maze.pixel(mx, my);
        const double fx = px / cell - mx, fy = py / cell - my;  // within the cell, 0..1
        Vec3 colour;
        if (p[0] == 0) {
          // A wall block lit from the top-left: a light rim there, a shade
          // at the bottom and the right where floor lies beside it.
          colour = sand;
          const bool floorBelow = my + 1 < cells && maze.isOpen(mx, my + 1);
          const bool floorRight = mx + 1 < cells && maze.isOpen(mx + 1, my);
          const bool floorAbove = my > 0 && maze.isOpen(mx, my - 1);
          const bool floorLeft = mx > 0 && maze.isOpen(mx - 1, my);
          if ((floorAbove && fy * cell < bevel) || (floorLeft && fx * cell < bevel)) colour = sandLit;
          if ((floorBelow && (1 - fy) * cell < bevel) || (floorRight && (1 - fx) * cell < bevel))
            colour = sandShade;
        } else if (p[1] == 0) {
          colour = red;
        } else {
          colour = mix(grassLight, grassDark, (px + py) / (2.0 * B));
        }
        big.at(x, y) = colour;
      }
    Image small(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        Vec3 sum;
        double cover = 0;
        for (int sy = 0; sy < S; ++sy)
          for (int sx = 0; sx < S; ++sx) {
            const size_t i = static_cast<size_t>(y * S + sy) * B + (x * S + sx);
            sum = sum + big.c[i] * alpha[i];
            cover += alpha[i];
          }
        small.set(x, y, cover > 0 ? sum * (1.0 / cover) : Vec3{}, cover / (S * S));
      }
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    ok = out.saveImageInRoot(small, "data/icons/" + name + "/tarvish.png") && ok;
  }
  return ok;
}

}  // namespace assets
