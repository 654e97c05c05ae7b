#pragma once
#include <cstdint>
#include <string_view>

// A small bitmap font of our own, made in code, for text drawn straight into
// pixels without a window (the level checker's legend): capital letters,
// digits and a little punctuation, each glyph 5 pixels wide and 7 high.

constexpr int kTinyGlyphWidth = 5;
constexpr int kTinyGlyphHeight = 7;
constexpr int kTinyGlyphAdvance = kTinyGlyphWidth + 1;  // one blank column between glyphs

// The glyph of `c` (a lower-case letter as its capital): 7 rows from the
// top, bit 4 of each the leftmost pixel. Null for a character the font does
// not have.
const uint8_t* tinyGlyph(char c);

// Whether every character of `text` has a glyph.
bool tinyFontHas(std::string_view text);

// The width in pixels of `text` drawn at `scale` pixels a font pixel (no
// blank column after the last glyph).
int tinyTextWidth(std::string_view text, int scale);
