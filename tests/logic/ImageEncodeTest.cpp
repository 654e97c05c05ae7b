/*
 * Feeds a generated byte pattern to the PNG encoder, opens the result as an in-memory stream and
 * decodes it into a sink whose buffer is compared with the pattern. A second test passes sizes
 * with a zero or negative side and expects failure, no output and a reason.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "gfx/ImageDecode.h"
#include "gfx/ImageEncode.h"

namespace {

class RgbSink : public PixelSink {
 public:
  uint8_t* allocate(int w, int h, ptrdiff_t& pitch) override {
    pixels.assign(static_cast<size_t>(w) * h * 3, 0);
    // Rows are packed without padding (41 pixels give 123 bytes), so the whole buffer can be
    // compared with the pattern at once.
    pitch = static_cast<ptrdiff_t>(w) * 3;
    return pixels.data();
  }
  std::vector<uint8_t> pixels;
};

std::vector<uint8_t> pattern(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  // i * 7 alone would repeat every 256 bytes; i / 5 shifts it, so byte 0 is 0 but byte 256 is 51.
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7 + i / 5);
  return rgb;
}

}  // namespace

// What is encoded decodes, through the game's own reader, to the very same
// pixels at the very same size; and the same pixels give the same bytes.
TEST(ImageEncode, PngsDecodeToThePixelsTheyWereMadeOf) {
  struct Case {
    int width, height;
  } cases[] = {{1, 1}, {41, 41}, {3, 200}, {1500000, 1}};  // a side over libpng's default limit
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    std::vector<uint8_t> rgb = pattern(c.width, c.height), png, again;
    std::string why;
    ASSERT_TRUE(encodePngRgb(rgb.data(), c.width, c.height, png, why)) << why;
    ASSERT_TRUE(encodePngRgb(rgb.data(), c.width, c.height, again, why)) << why;
    EXPECT_EQ(png, again);

    // The stream reads png's own buffer, so png must stay unchanged until fclose.
    std::FILE* f = fmemopen(png.data(), png.size(), "rb");
    ASSERT_NE(f, nullptr);
    RgbSink sink;
    ImageSize size;
    DecodeStatus status = decodeImage(f, PixelLayout::Rgb, ImageLimits{INT_MAX, 1LL << 40}, sink, size);
    // Closed before the assertion, which returns from the test on failure.
    std::fclose(f);
    ASSERT_EQ(status, DecodeStatus::Ok);
    EXPECT_EQ(size.format, ImageFormat::Png);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(sink.pixels, rgb);
  }
}

TEST(ImageEncode, AnEmptyImageIsRefusedWithAReason) {
  uint8_t pixel[3] = {1, 2, 3};
  for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-1, 5}}) {
    // Starts non-empty, so the check below shows that a refusal clears old output.
    std::vector<uint8_t> png = {9};
    std::string why;
    EXPECT_FALSE(encodePngRgb(pixel, w, h, png, why));
    EXPECT_TRUE(png.empty());
    EXPECT_FALSE(why.empty());
  }
}
