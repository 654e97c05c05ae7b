#pragma once
#include "gfx/GL.h"
#include "gfx/ImageDecode.h"

// Image files made into Allegro memory bitmaps through the game's own
// decoder (ImageDecode.h): only regular files are opened, the size is
// checked against the caller's limits before any pixel memory is taken,
// and nothing is left behind when a file turns out broken.

enum class ImageLoadResult {
  Loaded,
  CannotRead,  // missing, not a regular file, or not readable
  NotAnImage,  // neither a PNG nor a JPEG, or its header is broken
  TooLarge,    // over the caller's limits; size says how large
  Broken,      // its pixels could not be decoded (a file cut short, bad data)
};

struct LoadedImage {
  ALLEGRO_BITMAP* bitmap = nullptr;  // a memory bitmap, the caller's; null unless Loaded
  ImageLoadResult result = ImageLoadResult::CannotRead;
  ImageSize size;  // as far as the header was read
};

// Loads path as a memory bitmap: for PixelLayout::Rgb in
// ALLEGRO_PIXEL_FORMAT_BGR_888 (red, green, blue bytes; no alpha), for the
// two RGBA layouts in ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE (red, green, blue,
// alpha bytes), premultiplied or not as the layout says. Prints nothing.
LoadedImage loadImageFile(const char* path, PixelLayout layout, const ImageLimits& limits);

// Decodes path into the caller's own memory (the sink), for pixels that are
// read and never drawn. `size` is filled in as far as the header was read.
// Prints nothing.
ImageLoadResult loadImagePixels(const char* path, PixelLayout layout, const ImageLimits& limits,
                                PixelSink& sink, ImageSize& size);
