#pragma once
#include <cstdint>
#include <iterator>

#include "base/CellKind.h"

// What a maze image's pixel makes of its cell (base/CellKind.h). Only the
// exact colours of the table below mean something; every other colour is an
// empty cell: no floor, solid for walking, open for the walls beside it.
// A goal cell (yellow) is grass to look at and to walk on, and wins the run.

// One meaningful colour. The game's classification and the level checker
// (its counts, its near misses, its picture) all read this one table, so the
// two cannot disagree about what a colour means.
struct CellColour {
  CellKind kind;
  uint8_t red, green, blue;  // alpha plays no part
  const char* colourName;    // "black"
  const char* kindName;      // "wall"
};

inline constexpr CellColour kCellColours[] = {
    {CellKind::Wall, 0, 0, 0, "black", "wall"},
    {CellKind::Grass, 255, 255, 255, "white", "grass"},
    {CellKind::Start, 255, 0, 0, "red", "start"},
    {CellKind::Blue, 0, 0, 255, "blue", "blue floor"},
    {CellKind::Goal, 255, 255, 0, "yellow", "goal"},
};

constexpr uint32_t packRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

constexpr uint32_t packRgba(const CellColour& c) { return packRgba(c.red, c.green, c.blue, 255); }

// Exact equality on all four components. This runs for every cell of the
// maze scan, so the table's colours are the case labels of one switch on
// the packed word (a loop over the table would read it from memory).
static_assert(std::size(kCellColours) == 5, "one case below for each colour of the table");
inline CellKind classifyColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  switch (packRgba(r, g, b, a)) {
    case packRgba(kCellColours[0]): return kCellColours[0].kind;
    case packRgba(kCellColours[1]): return kCellColours[1].kind;
    case packRgba(kCellColours[2]): return kCellColours[2].kind;
    case packRgba(kCellColours[3]): return kCellColours[3].kind;
    case packRgba(kCellColours[4]): return kCellColours[4].kind;
    default: return CellKind::Empty;
  }
}

// The table's entry for a meaningful kind; null for Empty.
constexpr const CellColour* cellColourOf(CellKind kind) {
  for (const CellColour& c : kCellColours)
    if (c.kind == kind) return &c;
  return nullptr;
}
