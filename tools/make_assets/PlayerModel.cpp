#include "Makers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// Player model: a little tracked robot. Its nose, an orange arrow head,
// points along -X; the head's visor looks the same way.

namespace {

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
      // Appended piece by piece: " " + a string made on the spot sends GCC 12
      // at -O2 into a false -Wrestrict warning (its bug 105651).
      for (size_t m : {size_t{0}, k, k + 1}) {
        f += ' ';
        f += std::to_string(idx[m].first);
        f += '/';
        f += std::to_string(idx[m].second);
        f += '/';
        f += std::to_string(ni);
      }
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

}  // namespace

bool makeModel(AssetFolder& out) {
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
  bool ok = out.saveText(text, "models/rectangle.obj");
  ok = out.saveText(mtl, "models/rectangle.mtl") && ok;
  ok = out.saveImage(paintModelTexture(), "models/rectangle_diffuse.png") && ok;
  return ok;
}

}  // namespace assets
