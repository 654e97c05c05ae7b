#include "Makers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assets {

// Sandstone wall: 4 blocks across, 8 courses up, running bond. A wall cell
// is 6 wide and 8 high and shows the texture once, so a block comes out
// 1.5 x 1 in the world.

bool makeSandstone(AssetFolder& out) {
  const int N = 256, courses = 8, perRow = 4, mortar = 3;
  const int bh = N / courses, bw = N / perRow;
  Canvas cv(N, N);
  const Vec3 sand{0.80, 0.66, 0.46};
  const Vec3 mortarCol{0.55, 0.47, 0.37};
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const double u = (x + 0.5) / N, v = (y + 0.5) / N;
      const int row = y / bh;
      const int shift = (row % 2) * (bw / 2);
      const int col = wrapIndex(x - shift, N) / bw;
      const int lx = wrapIndex(x - shift, N) % bw;
      const int ly = y % bh;
      // Distance (in pixels) to the nearest joint of this block.
      const double ex = std::min(lx + 0.5, bw - lx - 0.5);
      const double ey = std::min(ly + 0.5, bh - ly - 0.5);
      const double edge = std::min(ex, ey);
      // Slightly wobbly joints so the blocks look cut by hand.
      const double wobble = (periodicNoise(u * 32, v * 32, 32, 71u) - 0.5) * 1.6;
      const double inBlock = smoothstep(mortar * 0.5 - 0.6, mortar * 0.5 + 0.6, edge + wobble);

      // Per-block tone.
      const uint32_t blockId = static_cast<uint32_t>(row * perRow + col);
      const double tone = (hashUnit(static_cast<int>(blockId), 3, 0, 555u) - 0.5) * 0.16;
      const double warm = (hashUnit(static_cast<int>(blockId), 7, 0, 556u) - 0.5) * 0.08;
      // Sandstone: soft grain, bedding layers, fine flecks.
      const double grain = periodicFbm(u, v, 8, 5, 11u) - 0.5;
      const double layers =
          std::sin((v * courses * 2.0 + (periodicFbm(u, v, 2, 2, 23u) - 0.5) * 1.2) * 2.0 * M_PI) * 0.02;
      // Iron-stained patches, warmer and darker.
      const double stain = smoothstep(0.55, 0.75, periodicFbm(u, v, 4, 4, 29u));
      const double fleck = (hashUnit(x, y, 0, 99u) - 0.5) * 0.07;
      const double pits = hashUnit(x / 2, y / 2, 1, 98u) > 0.985 ? -0.12 : 0.0;
      const double bevel = 0.86 + 0.14 * smoothstep(mortar * 0.5, mortar * 0.5 + 5.0, edge);
      const double shade = (1.0 + tone + grain * 0.28 + layers + fleck + pits) * bevel;
      Vec3 stone{sand.x * shade + warm, sand.y * shade, sand.z * shade - warm * 0.5};
      stone = mix(stone, Vec3{stone.x * 0.92, stone.y * 0.74, stone.z * 0.60}, stain * 0.7);

      const double mgrain = periodicFbm(u, v, 32, 3, 31u) - 0.5;
      Vec3 joint = mortarCol * (0.85 + mgrain * 0.35 + fleck);
      cv.at(x, y) = mix(joint, stone, inBlock);
    }
  }
  return out.saveImage(cv.toImage(), "sandstone_small.jpg");
}

}  // namespace assets
