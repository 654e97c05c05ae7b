/*
 * Paints one tile in floating-point colour, saves it, then recolours that same canvas into the red
 * and blue variants, so the three images share their blades. paintGrass lays a tiling noise base
 * and draws blades one after another, later ones covering earlier ones. Their shapes and colours
 * come from a single fixed-seed generator, so an added or moved draw changes the blades that
 * follow.
 */
#include "Makers.h"

#include <algorithm>
#include <cmath>

#include "world/MazeGenerator.h"

namespace assets {

// Grass seen from above: a mossy base covered in thousands of blades lying
// every way. Blades wrap around the edges, so the tile repeats.

namespace {

Canvas paintGrass(int N) {
  Canvas cv(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      double u = (x + 0.5) / N, v = (y + 0.5) / N;
      double n = periodicFbm(u, v, 6, 5, 401u);
      cv.at(x, y) = mix(Vec3{0.10, 0.20, 0.05}, Vec3{0.22, 0.36, 0.09}, n);
    }
  MazeRng rng(0x6A55u);
  const int blades = N * N / 22;
  for (int b = 0; b < blades; ++b) {
    const double rx = rng.unit() * N, ry = rng.unit() * N;
    const double ang = rng.unit() * 2.0 * M_PI;
    const double len = 6.0 + rng.unit() * 12.0;
    const double bend = (rng.unit() - 0.5) * 0.9;
    const double w0 = 0.9 + rng.unit() * 0.8;
    const double hueShift = rng.unit();
    const double bright = 0.75 + rng.unit() * 0.45;
    Vec3 root = mix(Vec3{0.16, 0.32, 0.06}, Vec3{0.24, 0.36, 0.05}, hueShift) * bright;
    Vec3 tip = mix(Vec3{0.42, 0.66, 0.16}, Vec3{0.60, 0.72, 0.22}, hueShift) * bright;
    // A gently curved blade: two straight pieces.
    const double mx = rx + std::cos(ang) * len * 0.5, my = ry + std::sin(ang) * len * 0.5;
    const double tx = mx + std::cos(ang + bend) * len * 0.5, ty = my + std::sin(ang + bend) * len * 0.5;
    const double pts[3][2] = {{rx, ry}, {mx, my}, {tx, ty}};
    // The margin of 3 pixels holds the widest blade: its radius peaks at about 1.7 and coverage
    // reaches half a pixel further. The box may leave the canvas; wrapped() folds those pixels
    // back in.
    const int x0 = static_cast<int>(std::floor(std::min({rx, mx, tx}) - 3));
    const int x1 = static_cast<int>(std::ceil(std::max({rx, mx, tx}) + 3));
    const int y0 = static_cast<int>(std::floor(std::min({ry, my, ty}) - 3));
    const int y1 = static_cast<int>(std::ceil(std::max({ry, my, ty}) + 3));
    for (int py = y0; py <= y1; ++py)
      for (int px = x0; px <= x1; ++px) {
        const double cx = px + 0.5, cy = py + 0.5;
        double best = 1e9, bestT = 0;
        for (int s = 0; s < 2; ++s) {
          const double ax = pts[s][0], ay = pts[s][1], bx = pts[s + 1][0], by = pts[s + 1][1];
          const double vx = bx - ax, vy = by - ay;
          // Projects the pixel centre onto the piece, clamped to its ends. Since len starts at 6,
          // each piece is at least 3 pixels long and the divisor stays above zero.
          const double t = std::clamp(((cx - ax) * vx + (cy - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
          const double dx = cx - (ax + vx * t), dy = cy - (ay + vy * t);
          const double dist = std::sqrt(dx * dx + dy * dy);
          if (dist < best) {
            best = dist;
            // Position along the whole blade: halfway up the second piece gives (1 + 0.5) * 0.5 =
            // 0.75.
            bestT = (s + t) * 0.5;
          }
        }
        const double radius = w0 * (1.0 - bestT) + 0.25 * bestT;
        const double cov = clamp01(radius - best + 0.5);
        if (cov <= 0) continue;
        // A midrib catches the light.
        const double rib = 1.0 + 0.18 * (1.0 - clamp01(best / std::max(radius, 0.3)));
        Vec3 c = mix(root, tip, bestT) * rib;
        Vec3& dst = cv.wrapped(px, py);
        dst = mix(dst, c, cov * 0.95);
      }
  }
  return cv;
}

}  // namespace

bool makeGrass(AssetFolder& out) {
  const int N = 256;
  Canvas grass = paintGrass(N);
  bool ok = out.saveImage(grass.toImage(), "grass_001.png");
  Canvas red(N, N), blue(N, N);
  for (int i = 0; i < N * N; ++i) {
    const Vec3 g = grass.c[i];
    const double lum = g.x * 0.3 + g.y * 0.59 + g.z * 0.11;
    // A lum of 0.4 gives red 0.96, green 0.12 and blue 0.112. Brighter blades can pass 1, which
    // toImage clamps.
    red.c[i] = Vec3{0.20 + lum * 1.9, lum * 0.30, lum * 0.28};
    blue.c[i] = Vec3{lum * 0.30, lum * 0.50, 0.22 + lum * 1.9};
  }
  // Saving comes before && so an earlier failure doesn't skip this file.
  ok = out.saveImage(red.toImage(), "grass_001_red.png") && ok;
  ok = out.saveImage(blue.toImage(), "grass_001_blue.png") && ok;
  return ok;
}

}  // namespace assets
