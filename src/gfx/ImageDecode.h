#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// The game's own reader for the two image formats it reads, PNG and JPEG,
// decoded with libpng and libjpeg and free of OpenGL and Allegro.
//
// Why not Allegro's loader: it decodes before anyone can look at the size
// (a few bytes can ask for gigabytes), its PNG reader leaks its half-made
// bitmap when a file is cut short, and it keeps libpng's limit of 1,000,000
// pixels a side. Here the size comes from the decoder's own reading of the
// header, so it is the size that would be decoded whatever bytes stand
// around the header; it is checked against the caller's limits before any
// pixel memory is asked for; and every failure frees what was made.

enum class ImageFormat { Unknown, Png, Jpeg };

struct ImageSize {
  ImageFormat format = ImageFormat::Unknown;
  int width = 0;
  int height = 0;
};

// The largest image a caller takes: at most maxSide pixels on either side
// and maxPixels in all.
struct ImageLimits {
  int maxSide = 0;
  int64_t maxPixels = 0;
  bool allows(int width, int height) const;
};

enum class PixelLayout {
  // Three bytes a pixel, red, green, blue; alpha is dropped, never applied.
  Rgb,
  // Four bytes a pixel, red, green, blue, alpha, the colours multiplied by
  // alpha as Allegro's loader does for a bitmap that is to be drawn.
  RgbaPremultiplied,
  // Four bytes a pixel, red, green, blue as stored and alpha beside them,
  // nothing multiplied: what the file says, for the level checker.
  Rgba,
};

enum class DecodeStatus {
  Ok,
  NotAnImage,    // neither a PNG nor a JPEG, or its header makes no sense
  TooLarge,      // the header's size is over the limits; no pixel was decoded
  Truncated,     // the file ends before the image does, in its header or its pixels
  Broken,        // the image data is damaged (a bad checksum, corrupt compressed data)
  TooManyScans,  // a JPEG of more than kMaxJpegScans scans
  NoMemory,      // the sink had no room for the pixels
};

// A progressive JPEG comes in scans, each refining the whole image: about
// ten of them from ordinary encoders. Each costs a pass over every block of
// the image even when it holds next to no data, so a small file of
// thousands of empty scans would hold the game for a minute. More than this
// is refused as soon as the scan past it begins.
constexpr int kMaxJpegScans = 100;

// Neither decoder invents pixels: libjpeg's habit of filling what is
// missing with grey and going on is refused. A JPEG stops at the first sign
// that its data ends early ("Premature end of JPEG file": Truncated) or is
// corrupt (a segment cut short by a marker, a bad Huffman or arithmetic
// code, a lost restart marker: Broken). Harmless warnings, such as a stray
// byte before a marker, are let through.

// Where the decoded pixels go. allocate is called once, after the size is
// known and allowed and before any pixel is decoded; it returns the first
// row (the image's top row) and sets pitch, the bytes from one row to the
// next, or returns null. On any outcome but Ok the caller throws the
// memory away: the rows may be half written.
class PixelSink {
 public:
  virtual ~PixelSink() = default;
  virtual uint8_t* allocate(int width, int height, ptrdiff_t& pitch) = 0;
};

// The format and size of the image that starts at the file's current
// position, read the way the decoder reads them, without decoding a pixel.
// False when it is not a PNG or JPEG or its header is broken. The file is
// left at an unspecified position.
bool readImageSize(std::FILE* file, ImageSize& size);

// Decodes the image that starts at the file's current position into the
// sink. size is filled in as soon as the header is read, so a refusal can
// name it.
DecodeStatus decodeImage(std::FILE* file, PixelLayout layout, const ImageLimits& limits,
                         PixelSink& sink, ImageSize& size);
