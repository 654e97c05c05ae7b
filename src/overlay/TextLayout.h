#pragma once
#include <vector>

#include <glm/glm.hpp>

// The bitmap font: a 512-pixel-wide atlas of 16 x 16 cells of 32 pixels,
// code c in column c mod 16 and row (c - 32) / 16 from the top. Each glyph
// is drawn from the left W = width + 2 pixels of its cell.

// The width of the glyph of code index + 32, for index 0 to 90; 20 for any
// other code.
int glyphWidth(int index);

// Lays a line out from x = 3, y = 3 to 23 in overlay pixels: two triangles
// (six vertices) per byte, every byte a quad, newlines included, each as
// wide as 5/7 of its glyph's cell area, the next starting at its right edge.
// The arrays are cleared first and keep their capacity, so a line of the
// same length again allocates nothing.
void layoutText(const char* text, std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uvs);
// How wide a line is laid out, in overlay pixels: the x its last quad ends
// at, less the x it starts from.
float textWidth(const char* text);
// The same line laid out from (x, y) to y + 20 instead of (3, 3).
void layoutTextAt(const char* text, float x, float y, std::vector<glm::vec2>& positions,
                  std::vector<glm::vec2>& uvs);
