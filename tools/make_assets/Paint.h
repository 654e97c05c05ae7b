#pragma once
// What every asset maker paints with: a small vector type, smooth steps,
// hashes and tiling noise, and the two pixel buffers (an 8-bit image as it
// is saved, a float canvas to paint on). Everything here is a pure function
// of its arguments, so the same seeds give the same files on every run.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

// ---------------------------------------------------------------------------
// Small maths helpers

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 normalize(Vec3 a) {
  double l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1.0 / l) : a;
}
inline Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

inline double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline double smoothstep(double e0, double e1, double x) {
  double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

inline int wrapIndex(int i, int period) {
  int r = i % period;
  return r < 0 ? r + period : r;
}

// ---------------------------------------------------------------------------
// Hashes and noise

uint32_t hash32(uint32_t x);
uint32_t hash3(int x, int y, int z, uint32_t seed);
// A hash of the lattice point as a number in [0, 1).
double hashUnit(int x, int y, int z, uint32_t seed);

// Value noise in 2-D that repeats every `period` lattice cells, so textures
// built from it tile. Returns [0, 1).
double periodicNoise(double x, double y, int period, uint32_t seed);

// Fractal sum over octaves; (u, v) in [0, 1) of the texture, `period` lattice
// cells across it at the first octave. Returns about [0, 1).
double periodicFbm(double u, double v, int period, int octaves, uint32_t seed);

// 3-D gradient noise, about [-1, 1].
double gradNoise3(double x, double y, double z, uint32_t seed);
double fbm3(Vec3 p, int octaves, uint32_t seed);

// ---------------------------------------------------------------------------
// Images

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // RGBA, row 0 at the top
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  uint8_t* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  void set(int x, int y, Vec3 c, double a = 1.0) {
    uint8_t* p = at(x, y);
    p[0] = toByte(c.x);
    p[1] = toByte(c.y);
    p[2] = toByte(c.z);
    p[3] = toByte(a);
  }
  static uint8_t toByte(double v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0)); }
};

// A float colour canvas used while painting; quantised once at the end.
struct Canvas {
  int w, h;
  std::vector<Vec3> c;
  Canvas(int width, int height) : w(width), h(height), c(static_cast<size_t>(width) * height) {}
  Vec3& at(int x, int y) { return c[static_cast<size_t>(y) * w + x]; }
  Vec3& wrapped(int x, int y) { return at(wrapIndex(x, w), wrapIndex(y, h)); }
  Image toImage() {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.set(x, y, at(x, y));
    return img;
  }
};

}  // namespace assets
