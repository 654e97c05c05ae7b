#include "Makers.h"

#include <algorithm>
#include <cmath>

namespace assets {

// Particle and overlay discs. White, shaped by alpha.

bool makeCircles(AssetFolder& out) {
  const int N = 64;
  const double c = N / 2.0;
  Image grad(N, N), thin(N, N), thick(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const double r = std::hypot(x + 0.5 - c, y + 0.5 - c);
      // Soft particle: alpha 1 at the centre falling to 0 at the rim.
      const double q = clamp01(r / c);
      grad.set(x, y, {1, 1, 1}, r >= c ? 0.0 : 1.0 - smoothstep(0.0, 1.0, q));
      // A thin crisp ring.
      const double ring1 = clamp01(1.25 - std::fabs(r - 28.0) + 0.5);
      thin.set(x, y, {1, 1, 1}, ring1);
      // A broad ring around a faint glassy fill.
      const double ring3 = clamp01(3.5 - std::fabs(r - 26.0) + 0.5);
      const double fill = r < 26.0 ? 0.18 + 0.12 * (r / 26.0) : 0.0;
      thick.set(x, y, {1, 1, 1}, std::max(ring3, fill));
    }
  bool ok = out.saveImage(grad, "circle_white_grad.png");
  ok = out.saveImage(thin, "circle_1.png") && ok;
  ok = out.saveImage(thick, "circle_3.png") && ok;
  return ok;
}

}  // namespace assets
