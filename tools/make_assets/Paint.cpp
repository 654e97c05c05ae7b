/*
 * Turns integer lattice points and a seed into repeatable noise. hash3 chains hash32 over the
 * coordinates, and the noise functions use it to pick a value or gradient at each cell corner and
 * blend between them. The fbm functions stack that noise in octaves, with a different seed for
 * each.
 */
#include "Paint.h"

namespace assets {

uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}

uint32_t hash3(int x, int y, int z, uint32_t seed) {
  // The unsigned casts let negative coordinates wrap with a defined result. Hashing between
  // coordinates makes their order matter, so (1, 2) and (2, 1) are mixed differently.
  uint32_t h = hash32(static_cast<uint32_t>(x) * 0x8da6b343u ^ seed);
  h = hash32(h ^ static_cast<uint32_t>(y) * 0xd8163841u);
  return hash32(h ^ static_cast<uint32_t>(z) * 0xcb1ab31fu);
}

// Dropping 8 bits leaves 24, so the largest result is 16777215 / 16777216, just under 1.
double hashUnit(int x, int y, int z, uint32_t seed) { return (hash3(x, y, z, seed) >> 8) * (1.0 / 16777216.0); }

double periodicNoise(double x, double y, int period, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x));
  int iy = static_cast<int>(std::floor(y));
  double fx = fade(x - ix), fy = fade(y - iy);
  // Wrapping both corners joins the last cell to the first: with period 6, x = 5.5 blends columns
  // 5 and 0.
  int x0 = wrapIndex(ix, period), x1 = wrapIndex(ix + 1, period);
  int y0 = wrapIndex(iy, period), y1 = wrapIndex(iy + 1, period);
  double a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
  double c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
  return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

double periodicFbm(double u, double v, int period, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * periodicNoise(u * period, v * period, period, seed + 101u * o);
    norm += amp;
    amp *= 0.5;
    // The period doubles along with the frequency, so each octave still repeats exactly at the
    // tile's edge.
    period *= 2;
  }
  // Needs at least one octave, or this is 0 / 0.
  return sum / norm;
}

double gradNoise3(double x, double y, double z, uint32_t seed) {
  static const double g[12][3] = {{1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1},
                                  {1, 0, -1}, {-1, 0, -1}, {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
  int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y)), iz = static_cast<int>(std::floor(z));
  double fx = x - ix, fy = y - iy, fz = z - iz;
  auto corner = [&](int dx, int dy, int dz) {
    const double* gv = g[hash3(ix + dx, iy + dy, iz + dz, seed) % 12];
    return gv[0] * (fx - dx) + gv[1] * (fy - dy) + gv[2] * (fz - dz);
  };
  double u = fade(fx), v = fade(fy), w = fade(fz);
  double x00 = lerp(corner(0, 0, 0), corner(1, 0, 0), u);
  double x10 = lerp(corner(0, 1, 0), corner(1, 1, 0), u);
  double x01 = lerp(corner(0, 0, 1), corner(1, 0, 1), u);
  double x11 = lerp(corner(0, 1, 1), corner(1, 1, 1), u);
  return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

double fbm3(Vec3 p, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * gradNoise3(p.x, p.y, p.z, seed + 977u * o);
    // Gradient noise is zero at integer points; scaling by 2.03 rather than 2 keeps those zeros
    // from lining up across octaves.
    p = p * 2.03;
    amp *= 0.5;
  }
  return sum;
}

}  // namespace assets
