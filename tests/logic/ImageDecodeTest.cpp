#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "gfx/ImageDecode.h"

namespace {

// Pixels into a plain vector, with a few bytes of padding after each row so
// that the decoder has to follow the pitch it is given.
class VectorSink : public PixelSink {
 public:
  explicit VectorSink(int channels) : channels(channels) {}
  uint8_t* allocate(int w, int h, ptrdiff_t& rowPitch) override {
    ++calls;
    width = w;
    height = h;
    pitch = static_cast<ptrdiff_t>(w) * channels + 5;
    pixels.assign(static_cast<size_t>(pitch) * h, 0xAB);
    rowPitch = pitch;
    return pixels.data();
  }
  Rgba at(int x, int y) const {
    const uint8_t* p = &pixels[static_cast<size_t>(y * pitch + x * channels)];
    return Rgba{p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t(255)};
  }
  int channels, calls = 0, width = 0, height = 0;
  ptrdiff_t pitch = 0;
  std::vector<uint8_t> pixels;
};

const ImageLimits kMazeLimits{INT_MAX, 2048LL * 2048LL};
const ImageLimits kTextureLimits{16384, 16384LL * 16384LL};

DecodeStatus decodeBytes(const std::string& bytes, PixelLayout layout, const ImageLimits& limits,
                         VectorSink& sink, ImageSize& size) {
  std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (f == nullptr) return DecodeStatus::NotAnImage;
  DecodeStatus status = decodeImage(f, layout, limits, sink, size);
  std::fclose(f);
  return status;
}

bool sizeOfBytes(const std::string& bytes, ImageSize& size) {
  std::FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (f == nullptr) return false;
  bool known = readImageSize(f, size);
  std::fclose(f);
  return known;
}

// Every component and alpha value turns up somewhere in a 37 x 23 image.
Rgba noise(int x, int y) {
  return Rgba{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91),
              static_cast<uint8_t>(x * 201 + y * 3), static_cast<uint8_t>(x * 13 + y * 7 + 1)};
}

const char* name(PngColour c) {
  switch (c) {
    case PngColour::Rgba8: return "rgba8";
    case PngColour::Rgb8: return "rgb8";
    case PngColour::Gray8: return "gray8";
    case PngColour::GrayAlpha8: return "grayalpha8";
    case PngColour::Rgba16: return "rgba16";
    case PngColour::Palette8: return "palette8";
  }
  return "";
}

}  // namespace

// Whatever the colour type, bit depth or interlacing, the layouts come out
// as asked: red, green, blue as stored (alpha dropped) or premultiplied RGBA.
TEST(ImageDecode, EveryPngColourTypeDecodes) {
  for (PngColour colour : {PngColour::Rgba8, PngColour::Rgb8, PngColour::Gray8,
                           PngColour::GrayAlpha8, PngColour::Rgba16, PngColour::Palette8})
    for (bool interlaced : {false, true}) {
      SCOPED_TRACE(std::string(name(colour)) + (interlaced ? " interlaced" : ""));
      // A palette holds 256 colours at most: give it a small image.
      int w = colour == PngColour::Palette8 ? 16 : 37, h = colour == PngColour::Palette8 ? 16 : 23;
      std::string png = encodePng(w, h, colour, noise, interlaced);
      auto stored = [&](int x, int y) {
        Rgba c = noise(x, y);
        bool gray = colour == PngColour::Gray8 || colour == PngColour::GrayAlpha8;
        if (gray) c[1] = c[2] = c[0];
        if (colour == PngColour::Rgb8 || colour == PngColour::Gray8) c[3] = 255;
        return c;
      };

      VectorSink rgb(3);
      ImageSize size;
      ASSERT_EQ(decodeBytes(png, PixelLayout::Rgb, kMazeLimits, rgb, size), DecodeStatus::Ok);
      EXPECT_EQ(size.format, ImageFormat::Png);
      EXPECT_EQ(size.width, w);
      EXPECT_EQ(size.height, h);
      EXPECT_EQ(rgb.calls, 1);
      VectorSink rgba(4);
      ASSERT_EQ(decodeBytes(png, PixelLayout::RgbaPremultiplied, kTextureLimits, rgba, size),
                DecodeStatus::Ok);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          Rgba c = stored(x, y);
          ASSERT_EQ(rgb.at(x, y), (Rgba{c[0], c[1], c[2], 255})) << x << "," << y;
          Rgba p{static_cast<uint8_t>(c[0] * c[3] / 255), static_cast<uint8_t>(c[1] * c[3] / 255),
                 static_cast<uint8_t>(c[2] * c[3] / 255), c[3]};
          ASSERT_EQ(rgba.at(x, y), p) << x << "," << y;
        }
    }
}

// The maze's colours survive any alpha: a transparent white floor is white,
// alpha 254 changes nothing, a palette's transparent white is white.
TEST(ImageDecode, AlphaIsDroppedNotApplied) {
  struct Case {
    const char* name;
    PngColour colour;
    uint8_t alpha;
  } cases[] = {{"transparent", PngColour::Rgba8, 0},
               {"alpha 254", PngColour::Rgba8, 254},
               {"palette, transparent", PngColour::Palette8, 0},
               {"grey with alpha", PngColour::GrayAlpha8, 1}};
  const Rgba colours[] = {{255, 255, 255, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string png = encodePng(4, 1, c.colour, [&](int x, int) {
      Rgba p = colours[x];
      p[3] = c.alpha;
      return p;
    });
    VectorSink sink(3);
    ImageSize size;
    ASSERT_EQ(decodeBytes(png, PixelLayout::Rgb, kMazeLimits, sink, size), DecodeStatus::Ok);
    bool gray = c.colour == PngColour::GrayAlpha8;
    for (int x = 0; x < 4; ++x) {
      Rgba want = colours[x];
      if (gray) want[1] = want[2] = want[0];
      want[3] = 255;
      EXPECT_EQ(sink.at(x, 0), want) << x;
    }
  }
}

// libpng's own limit is 1,000,000 pixels a side; a maze may be 4,194,304
// cells in one row or one column.
TEST(ImageDecode, LongThinImagesDecode) {
  const int n = 2048 * 2048;
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "one row" : "one column");
    int w = wide ? n : 1, h = wide ? 1 : n;
    std::string png = encodePng(w, h, PngColour::Rgb8, [](int x, int y) {
      return x + y == 0 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 0, 255};
    });
    VectorSink sink(3);
    ImageSize size;
    ASSERT_EQ(decodeBytes(png, PixelLayout::Rgb, kMazeLimits, sink, size), DecodeStatus::Ok);
    EXPECT_EQ(sink.width, w);
    EXPECT_EQ(sink.height, h);
    EXPECT_EQ(sink.at(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(sink.at(w - 1, h - 1), (Rgba{0, 0, 0, 255}));
    // One cell more is refused, before any pixel memory is asked for.
    std::string more = truncatedPng(wide ? n + 1 : 1, wide ? 1 : n + 1);
    VectorSink none(3);
    EXPECT_EQ(decodeBytes(more, PixelLayout::Rgb, kMazeLimits, none, size), DecodeStatus::TooLarge);
    EXPECT_EQ(none.calls, 0);
  }
}

// The size is the decoder's own reading of the header, so it is known before
// a pixel is decoded whatever stands around the header, and a size over the
// limits never reaches the sink.
TEST(ImageDecode, SizeIsKnownAndCheckedBeforeAnyPixel) {
  struct Case {
    const char* name;
    std::string bytes;
    ImageFormat format;
    int width, height;
    const ImageLimits& limits;
  } cases[] = {
      {"jpeg with a stray byte, 20000 x 20000", jpegClaimingSize(20000, 20000), ImageFormat::Jpeg,
       20000, 20000, kMazeLimits},
      {"jpeg with a stray byte, 65500 x 65500", jpegClaimingSize(65500, 65500), ImageFormat::Jpeg,
       65500, 65500, kTextureLimits},
      {"png cut short, 16384 x 16385", truncatedPng(16384, 16385), ImageFormat::Png, 16384, 16385,
       kTextureLimits},
      {"png cut short, 2049 x 2048", truncatedPng(2049, 2048), ImageFormat::Png, 2049, 2048,
       kMazeLimits},
      {"png, 20000 x 1", truncatedPng(20000, 1), ImageFormat::Png, 20000, 1, kTextureLimits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImageSize size;
    ASSERT_TRUE(sizeOfBytes(c.bytes, size));
    EXPECT_EQ(size.format, c.format);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    VectorSink sink(4);
    ImageSize decoded;
    EXPECT_EQ(decodeBytes(c.bytes, PixelLayout::RgbaPremultiplied, c.limits, sink, decoded),
              DecodeStatus::TooLarge);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
  }
}

// Files cut short, of random bytes, with a bad checksum or of no format the
// game reads: a status that says which, never a crash, and (checked by the
// sanitizer build) nothing left allocated. A PNG or a JPEG cut anywhere
// after its signature is Truncated, never Ok: no pixel is made up for the
// part that is missing.
TEST(ImageDecode, BrokenFilesAreRefused) {
  std::string png = encodePng(37, 23, PngColour::Rgba8, noise);
  std::string jpeg = encodeJpeg(37, 23, noise);
  std::string progressive = encodeJpeg(37, 23, noise, false, true);
  struct Whole {
    const char* name;
    const std::string& bytes;
    size_t signature;  // shorter than this, the format cannot be told
  } wholes[] = {{"png", png, 8}, {"jpeg", jpeg, 2}, {"progressive jpeg", progressive, 2}};
  for (const Whole& w : wholes)
    for (size_t cut = 0; cut < w.bytes.size(); cut += cut < 64 ? 1 : 5) {
      SCOPED_TRACE(std::string(w.name) + " cut at " + std::to_string(cut));
      VectorSink sink(4);
      ImageSize size;
      DecodeStatus status =
          decodeBytes(w.bytes.substr(0, cut), PixelLayout::RgbaPremultiplied, kTextureLimits, sink, size);
      ASSERT_EQ(status, cut < w.signature ? DecodeStatus::NotAnImage : DecodeStatus::Truncated);
    }
  std::string badCrc = png;
  badCrc[png.size() - 20] ^= 0x55;  // inside the last IDAT
  std::string random;
  for (int i = 0; i < 4096; ++i) random += static_cast<char>((i * 7919) >> 3);
  struct Case {
    const char* name;
    std::string bytes;
    DecodeStatus status;
    bool headerKnown;  // whether readImageSize finds the size
  } cases[] = {
      {"png cut short, 2048 x 2048", truncatedPng(2048, 2048), DecodeStatus::Truncated, true},
      {"png cut in half", png.substr(0, png.size() / 2), DecodeStatus::Truncated, true},
      {"png without its end chunk", png.substr(0, png.size() - 12), DecodeStatus::Truncated, true},
      {"png with a bad checksum", badCrc, DecodeStatus::Broken, true},
      {"only a png signature", png.substr(0, 8), DecodeStatus::Truncated, false},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2), DecodeStatus::Truncated, true},
      {"progressive jpeg cut in half", progressive.substr(0, progressive.size() / 2),
       DecodeStatus::Truncated, true},
      {"jpeg without its end marker", jpeg.substr(0, jpeg.size() - 2), DecodeStatus::Truncated, true},
      {"jpeg with a marker in its data", jpegWithMarkerInData(37, 23), DecodeStatus::Broken, true},
      {"only the start of a jpeg", jpeg.substr(0, 2), DecodeStatus::Truncated, false},
      {"a jpeg's header without its tables", jpeg.substr(0, 20), DecodeStatus::Truncated, false},
      {"random bytes", random, DecodeStatus::NotAnImage, false},
      {"a bitmap file", "BM" + std::string(60, '\0'), DecodeStatus::NotAnImage, false},
      {"text", "this is not an image", DecodeStatus::NotAnImage, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VectorSink sink(4);
    ImageSize size;
    EXPECT_EQ(decodeBytes(c.bytes, PixelLayout::RgbaPremultiplied, kMazeLimits, sink, size), c.status);
    ImageSize header;
    EXPECT_EQ(sizeOfBytes(c.bytes, header), c.headerKnown);
  }
  // A harmless warning is no reason to refuse: a stray byte before a marker.
  VectorSink sink(3);
  ImageSize size;
  EXPECT_EQ(decodeBytes(jpegClaimingSize(16, 16), PixelLayout::Rgb, kMazeLimits, sink, size),
            DecodeStatus::Ok);
}

// Every scan of a progressive JPEG is a pass over the whole image: a file of
// many empty scans is refused once it passes the limit, whatever its size,
// while a file of exactly as many is read. (How fast the refusal is, is
// measured in bench/, not here.)
TEST(ImageDecode, JpegScansAreBounded) {
  struct Case {
    int side, scans;
    DecodeStatus status;
  } cases[] = {
      {64, 10, DecodeStatus::Ok},  // as an encoder makes it
      {64, kMaxJpegScans, DecodeStatus::Ok},
      {64, kMaxJpegScans + 1, DecodeStatus::TooManyScans},
      {512, 50000, DecodeStatus::TooManyScans},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.side) + " x " + std::to_string(c.side) + ", " +
                 std::to_string(c.scans) + " scans");
    std::string jpeg = jpegWithScans(c.side, c.side, c.scans);
    ASSERT_EQ(jpegScanCount(jpeg), c.scans);
    VectorSink sink(3);
    ImageSize size;
    EXPECT_EQ(decodeBytes(jpeg, PixelLayout::Rgb, kTextureLimits, sink, size), c.status);
    EXPECT_EQ(size.width, c.side);
    if (c.status == DecodeStatus::Ok) {
      EXPECT_NEAR(sink.at(c.side / 2, c.side / 2)[0], 128, 2);
    }
  }
}

// JPEG, colour and grey, baseline and progressive: the size from the header,
// the colours close to what was written (JPEG is lossy), alpha 255.
TEST(ImageDecode, JpegsDecode) {
  auto flat = [](int x, int y) {
    return x < 16 ? Rgba{200, 40, 40, 255} : (y < 8 ? Rgba{30, 30, 220, 255} : Rgba{250, 250, 250, 255});
  };
  for (bool gray : {false, true})
    for (bool progressive : {false, true}) {
      SCOPED_TRACE(std::string(gray ? "grey" : "colour") + (progressive ? " progressive" : ""));
      std::string jpeg = encodeJpeg(32, 16, flat, gray, progressive);
      for (PixelLayout layout : {PixelLayout::Rgb, PixelLayout::RgbaPremultiplied}) {
        VectorSink sink(layout == PixelLayout::Rgb ? 3 : 4);
        ImageSize size;
        ASSERT_EQ(decodeBytes(jpeg, layout, kTextureLimits, sink, size), DecodeStatus::Ok);
        EXPECT_EQ(size.format, ImageFormat::Jpeg);
        EXPECT_EQ(sink.width, 32);
        EXPECT_EQ(sink.height, 16);
        for (auto [x, y] : {std::pair{4, 4}, std::pair{24, 3}, std::pair{28, 12}}) {
          Rgba want = flat(x, y), got = sink.at(x, y);
          if (gray) want[1] = want[2] = want[0];
          for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 6) << x << "," << y;
          EXPECT_EQ(got[3], 255);
        }
      }
    }
}
