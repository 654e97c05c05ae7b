#include "overlay/TextLayout.h"

namespace {
const int kGlyphWidths[91] = {
    6,  3,  7,  15, 14, 22, 16, 3,  6,  6,  7,  12, 3,  6,  4,  8,   // 32-47
    13, 8,  13, 13, 12, 13, 13, 12, 13, 13, 3,  3,  13, 13, 13, 12,  // 48-63
    25, 16, 15, 17, 16, 14, 13, 19, 16, 3,  11, 16, 12, 19, 16, 20,  // 64-79
    15, 21, 16, 16, 13, 16, 16, 25, 16, 17, 15, 5,  8,  5,  10, 16,  // 80-95
    5,  14, 13, 13, 13, 12, 5,  13, 13, 3,  5,  12, 3,  19, 12, 12,  // 96-111
    13, 13, 8,  12, 5,  12, 13, 17, 11, 12, 11,                      // 112-122
};
}  // namespace

int glyphWidth(int index) { return index >= 0 && index <= 90 ? kGlyphWidths[index] : 20; }

namespace {
// How wide a byte's quad is: 5/7 of its glyph's cell, truncated, so the
// glyphs are squeezed a little.
int quadWidth(int c) {
  int cellWidth = glyphWidth(c - 32) + 2;
  return static_cast<int>(static_cast<float>(cellWidth) * 0.71428573f);
}
}  // namespace

float textWidth(const char* text) {
  int width = 0;
  for (const char* p = text; *p != '\0'; ++p) width += quadWidth(static_cast<signed char>(*p));
  return static_cast<float>(width);
}

void layoutText(const char* text, std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uvs) {
  layoutTextAt(text, 3.0f, 3.0f, positions, uvs);
}

void layoutTextAt(const char* text, float x, float top, std::vector<glm::vec2>& positions,
                  std::vector<glm::vec2>& uvs) {
  positions.clear();
  uvs.clear();
  const float bottom = top + 20.0f;
  for (const char* p = text; *p != '\0'; ++p) {
    int c = static_cast<signed char>(*p);  // bytes of 128 and above are negative
    int cellWidth = glyphWidth(c - 32) + 2;
    float xr = x + static_cast<float>(quadWidth(c));
    positions.insert(positions.end(), {{x, bottom}, {xr, bottom}, {x, top},
                                       {xr, bottom}, {x, top}, {xr, top}});

    int column = c % 16;      // keeps c's sign: a byte of 128 and above lands left of the atlas
    int row = (c - 32) / 16;  // truncated toward zero
    float u0 = static_cast<float>(column) * 0.0625f;
    float ur = u0 + 0.0625f - static_cast<float>(32 - cellWidth) * 0.001953125f;
    float vt = 1.0f - static_cast<float>(row) * 0.0625f;
    float vb = 1.0f - (static_cast<float>(row) * 0.0625f + 0.0625f);
    // The top of the line on screen (y = 3) takes the top of the cell.
    uvs.insert(uvs.end(), {{u0, vb}, {ur, vb}, {u0, vt}, {ur, vb}, {u0, vt}, {ur, vt}});
    x = xr;
  }
}
