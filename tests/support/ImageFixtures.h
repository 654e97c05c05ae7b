#pragma once
// Small PNG and JPEG files made byte by byte for the tests, the fuzz seeds
// and the end-to-end runs: well-formed ones of every colour type, and the
// hostile ones the game must refuse without harm. Written with libpng and
// libjpeg; no OpenGL, no Allegro.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

using Rgba = std::array<uint8_t, 4>;
using PixelFn = std::function<Rgba(int x, int y)>;

enum class PngColour {
  Rgba8,
  Rgb8,        // alpha dropped
  Gray8,       // the red component as grey, alpha dropped
  GrayAlpha8,  // the red component as grey, with alpha
  Rgba16,      // every component v stored as v * 257
  Palette8,    // one palette entry per distinct colour (at most 256), alpha in tRNS
};

// A PNG file's bytes. libpng's own limit of 1,000,000 pixels a side is
// lifted, so long thin images can be written.
std::string encodePng(int width, int height, PngColour colour, const PixelFn& pixel,
                      bool interlaced = false);

// A JPEG file's bytes (quality 95, baseline unless progressive).
std::string encodeJpeg(int width, int height, const PixelFn& pixel, bool gray = false,
                       bool progressive = false);

// A PNG cut short: its signature, a true IHDR chunk of width x height 8-bit
// RGBA, and the first few bytes of an IDAT chunk, nothing more (68 bytes).
// Allegro's reader makes the whole bitmap before it finds the end.
std::string truncatedPng(int width, int height);

// A small JPEG whose frame header says width x height and before whose
// frame marker stands one stray byte: libjpeg skips the byte (with a
// warning) and would decode the whole claimed size.
std::string jpegClaimingSize(int width, int height);

// A progressive JPEG of a flat grey image whose last scan is repeated until
// the file holds `scans` scans: each repeat costs the decoder a pass over
// the image's blocks and the file next to nothing (about 20 bytes), the
// shape of a file that would hold a reader for a minute. libjpeg only warns
// that the progression makes no sense, and decodes it.
std::string jpegWithScans(int width, int height, int scans);

// The number of scans (start-of-scan markers) in a JPEG's bytes.
int jpegScanCount(const std::string& jpeg);

// A baseline JPEG of noise with an end-of-image marker written over two
// bytes in the middle of its compressed data: libjpeg would warn and fill
// the rest of the image with grey.
std::string jpegWithMarkerInData(int width, int height);

// Writes bytes to a file; false on failure.
bool writeBytes(const std::string& path, const std::string& bytes);
