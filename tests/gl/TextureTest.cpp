#include <gtest/gtest.h>

#include "GlTestMain.h"
#include "TempFiles.h"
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

TEST(Texture, FailedLoadPrintsItsLineAndKeepsTheName) {
  std::string missing = (scratchDir() / "missing.png").string();
  std::string garbage = writeFile("garbage.png", "this is not an image");
  for (const std::string& path : {missing, garbage}) {
    Texture t;
    bool ok = true;
    std::string out = captureStdout([&] { ok = t.load(path.c_str(), false); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, path + " : file not found.\n");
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
