#include "Makers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assets {

// Sky box. Every pixel is coloured from its direction alone, so the six faces
// meet without seams.

namespace {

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

}  // namespace

bool makeSky(AssetFolder& out) {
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
    ok = out.saveImage(img, std::string("skybox_") + names[f] + ".png") && ok;
  }
  return ok;
}

}  // namespace assets
