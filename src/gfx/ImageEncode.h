#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The game's one PNG writer (libpng): the level checker's picture and the
// mended copy of a maze go through it. It writes plain 8-bit RGB: no alpha
// channel, and no gamma, colour-profile or other colour chunk, so no viewer
// or paint program adjusts a colour on the way in; a maze reads back with
// exactly the colours written. Any size up to PNG's own limit of 2^31 - 1
// pixels a side: libpng's default of 1,000,000 is lifted, as in the
// decoder, since a maze may be 4,194,304 cells in one row.

// Pixels to encode: `height` rows from the top, `pitch` bytes apart, each
// pixel `bytesPerPixel` bytes: 3 (red, green, blue) or 4 (red, green, blue
// and a fourth byte, such as a maze cell's alpha, which is left out).
struct RgbRows {
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0;
  ptrdiff_t pitch = 0;
  int bytesPerPixel = 3;
};

// Writes the rows as a PNG file at `path`, whatever the name's ending,
// through a temporary file beside it (base/AtomicFile.h): whole or not at
// all, never over a device, pipe or folder. Returns "" on success, else the
// reason as a phrase for "Could not write <path>: <reason>.".
std::string writePngFile(const std::string& path, const RgbRows& rows);
