#pragma once
#include <string>

#include "base/SafeFile.h"
#include "gfx/GL.h"
#include "gfx/ImageDecode.h"

// Image files made into Allegro memory bitmaps through the game's own
// decoder (ImageDecode.h): only regular files are opened, the size is
// checked against the caller's limits before any pixel memory is taken,
// and nothing is left behind when a file turns out broken. Memory bitmaps
// need Allegro's system started, but no display.

enum class ImageLoadResult {
  Loaded,
  Missing,       // no such file
  NotRegular,    // a folder, device, named pipe or socket
  Unreadable,    // there, but it cannot be opened (permission denied, ...)
  NotAnImage,    // neither a PNG nor a JPEG, or its header makes no sense
  TooLarge,      // over the caller's limits; size says how large
  Truncated,     // the file ends before the image does
  Broken,        // its image data is damaged
  TooManyScans,  // a JPEG of more scans than any real one has
  NoMemory,      // no memory for its pixels
};

struct LoadedImage {
  ALLEGRO_BITMAP* bitmap = nullptr;  // a memory bitmap, the caller's; null unless Loaded
  ImageLoadResult result = ImageLoadResult::Missing;
  ImageSize size;       // as far as the header was read
  FileOpenError open;   // why it could not be opened (Missing, NotRegular, Unreadable)
};

// Why an image could not be loaded, as a phrase for a line that names the
// file: "no such file", "a folder, not a file", "it cannot be read:
// permission denied", "not a PNG or JPEG image", "the file is cut short:
// it ends before the image does", ... "" for Loaded. For TooLarge the
// phrase gives the size found, not the limit: callers name their limit.
std::string imageLoadReason(const LoadedImage& image);

// Loads path as a memory bitmap: for PixelLayout::Rgb in
// ALLEGRO_PIXEL_FORMAT_BGR_888 (red, green, blue bytes; no alpha), for the
// two RGBA layouts in ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE (red, green, blue,
// alpha bytes), premultiplied or not as the layout says. Prints nothing.
LoadedImage loadImageFile(const char* path, PixelLayout layout, const ImageLimits& limits);

// Decodes path into the caller's own memory (the sink), for pixels that are
// read and never drawn, such as a maze's: nothing of Allegro, so it runs
// before (or without) any window or system. Never a bitmap. Prints nothing.
LoadedImage loadImagePixels(const char* path, PixelLayout layout, const ImageLimits& limits,
                            PixelSink& sink);

// Only the header of path: whether it opens, is a PNG or JPEG and is within
// the limits (Loaded, with its size; no pixel is decoded), or why not. A
// file whose header passes may still turn out cut short or damaged.
LoadedImage readImageHeader(const char* path, const ImageLimits& limits);
