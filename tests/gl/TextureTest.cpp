#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "GlTestMain.h"
#include "ImageFixtures.h"
#include "TempFiles.h"
#include "gfx/ImageFile.h"
#include "gfx/Texture.h"

namespace {
GLint param(GLenum name) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, name, &v);
  return v;
}
std::string checker() {
  static std::string path = writeImage("checker.png", 16, 16, [](int x, int y) {
    return ((x + y) & 1) ? al_map_rgb(255, 0, 0) : al_map_rgb(0, 0, 255);
  });
  return path;
}
}  // namespace

TEST(Texture, LoadBindsTheTextureWithWrapAndFilters) {
  for (bool clamp : {true, false}) {
    Texture t;
    ASSERT_TRUE(t.load(checker().c_str(), clamp));
    ASSERT_NE(t.bitmap, nullptr);
    EXPECT_EQ(t.glTexture, al_get_opengl_texture(t.bitmap));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), t.glTexture);
    GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    EXPECT_EQ(param(GL_TEXTURE_WRAP_S), wrap);
    EXPECT_EQ(param(GL_TEXTURE_WRAP_T), wrap);
    EXPECT_EQ(param(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(param(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(t.getFileName(), checker());
    t.release();
    EXPECT_EQ(t.bitmap, nullptr);
    EXPECT_EQ(t.getFileName(), "");
    t.release();  // a second release does nothing
  }
  EXPECT_TRUE(glErrors().empty());
}

// Missing, not an image, cut short, or not a regular file at all (a folder,
// a named pipe that would block, a device that never ends): the same line,
// after a line that says why when the file is there.
TEST(Texture, FailedLoadPrintsItsLineAndKeepsTheName) {
  std::string missing = (scratchDir() / "missing.png").string();
  std::string garbage = writeFile("garbage.png", "this is not an image");
  std::string cut = writeFile("cut.png", truncatedPng(2048, 2048));
  std::string folder = (scratchDir() / "folder.png").string();
  std::filesystem::create_directories(folder);
  std::string pipe = (scratchDir() / "texture_pipe.png").string();
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    std::string path;
    const char* reason;  // null: no line of its own
  } cases[] = {
      {missing, nullptr},
      {garbage, "not a PNG or JPEG image"},
      {cut, "the file is cut short: it ends before the image does"},
      {folder, "a folder, not a file"},
      {pipe, "a named pipe, not a regular file"},
      {"/dev/zero", "a device, not a regular file"},
  };
  for (const Case& c : cases) {
    const std::string& path = c.path;
    SCOPED_TRACE(path);
    Texture t;
    bool ok = true;
    std::string out = captureStdout([&] { ok = t.load(path.c_str(), false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, (c.reason ? "Image " + path + ": " + c.reason + ".\n" : "") + path +
                       " : file not found.\n");
    EXPECT_EQ(t.glTexture, 0u);
    EXPECT_EQ(t.bitmap, nullptr);
    EXPECT_EQ(t.getFileName(), path);
  }
  EXPECT_TRUE(glErrors().empty());
}

TEST(Texture, SamePathTwiceMakesTwoTextures) {
  Texture a, b;
  ASSERT_TRUE(a.load(checker().c_str(), false));
  ASSERT_TRUE(b.load(checker().c_str(), false));
  EXPECT_NE(a.glTexture, b.glTexture);
}

namespace {
// A bitmap's pixels as R, G, B, A bytes, row by row from the top.
std::vector<uint8_t> rgbaBytes(ALLEGRO_BITMAP* b) {
  int w = al_get_bitmap_width(b), h = al_get_bitmap_height(b);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
  ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
  if (r == nullptr) return {};
  for (int y = 0; y < h; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * w * 4], static_cast<const uint8_t*>(r->data) + y * r->pitch,
                static_cast<size_t>(w) * 4);
  al_unlock_bitmap(b);
  return out;
}

Rgba noise(int x, int y) {
  return Rgba{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91),
              static_cast<uint8_t>(x * 201 + y * 3), static_cast<uint8_t>(x * 13 + y * 7 + 1)};
}
}  // namespace

// The game's decoder gives every image, the shipped ones and one of every
// kind, exactly the pixels Allegro's own loader gives a bitmap for drawing,
// premultiplied alpha included.
TEST(Texture, ImagesDecodeAsAllegrosLoaderWould) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("assets")) {
    std::string ext = entry.path().extension().string();
    if (ext == ".png" || ext == ".jpg") paths.push_back(entry.path().string());
  }
  ASSERT_GE(paths.size(), 15u);
  paths.push_back(writeFile("kinds/rgba.png", encodePng(37, 23, PngColour::Rgba8, noise)));
  paths.push_back(writeFile("kinds/interlaced.png", encodePng(37, 23, PngColour::Rgba8, noise, true)));
  paths.push_back(writeFile("kinds/rgb.png", encodePng(37, 23, PngColour::Rgb8, noise)));
  paths.push_back(writeFile("kinds/grey.png", encodePng(37, 23, PngColour::Gray8, noise)));
  paths.push_back(writeFile("kinds/greyalpha.png", encodePng(37, 23, PngColour::GrayAlpha8, noise)));
  paths.push_back(writeFile("kinds/sixteen.png", encodePng(37, 23, PngColour::Rgba16, noise)));
  paths.push_back(writeFile("kinds/palette.png", encodePng(16, 16, PngColour::Palette8, noise)));
  paths.push_back(writeFile("kinds/colour.jpg", encodeJpeg(37, 23, noise)));
  paths.push_back(writeFile("kinds/grey.jpg", encodeJpeg(37, 23, noise, true)));
  paths.push_back(writeFile("kinds/progressive.jpg", encodeJpeg(37, 23, noise, false, true)));
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LoadedImage ours = loadImageFile(path.c_str(), PixelLayout::RgbaPremultiplied, textureLimits());
    ALLEGRO_BITMAP* theirs = al_load_bitmap(path.c_str());
    ASSERT_EQ(ours.result, ImageLoadResult::Loaded);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(al_get_bitmap_width(ours.bitmap), al_get_bitmap_width(theirs));
    EXPECT_EQ(al_get_bitmap_height(ours.bitmap), al_get_bitmap_height(theirs));
    EXPECT_TRUE(rgbaBytes(ours.bitmap) == rgbaBytes(theirs));
    al_destroy_bitmap(ours.bitmap);
    al_destroy_bitmap(theirs);
  }
  al_set_new_bitmap_flags(flags);
}

// An image no texture of this OpenGL can hold is refused by its header,
// with its size, before a pixel is decoded (the files are cut short right
// after the header: decoding them would fail anyway).
TEST(Texture, ImagesLargerThanATextureAreRefusedWithTheirSize) {
  GLint max = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
  ASSERT_GT(max, 0);
  EXPECT_EQ(textureLimits().maxSide, max);
  EXPECT_EQ(textureLimits().maxPixels, static_cast<int64_t>(max) * max);
  struct Case {
    std::string path;
    int w, h;
  } cases[] = {
      {writeFile("wide.png", truncatedPng(max + 1, 16)), max + 1, 16},
      {writeFile("tall.png", truncatedPng(16, max + 1)), 16, max + 1},
      {writeFile("huge.jpg", jpegClaimingSize(max + 1, max + 1)), max + 1, max + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Texture t;
    bool ok = true;
    std::string out = captureStdout([&] { ok = t.load(c.path.c_str(), false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Image " + c.path + " is " + std::to_string(c.w) + " x " + std::to_string(c.h) +
                       " pixels, more than the " + std::to_string(max) + " x " +
                       std::to_string(max) + " this OpenGL takes as a texture; it is not loaded.\n");
    EXPECT_EQ(t.bitmap, nullptr);
    EXPECT_EQ(t.glTexture, 0u);
    EXPECT_EQ(t.getFileName(), c.path);
  }
  EXPECT_TRUE(glErrors().empty());
}

// The window icon goes to the X server in one request: up to 256 x 256 it is
// loaded like any image, beyond that refused by its size.
TEST(Texture, IconsLargerThan256AreRefused) {
  std::string fits = writeFile("icon256.png", encodePng(256, 256, PngColour::Rgb8, noise));
  std::string wide = writeFile("icon257.png", encodePng(257, 16, PngColour::Rgb8, noise));
  ALLEGRO_BITMAP* icon = nullptr;
  std::string out = captureStdout([&] { icon = loadIconImage(fits.c_str()); });
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(out, "");
  EXPECT_EQ(al_get_bitmap_width(icon), 256);
  al_destroy_bitmap(icon);
  out = captureStdout([&] { icon = loadIconImage(wide.c_str()); });
  EXPECT_EQ(icon, nullptr);
  EXPECT_EQ(out, "Image " + wide + " is 257 x 16 pixels, more than the 256 x 256 a window icon may be; it is not loaded.\n");
}
