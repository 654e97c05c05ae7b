#pragma once
#include <cstdint>

// The colours of what the player looks for: the start, the goal cells, the
// exits, the water (blue floor) and the player, on the minimap, the columns
// of light over the ways out and the checker's picture. Colour is never the
// only sign: each of them also has a shape of its own there (a dot, a
// diamond, a frame, waves), so they read in grey scale too.
//
// The standard palette is the game's own; the colour-blind-safe one
// (the [view] palette setting, "safe") takes its colours from Okabe and
// Ito's set, told apart by people with any of the common colour vision
// deficiencies: vermillion for the start, blue for water, yellow for the
// ways out, sky blue for the player.
enum class Palette : uint8_t { Standard, ColourBlindSafe };

struct Rgb {
  uint8_t r, g, b;
  friend bool operator==(Rgb, Rgb) = default;
};

struct MarkColours {
  Rgb start;   // the start cell
  Rgb water;   // blue floor
  Rgb goal;    // goal cells and exits
  Rgb player;  // the player's dot on the minimap
  Rgb light;   // the columns of light over the ways out, at their brightest
  Rgb ink;     // the shapes drawn on light cells
  Rgb chalk;   // the shapes drawn on dark cells
};

constexpr MarkColours markColours(Palette palette) {
  if (palette == Palette::ColourBlindSafe)
    return {{213, 94, 0}, {0, 114, 178}, {240, 228, 66}, {86, 180, 233},
            {255, 250, 200}, {20, 20, 20}, {250, 250, 250}};
  return {{220, 40, 40}, {50, 90, 235}, {255, 214, 0}, {255, 120, 0},
          {255, 199, 77}, {20, 20, 20}, {250, 250, 250}};
}

// The setting's words: "standard" and "safe".
constexpr const char* paletteName(Palette palette) {
  return palette == Palette::ColourBlindSafe ? "safe" : "standard";
}
