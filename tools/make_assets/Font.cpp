#include "Makers.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "overlay/TextLayout.h"

namespace assets {

// Font atlas: 16 x 16 cells of 32 x 32 px, code c at column c % 16 and row
// (c - 32) / 16 from the top. The overlay draws only the left w + 2 pixels of
// a cell, so each glyph is fitted into columns 1 .. w of its cell.

namespace {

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

}  // namespace

bool makeFont(AssetFolder& out) {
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
  return out.saveImage(atlas, "fonts/freesans_font.png");
}

}  // namespace assets
