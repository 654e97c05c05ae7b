// Any bytes read as an image file by the game's decoder, in both pixel
// layouts, with leak checking on: it must never read or write outside what
// it is given, never ask for pixel memory before it knows the size is
// allowed, never report a size other than the header's, and free everything
// whatever the file holds (cut short, bad checksums, stray bytes, headers
// claiming sizes the data does not hold).
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "gfx/ImageDecode.h"

namespace {

void check(bool ok) {
  if (!ok) __builtin_trap();
}

class VectorSink : public PixelSink {
 public:
  explicit VectorSink(int channels) : channels(channels) {}
  uint8_t* allocate(int w, int h, ptrdiff_t& pitch) override {
    ++calls;
    width = w;
    height = h;
    pitch = static_cast<ptrdiff_t>(w) * channels;
    pixels.assign(static_cast<size_t>(pitch) * h, 0);
    return pixels.data();
  }
  int channels, calls = 0, width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// Small enough that every input decodes in a blink, large enough for the
// seeds; a maze-like one (no side limit) and a texture-like one.
const ImageLimits kLimits[] = {{INT_MAX, 1 << 16}, {1024, 1 << 18}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  ImageSize header;
  bool known = readImageSize(file, header);
  check(!known || (header.width > 0 && header.height > 0));
  for (const ImageLimits& limits : kLimits)
    for (PixelLayout layout : {PixelLayout::Rgb, PixelLayout::RgbaPremultiplied}) {
      std::rewind(file);
      VectorSink sink(layout == PixelLayout::Rgb ? 3 : 4);
      ImageSize decoded;
      DecodeStatus status = decodeImage(file, layout, limits, sink, decoded);
      check(sink.calls <= 1);
      if (sink.calls == 1) {
        // Memory only for an allowed size, and the size the header gives.
        check(limits.allows(sink.width, sink.height));
        check(known && sink.width == header.width && sink.height == header.height);
      }
      switch (status) {
        case DecodeStatus::Ok:
          check(sink.calls == 1 && decoded.width == sink.width && decoded.height == sink.height);
          break;
        case DecodeStatus::TooLarge:
          check(sink.calls == 0 && !limits.allows(decoded.width, decoded.height));
          break;
        case DecodeStatus::NotAnImage:
          check(sink.calls == 0 && !known);
          break;
        case DecodeStatus::Broken:
        case DecodeStatus::TooManyScans:
        case DecodeStatus::NoMemory:
          check(known);
          break;
        case DecodeStatus::Truncated:  // in the header or in the pixels
          break;
      }
    }
  std::fclose(file);
  return 0;
}
