/*
 * Draws seventy blades over a vertical gradient on a 256-pixel canvas, later blades over earlier
 * ones, then shrinks it to 64 pixels so that edges come out smooth. The fixed seed and order of
 * draws give the same tuft on each run. Blades are cut off at the sides, not wrapped.
 */
#include "Makers.h"

#include <algorithm>
#include <cmath>

#include "world/MazeGenerator.h"

namespace assets {

// Window icon: a tuft of grass against the sky, painted at 4x and averaged.
bool makeIcon(AssetFolder& out) {
  const int N = 64, S = 4, B = N * S;
  Canvas big(B, B);
  for (int y = 0; y < B; ++y)
    for (int x = 0; x < B; ++x) {
      double t = (y + 0.5) / B;
      big.at(x, y) = mix(Vec3{0.30, 0.55, 0.90}, Vec3{0.80, 0.90, 0.97}, t);
    }
  MazeRng rng(0x1C0Du);
  for (int b = 0; b < 70; ++b) {
    const double baseX = (0.05 + rng.unit() * 0.9) * B;
    const double height = (0.45 + rng.unit() * 0.45) * B;
    const double lean = (rng.unit() - 0.5) * 0.9 * B * 0.4;
    const double halfW = (0.018 + rng.unit() * 0.02) * B;
    const double bright = 0.7 + rng.unit() * 0.5;
    Vec3 dark = Vec3{0.10, 0.35, 0.05} * bright, light = Vec3{0.45, 0.80, 0.20} * bright;
    for (int y = 0; y < B; ++y) {
      const double t = (B - (y + 0.5)) / height;  // 0 at the ground, 1 at the tip
      if (t < 0 || t > 1) continue;
      // Squaring t keeps the blade upright at its base and bends it toward the tip: at t = 0.5 it
      // has moved a quarter of lean, while its half-width has shrunk by half.
      const double cxl = baseX + lean * t * t;
      const double hw = halfW * (1.0 - t);
      for (int x = std::max(0, int(cxl - hw - 2)); x <= std::min(B - 1, int(cxl + hw + 2)); ++x) {
        const double cov = clamp01(hw - std::fabs(x + 0.5 - cxl) + 0.5);
        if (cov > 0) big.at(x, y) = mix(big.at(x, y), mix(dark, light, t), cov);
      }
    }
  }
  Canvas small(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      Vec3 sum;
      for (int sy = 0; sy < S; ++sy)
        for (int sx = 0; sx < S; ++sx) sum = sum + big.at(x * S + sx, y * S + sy);
      small.at(x, y) = sum * (1.0 / (S * S));
    }
  return out.saveImage(small.toImage(), "grass_tex_2.jpg");
}

}  // namespace assets
