// make_assets: writes every texture, model, font atlas and maze the game
// loads, all of it computed here from fixed seeds, so the same program gives
// the same files on every run.
//
//   build/tools/make_assets [OUTPUT_ROOT]      (default ".": the repo root)
//
// Files land under OUTPUT_ROOT/assets/, and the desktop icons (which the
// game does not read; they are installed for the desktop) under
// OUTPUT_ROOT/data/icons/. The shaders in assets/shaders are written by
// hand and are not touched.

#include "overlay/TextLayout.h"
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "world/MazeGenerator.h"
#include "world/RandomMaze.h"

namespace {

// ---------------------------------------------------------------------------
// Small maths helpers

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalize(Vec3 a) {
  double l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1.0 / l) : a;
}
Vec3 mix(Vec3 a, Vec3 b, double t) { return a + (b - a) * t; }

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double smoothstep(double e0, double e1, double x) {
  double t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
double lerp(double a, double b, double t) { return a + (b - a) * t; }
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
uint32_t hash3(int x, int y, int z, uint32_t seed) {
  uint32_t h = hash32(static_cast<uint32_t>(x) * 0x8da6b343u ^ seed);
  h = hash32(h ^ static_cast<uint32_t>(y) * 0xd8163841u);
  return hash32(h ^ static_cast<uint32_t>(z) * 0xcb1ab31fu);
}
double hashUnit(int x, int y, int z, uint32_t seed) { return (hash3(x, y, z, seed) >> 8) * (1.0 / 16777216.0); }

int wrapIndex(int i, int period) {
  int r = i % period;
  return r < 0 ? r + period : r;
}

// Value noise in 2-D that repeats every `period` lattice cells, so textures
// built from it tile. Returns [0, 1).
double periodicNoise(double x, double y, int period, uint32_t seed) {
  int ix = static_cast<int>(std::floor(x));
  int iy = static_cast<int>(std::floor(y));
  double fx = fade(x - ix), fy = fade(y - iy);
  int x0 = wrapIndex(ix, period), x1 = wrapIndex(ix + 1, period);
  int y0 = wrapIndex(iy, period), y1 = wrapIndex(iy + 1, period);
  double a = hashUnit(x0, y0, 0, seed), b = hashUnit(x1, y0, 0, seed);
  double c = hashUnit(x0, y1, 0, seed), d = hashUnit(x1, y1, 0, seed);
  return lerp(lerp(a, b, fx), lerp(c, d, fx), fy);
}

// Fractal sum over octaves; (u, v) in [0, 1) of the texture, `period` lattice
// cells across it at the first octave. Returns about [0, 1).
double periodicFbm(double u, double v, int period, int octaves, uint32_t seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * periodicNoise(u * period, v * period, period, seed + 101u * o);
    norm += amp;
    amp *= 0.5;
    period *= 2;
  }
  return sum / norm;
}

// 3-D gradient noise, about [-1, 1].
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
    p = p * 2.03;
    amp *= 0.5;
  }
  return sum;
}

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

std::string g_root = ".";
int g_written = 0;

std::string outPath(const std::string& rel) { return g_root + "/assets/" + rel; }

bool saveImageAt(const Image& img, const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ALLEGRO_BITMAP* bmp = al_create_bitmap(img.w, img.h);
  if (!bmp) {
    std::fprintf(stderr, "make_assets: cannot create a %dx%d bitmap\n", img.w, img.h);
    return false;
  }
  ALLEGRO_LOCKED_REGION* lr = al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  for (int y = 0; y < img.h; ++y) {
    auto* row = static_cast<uint8_t*>(lr->data) + static_cast<ptrdiff_t>(y) * lr->pitch;
    std::copy_n(&img.px[static_cast<size_t>(y) * img.w * 4], img.w * 4, row);
  }
  al_unlock_bitmap(bmp);
  bool ok = al_save_bitmap(path.c_str(), bmp);
  al_destroy_bitmap(bmp);
  if (!ok) {
    std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    return false;
  }
  ++g_written;
  std::printf("  %s (%dx%d)\n", path.c_str(), img.w, img.h);
  return true;
}

bool saveImage(const Image& img, const std::string& rel) { return saveImageAt(img, outPath(rel)); }

bool saveText(const std::string& text, const std::string& rel) {
  std::string path = outPath(rel);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fclose(f) == 0) && ok;
  if (ok) {
    ++g_written;
    std::printf("  %s\n", path.c_str());
  }
  return ok;
}

// ---------------------------------------------------------------------------
// Maze level

bool makeMaze() {
  const int size = 41;
  MazeImage maze = generatePerfectMaze(size, size, 20240611u);
  MazeRng rng(0x7A125EEDull);

  auto colour = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = maze.pixel(x, y);
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  auto isWhite = [&](int x, int y) {
    const uint8_t* p = maze.pixel(x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
  };

  // The player starts in the top-left room; the exit is the one a random
  // maze of the game gets: beside the room next to the border that is
  // farthest from the start along the corridors.
  openFarthestExit(maze, 1, 1);
  colour(1, 1, 255, 0, 0);

  // Blue floor: a few short straight stretches of corridor.
  int stretches = 0;
  for (int attempt = 0; attempt < 5000 && stretches < 4; ++attempt) {
    int x = 1 + static_cast<int>(rng.below(size - 2));
    int y = 1 + static_cast<int>(rng.below(size - 2));
    bool horizontal = rng.below(2) == 0;
    int dx = horizontal ? 1 : 0, dy = horizontal ? 0 : 1;
    const int len = 3 + static_cast<int>(rng.below(3));
    bool fits = x + dx * (len - 1) < size - 1 && y + dy * (len - 1) < size - 1 && x + y > 6;
    for (int i = 0; fits && i < len; ++i) fits = isWhite(x + dx * i, y + dy * i);
    // Keep stretches apart from each other.
    for (int i = -1; fits && i <= len; ++i) {
      int cx = x + dx * i, cy = y + dy * i;
      for (int oy = -1; fits && oy <= 1; ++oy)
        for (int ox = -1; fits && ox <= 1; ++ox) {
          const uint8_t* p = maze.pixel(std::clamp(cx + ox, 0, size - 1), std::clamp(cy + oy, 0, size - 1));
          if (p[0] == 0 && p[2] == 255) fits = false;
        }
    }
    if (!fits) continue;
    for (int i = 0; i < len; ++i) colour(x + dx * i, y + dy * i, 0, 0, 255);
    ++stretches;
  }

  Image img(size, size);
  img.px = maze.rgba;
  return saveImage(img, "mazes/maze_02.png");
}

// ---------------------------------------------------------------------------
// Sandstone wall: 4 blocks across, 8 courses up, running bond. A wall cell
// is 6 wide and 8 high and shows the texture once, so a block comes out
// 1.5 x 1 in the world.

bool makeSandstone() {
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
  return saveImage(cv.toImage(), "sandstone_small.jpg");
}

// ---------------------------------------------------------------------------
// Grass seen from above: a mossy base covered in thousands of blades lying
// every way. Blades wrap around the edges, so the tile repeats.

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
          const double t = std::clamp(((cx - ax) * vx + (cy - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
          const double dx = cx - (ax + vx * t), dy = cy - (ay + vy * t);
          const double dist = std::sqrt(dx * dx + dy * dy);
          if (dist < best) {
            best = dist;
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

bool makeGrass() {
  const int N = 256;
  Canvas grass = paintGrass(N);
  bool ok = saveImage(grass.toImage(), "grass_001.png");
  Canvas red(N, N), blue(N, N);
  for (int i = 0; i < N * N; ++i) {
    const Vec3 g = grass.c[i];
    const double lum = g.x * 0.3 + g.y * 0.59 + g.z * 0.11;
    red.c[i] = Vec3{0.20 + lum * 1.9, lum * 0.30, lum * 0.28};
    blue.c[i] = Vec3{lum * 0.30, lum * 0.50, 0.22 + lum * 1.9};
  }
  ok = saveImage(red.toImage(), "grass_001_red.png") && ok;
  ok = saveImage(blue.toImage(), "grass_001_blue.png") && ok;
  return ok;
}

// Window icon: a tuft of grass against the sky, painted at 4x and averaged.
bool makeIcon() {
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
  return saveImage(small.toImage(), "grass_tex_2.jpg");
}

// ---------------------------------------------------------------------------
// Desktop icon (not read by the game; installed for the desktop's menus): a
// small random maze of the game's own seen from above, sandstone walls on
// grass, the red start top-left and the exit opened in the border, on a
// tile with rounded corners. Painted at 4x and averaged, at every size the
// icon theme asks for, into data/icons/<size>x<size>/tarvish.png.

bool makeDesktopIcons() {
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
    ok = saveImageAt(small, g_root + "/data/icons/" + name + "/tarvish.png") && ok;
  }
  return ok;
}

// ---------------------------------------------------------------------------
// Sky box. Every pixel is coloured from its direction alone, so the six faces
// meet without seams.

Vec3 skyColour(Vec3 d) {
  d = normalize(d);
  const double e = d.y;
  const Vec3 zenith{0.10, 0.27, 0.62}, mid{0.33, 0.56, 0.86}, horizon{0.76, 0.85, 0.93};
  const Vec3 sun = normalize(Vec3{0.55, 0.40, -0.73});
  const double sunCos = dot(d, sun);

  // Upper sky: gradient, sun glow, clouds on a plane far overhead.
  const double up = std::max(e, 0.0);
  const double t = std::pow(up, 0.6);
  Vec3 sky = mix(horizon, mid, smoothstep(0.0, 0.45, t));
  sky = mix(sky, zenith, smoothstep(0.35, 1.0, t));
  const double glow = std::max(sunCos, 0.0);
  sky = sky + Vec3{1.0, 0.85, 0.60} * (0.22 * std::pow(glow, 8.0) + 0.45 * std::pow(glow, 120.0));

  const double h = up + 0.10;
  const Vec3 p{d.x / h * 1.1, 7.3, d.z / h * 1.1};
  const double n = fbm3(p, 6, 7001u);
  const double cover = smoothstep(-0.02, 0.30, n) * smoothstep(0.01, 0.16, e);
  if (cover > 0) {
    // Lit from the sun's side: compare the density a little toward the sun.
    const Vec3 toSun = normalize(Vec3{sun.x, 0.0, sun.z}) * 0.12;
    const double n2 = fbm3(p + toSun, 6, 7001u);
    const double lit = clamp01(0.65 + (n - n2) * 4.0);
    Vec3 cloud = mix(Vec3{0.60, 0.64, 0.72}, Vec3{1.0, 0.98, 0.95}, lit);
    cloud = cloud + Vec3{0.25, 0.18, 0.08} * std::pow(glow, 12.0);
    sky = mix(sky, cloud, cover * 0.93);
  }
  // Sun disc, drawn over thin cloud.
  sky = mix(sky, Vec3{1.0, 0.98, 0.90}, smoothstep(0.99935, 0.99965, sunCos));

  // Distant hills along the horizon, then hazy ground below.
  Vec3 flat = normalize(Vec3{d.x, 0.0, d.z});
  if (d.x == 0 && d.z == 0) flat = Vec3{1, 0, 0};
  const double ridge = 0.012 + 0.030 * (0.5 + 0.5 * fbm3(flat * 3.0 + Vec3{0, 11.5, 0}, 4, 9001u)) +
                       0.010 * (0.5 + 0.5 * gradNoise3(flat.x * 14, 3.3, flat.z * 14, 9002u));
  const double hillCov = smoothstep(-0.0025, 0.0025, ridge - e);
  const double depth = clamp01(-e / 0.4);
  Vec3 ground = mix(Vec3{0.47, 0.55, 0.57}, Vec3{0.20, 0.25, 0.20}, std::sqrt(depth));
  ground = ground * (0.94 + 0.10 * fbm3(d * 9.0, 4, 9100u));
  const Vec3 hills = mix(Vec3{0.33, 0.42, 0.52}, Vec3{0.45, 0.54, 0.62}, clamp01(e / 0.04));
  Vec3 below = e > 0 ? hills : mix(hills, ground, smoothstep(0.0, 0.02, -e));
  return mix(sky, below, hillCov);
}

// The cube directions of the six faces; row 0 is the top of each image.
Vec3 faceDirection(int face, double a, double b) {
  switch (face) {
    case 0: return {a, b, -1};   // front
    case 1: return {-1, b, -a};  // left
    case 2: return {1, b, a};    // right
    case 3: return {-a, b, 1};   // back
    case 4: return {a, -1, -b};  // bottom
    default: return {a, 1, b};   // top
  }
}

bool makeSky() {
  static const char* names[6] = {"front", "left", "right", "back", "bot", "top"};
  const int N = 512;
  bool ok = true;
  for (int f = 0; f < 6; ++f) {
    Image img(N, N);
    for (int j = 0; j < N; ++j)
      for (int i = 0; i < N; ++i) {
        // 2x2 samples per pixel keep the horizon and the sun's rim smooth.
        Vec3 sum;
        for (int s = 0; s < 4; ++s) {
          const double u = (i + 0.25 + 0.5 * (s & 1)) / N;
          const double v = 1.0 - (j + 0.25 + 0.5 * (s >> 1)) / N;
          sum = sum + skyColour(faceDirection(f, 2 * u - 1, 2 * v - 1));
        }
        img.set(i, j, sum * 0.25);
      }
    ok = saveImage(img, std::string("skybox_") + names[f] + ".png") && ok;
  }
  return ok;
}

// ---------------------------------------------------------------------------
// Particle and overlay discs. White, shaped by alpha.

bool makeCircles() {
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
  bool ok = saveImage(grad, "circle_white_grad.png");
  ok = saveImage(thin, "circle_1.png") && ok;
  ok = saveImage(thick, "circle_3.png") && ok;
  return ok;
}

// ---------------------------------------------------------------------------
// Player model: a little tracked robot. Its nose, an orange arrow head,
// points along -X; the head's visor looks the same way.

struct ObjWriter {
  std::string v, vt, vn, f;
  int nv = 0, nt = 0, nn = 0;

  static std::string num(double x) {
    if (std::fabs(x) < 5e-5) x = 0.0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", x);
    return buf;
  }
  int addV(Vec3 p) {
    v += "v " + num(p.x) + " " + num(p.y) + " " + num(p.z) + "\n";
    return ++nv;
  }
  int addT(double s, double t) {
    vt += "vt " + num(s) + " " + num(t) + "\n";
    return ++nt;
  }
  int addN(Vec3 n) {
    vn += "vn " + num(n.x) + " " + num(n.y) + " " + num(n.z) + "\n";
    return ++nn;
  }

  // A flat convex polygon; `inside` is any point inside the solid, used to
  // turn the polygon so that it winds counter-clockwise seen from outside.
  // `strip` picks the column of the texture atlas: 0 body, 1 tracks,
  // 2 nose, 3 visor.
  void polygon(std::vector<Vec3> pts, Vec3 inside, int strip) {
    Vec3 n = normalize(cross(pts[1] - pts[0], pts[2] - pts[0]));
    Vec3 centre;
    for (const Vec3& p : pts) centre = centre + p * (1.0 / pts.size());
    if (dot(n, centre - inside) < 0) {
      std::reverse(pts.begin(), pts.end());
      n = n * -1.0;
    }
    // Texture axes in the polygon's plane; 'up' is world up unless the face
    // is horizontal.
    Vec3 upAxis = std::fabs(n.y) > 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 sAxis = normalize(cross(upAxis, n));
    Vec3 tAxis = cross(n, sAxis);
    double smin = 1e9, smax = -1e9, tmin = 1e9, tmax = -1e9;
    for (const Vec3& p : pts) {
      smin = std::min(smin, dot(p, sAxis));
      smax = std::max(smax, dot(p, sAxis));
      tmin = std::min(tmin, dot(p, tAxis));
      tmax = std::max(tmax, dot(p, tAxis));
    }
    const int ni = addN(n);
    std::vector<std::pair<int, int>> idx;
    for (const Vec3& p : pts) {
      const double su = (dot(p, sAxis) - smin) / std::max(smax - smin, 1e-9);
      const double tv = (dot(p, tAxis) - tmin) / std::max(tmax - tmin, 1e-9);
      // Keep 3 texels clear of each strip's sides so filtering never
      // bleeds the neighbouring colour in.
      const double u0 = strip * 0.25 + 3.0 / 128.0, u1 = (strip + 1) * 0.25 - 3.0 / 128.0;
      idx.push_back({addV(p), addT(u0 + (u1 - u0) * su, 0.06 + 0.88 * tv)});
    }
    for (size_t k = 1; k + 1 < idx.size(); ++k) {
      f += "f";
      for (size_t m : {size_t{0}, k, k + 1})
        f += " " + std::to_string(idx[m].first) + "/" + std::to_string(idx[m].second) + "/" + std::to_string(ni);
      f += "\n";
    }
  }

  // Axis-aligned box; `strips` gives the atlas column of each face in the
  // order -X, +X, -Y, +Y, -Z, +Z.
  void box(Vec3 lo, Vec3 hi, std::array<int, 6> strips) {
    Vec3 in = (lo + hi) * 0.5;
    auto P = [&](int i, int j, int k) { return Vec3{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
    polygon({P(0, 0, 0), P(0, 1, 0), P(0, 1, 1), P(0, 0, 1)}, in, strips[0]);
    polygon({P(1, 0, 0), P(1, 1, 0), P(1, 1, 1), P(1, 0, 1)}, in, strips[1]);
    polygon({P(0, 0, 0), P(1, 0, 0), P(1, 0, 1), P(0, 0, 1)}, in, strips[2]);
    polygon({P(0, 1, 0), P(1, 1, 0), P(1, 1, 1), P(0, 1, 1)}, in, strips[3]);
    polygon({P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0)}, in, strips[4]);
    polygon({P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1)}, in, strips[5]);
  }
};

Image paintModelTexture() {
  // Four vertical strips, 32 texels each: body, tracks, nose, visor. Each
  // strip looks the same upside down, so either v convention shows it right.
  const int N = 128;
  Canvas cv(N, N);
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      const int strip = x / 32, lx = x % 32;
      const double u = (x + 0.5) / N, v = (y + 0.5) / N;
      const double grain = periodicFbm(u, v, 16, 3, 3001u) - 0.5;
      const double edge = std::min({lx + 0.5, 31.5 - lx, y + 0.5, N - 0.5 - y});
      Vec3 c;
      switch (strip) {
        case 0: {  // body: blue-grey panels with seams and rivets
          c = Vec3{0.32, 0.42, 0.56} * (1.0 + grain * 0.25);
          if (y % 32 == 0 || lx == 16) c = c * 0.7;
          if ((lx == 5 || lx == 27) && (y % 32 == 5 || y % 32 == 27)) c = Vec3{0.75, 0.80, 0.86};
          break;
        }
        case 1: {  // tracks: dark rubber with ribs
          const bool rib = (y / 4) % 2 == 0;
          c = Vec3{0.12, 0.12, 0.13} * (rib ? 1.0 : 1.6) * (1.0 + grain * 0.3);
          break;
        }
        case 2: {  // nose: bright safety orange with light stripes
          const bool stripe = ((lx + y) / 6) % 2 == 0;
          c = stripe ? Vec3{1.0, 0.55, 0.05} : Vec3{1.0, 0.78, 0.15};
          c = c * (1.0 + grain * 0.12);
          break;
        }
        default: {  // visor: glowing cyan glass
          const double glow = 1.0 - std::fabs(lx - 15.5) / 16.0;
          c = mix(Vec3{0.05, 0.45, 0.60}, Vec3{0.55, 1.0, 1.0}, glow * glow);
          break;
        }
      }
      if (edge < 1.5 && strip != 3) c = c * 0.85;
      cv.at(x, y) = c;
    }
  return cv.toImage();
}

bool makeModel() {
  ObjWriter obj;
  // Tracks on both sides, feet on the floor.
  obj.box({-1.0, 0.0, -1.25}, {1.0, 0.8, -0.65}, {1, 1, 1, 1, 1, 1});
  obj.box({-1.0, 0.0, 0.65}, {1.0, 0.8, 1.25}, {1, 1, 1, 1, 1, 1});
  // Body.
  obj.box({-0.8, 0.8, -0.95}, {1.1, 2.7, 0.95}, {2, 0, 0, 0, 0, 0});
  // Nose: a pyramid on the front of the body, its tip well out along -X.
  {
    const double x = -0.8, y0 = 1.0, y1 = 2.5, z = 0.75;
    const Vec3 apex{-1.25, 1.75, 0.0};
    const Vec3 a{x, y0, -z}, b{x, y1, -z}, c{x, y1, z}, d{x, y0, z};
    const Vec3 in{-0.95, 1.75, 0.0};
    obj.polygon({a, b, apex}, in, 2);
    obj.polygon({b, c, apex}, in, 2);
    obj.polygon({c, d, apex}, in, 2);
    obj.polygon({d, a, apex}, in, 2);
    obj.polygon({a, b, c, d}, in, 2);
  }
  // Head with a visor looking forward.
  obj.box({-0.45, 2.7, -0.6}, {0.75, 3.7, 0.6}, {3, 0, 0, 0, 0, 0});
  // A short antenna mast.
  obj.box({0.35, 3.7, -0.08}, {0.51, 4.0, 0.08}, {0, 0, 0, 2, 0, 0});

  std::string text =
      "# Tarvish player model: a small tracked robot, nose toward -X, feet at y = 0.\n"
      "# Written by tools/make_assets.\n"
      "mtllib rectangle.mtl\n"
      "o player\n" +
      obj.v + obj.vt + obj.vn + "usemtl player_skin\ns off\n" + obj.f;
  std::string mtl =
      "# Tarvish player model material. Written by tools/make_assets.\n"
      "newmtl player_skin\n"
      "Ka 0.2000 0.2000 0.2000\n"
      "Kd 1.0000 1.0000 1.0000\n"
      "Ks 0.3000 0.3000 0.3000\n"
      "Ns 32.0000\n"
      "d 1.0000\n"
      "illum 2\n"
      "map_Kd rectangle_diffuse.png\n";
  bool ok = saveText(text, "models/rectangle.obj");
  ok = saveText(mtl, "models/rectangle.mtl") && ok;
  ok = saveImage(paintModelTexture(), "models/rectangle_diffuse.png") && ok;
  return ok;
}

// ---------------------------------------------------------------------------
// Font atlas: 16 x 16 cells of 32 x 32 px, code c at column c % 16 and row
// (c - 32) / 16 from the top. The overlay draws only the left w + 2 pixels of
// a cell, so each glyph is fitted into columns 1 .. w of its cell.

// Glyphs are rendered this many times larger and then averaged down, which
// gives clean anti-aliasing and lets a glyph be narrowed by any amount.
const int kOver = 4;
const double kFontPx = 26.0;  // size of the font in the atlas
const int kBaseline = 25;     // baseline row inside a cell

struct Coverage {
  int w = 0, h = 0;
  std::vector<double> a;
  double& at(int x, int y) { return a[static_cast<size_t>(y) * w + x]; }
};

// Box-filter resampling of one row: source span [s0, s1) onto destination
// pixels covering [d0, d1).
void resampleRow(const double* src, int srcLen, double s0, double s1, double* dst, int dstLen, double d0, double d1) {
  const double scale = (s1 - s0) / (d1 - d0);
  for (int X = std::max(0, int(std::floor(d0))); X < std::min(dstLen, int(std::ceil(d1))); ++X) {
    const double a = std::max(double(X), d0), b = std::min(double(X + 1), d1);
    if (b <= a) continue;
    const double sa = s0 + (a - d0) * scale, sb = s0 + (b - d0) * scale;
    double sum = 0;
    for (int i = std::max(0, int(std::floor(sa))); i < std::min(srcLen, int(std::ceil(sb))); ++i) {
      const double ov = std::min(sb, double(i + 1)) - std::max(sa, double(i));
      if (ov > 0) sum += src[i] * ov;
    }
    dst[X] += sum / scale;
  }
}

bool makeFont() {
  const char* ttf = "/usr/share/fonts/truetype/freefont/FreeSans.ttf";
  ALLEGRO_FONT* font = al_load_ttf_font(ttf, static_cast<int>(kFontPx * kOver), ALLEGRO_TTF_NO_KERNING);
  if (!font) {
    std::fprintf(stderr, "make_assets: cannot load %s (install fonts-freefont-ttf)\n", ttf);
    return false;
  }
  const int ascent = al_get_font_ascent(font);
  const int SW = 48 * kOver, SH = 40 * kOver;  // scratch, with room around
  const int penX = 8 * kOver;
  // Put the baseline of the big rendering on a multiple of kOver so rows
  // average onto whole atlas rows.
  const int baseHi = (kBaseline + 4) * kOver;  // 4 spare rows above the cell
  ALLEGRO_BITMAP* scratch = al_create_bitmap(SW, SH);
  Image atlas(512, 512);
  int squeezed = 0;

  for (int code = 33; code <= 122; ++code) {
    const int w = glyphWidth(code - 32);
    al_set_target_bitmap(scratch);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    const char text[2] = {static_cast<char>(code), 0};
    al_draw_text(font, al_map_rgb(255, 255, 255), penX, baseHi - ascent, 0, text);

    Coverage hi{SW, SH, std::vector<double>(static_cast<size_t>(SW) * SH)};
    ALLEGRO_LOCKED_REGION* lr = al_lock_bitmap(scratch, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    int x0 = SW, x1 = -1;
    for (int y = 0; y < SH; ++y) {
      const auto* row = static_cast<const uint8_t*>(lr->data) + static_cast<ptrdiff_t>(y) * lr->pitch;
      for (int x = 0; x < SW; ++x) {
        const double a = row[x * 4 + 3] / 255.0;
        hi.at(x, y) = a;
        if (a > 0) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
        }
      }
    }
    al_unlock_bitmap(scratch);
    if (x1 < x0) {
      std::fprintf(stderr, "make_assets: no ink for character %d\n", code);
      return false;
    }

    // Ink width at atlas scale; narrow it into w pixels when it is wider.
    const double inkHi = x1 + 1 - x0;
    double target = inkHi / kOver;
    double left;
    if (target > w) {
      std::printf("    '%c' %.0f%%", code, 100.0 * w / target);
      target = w;
      left = 1.0;
      ++squeezed;
    } else {
      left = 1.0 + std::floor((w - target) * 0.5);
    }

    // Average kOver rows into one, then box-filter across.
    const int cellX = (code % 16) * 32, cellY = ((code - 32) / 16) * 32;
    for (int r = 0; r < 32; ++r) {
      const int hy0 = (r + 4) * kOver;  // cell row r sits 4 rows below scratch top
      std::vector<double> src(SW, 0.0), dst(32, 0.0);
      for (int k = 0; k < kOver; ++k)
        if (hy0 + k < SH)
          for (int x = 0; x < SW; ++x) src[x] += hi.at(x, hy0 + k) / kOver;
      resampleRow(src.data(), SW, x0, x1 + 1, dst.data(), 32, left, left + target);
      for (int c = 0; c < 32; ++c) {
        uint8_t* p = atlas.at(cellX + c, cellY + r);
        const uint8_t alpha = Image::toByte(dst[c]);
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
      }
    }
    // Check that nothing of the glyph was cut off at the top or the bottom.
    for (int x = 0; x < SW; ++x)
      for (int y = 0; y < SH; ++y)
        if (hi.at(x, y) > 0 && (y < 4 * kOver || y >= 36 * kOver)) {
          std::fprintf(stderr, "make_assets: character %d does not fit its cell\n", code);
          return false;
        }
  }
  // Empty cells are transparent white too, so filtering never darkens edges.
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      uint8_t* p = atlas.at(x, y);
      p[0] = p[1] = p[2] = 255;
    }
  al_destroy_bitmap(scratch);
  al_destroy_font(font);
  std::printf("\n  font: %d of 90 glyphs narrowed to fit\n", squeezed);
  return saveImage(atlas, "fonts/freesans_font.png");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) g_root = argv[1];
  if (argc > 2 || g_root == "-h" || g_root == "--help") {
    std::printf("usage: %s [OUTPUT_ROOT]\nWrites the game's assets into OUTPUT_ROOT/assets/ and its "
                "desktop icons into OUTPUT_ROOT/data/icons/.\n", argv[0]);
    return argc > 2 ? 2 : 0;
  }
  if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon()) {
    std::fprintf(stderr, "make_assets: Allegro failed to start\n");
    return 1;
  }
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  al_set_config_value(al_get_system_config(), "image", "jpeg_quality_level", "92");
  al_set_config_value(al_get_system_config(), "image", "png_compression_level", "9");

  std::printf("make_assets: writing into %s/assets\n", g_root.c_str());
  bool ok = true;
  ok = makeMaze() && ok;
  ok = makeSandstone() && ok;
  ok = makeGrass() && ok;
  ok = makeIcon() && ok;
  ok = makeDesktopIcons() && ok;
  ok = makeSky() && ok;
  ok = makeCircles() && ok;
  ok = makeModel() && ok;
  ok = makeFont() && ok;
  std::printf("make_assets: %d files written%s\n", g_written, ok ? "" : ", with errors");
  return ok ? 0 : 1;
}
