/*
 * Tests the overlay's text, its image list and the particle system, mainly by drawing and then
 * reading pixels back. Text needs init() to load the font atlas, then matrices, then print();
 * particles need init(), matrices and a live count before draw(). Asset paths are relative to the
 * working directory, and one test moves that directory to make the font unfindable. The GL
 * programs come from the shared testGame().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestMain.h"
#include "TempFiles.h"
#include "base/AssetPaths.h"
#include "gfx/AssetPreload.h"
#include "overlay/Gui.h"
#include "overlay/ParticleSystem.h"
#include "overlay/TextLayout.h"

namespace {

// GL counts rows from the bottom and the window is 600 high, so row 0 from the top is GL row 599.
glm::ivec4 pixelFromTop(int x, int y) {
  unsigned char p[4];
  glReadPixels(x, 599 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

void overlayPass(Game& game) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  game.setUpOverlay();
}

}  // namespace

// The same whether the font atlas was read then and there or decoded ahead
// at start-up.
TEST(Overlay, PrintPutsTheGlyphsInsideTheirQuads) {
  for (bool preloaded : {false, true}) {
  SCOPED_TRACE(preloaded ? "decoded ahead" : "read then and there");
  Game& game = testGame();
  Gui gui;
  AssetPreload preload;
  if (preloaded) {
    preload.start("", {asset::kFontAtlas}, ImageLimits{8192, int64_t{8192} * 8192});
    // Has to be set before gui.init(), which loads the atlas.
    setActiveAssetPreload(&preload);
  }
  gui.init(game.guiProgram);
  // Cleared before `preload` goes out of scope at the end of the pass, or the active pointer would
  // dangle.
  setActiveAssetPreload(nullptr);
  ASSERT_NE(gui.text.fontTexture, 0u);
  GLint minFilter = 0;
  glBindTexture(GL_TEXTURE_2D, gui.text.fontTexture);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
  EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);

  const char* line = "FPS: 60 W";
  std::vector<glm::vec2> quads, uvs;
  // The same layout is computed here as a reference for where ink may appear.
  layoutText(line, quads, uvs);
  overlayPass(game);
  gui.setMatrices(game.projection, game.view);
  glm::mat4 mvp = gui.projection * gui.view;
  gui.text.print(line, &mvp[0][0]);

  const int right = static_cast<int>(quads.back().x);
  int outside = 0;
  // Six vertices make a quad, and quad q is taken to belong to line[q], spaces included: 9
  // characters, 54 vertices, 9 counters.
  std::vector<int> inkPerQuad(quads.size() / 6, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x) {
      glm::ivec4 c = pixelFromTop(x, y);
      if (c.r < 128) continue;  // bright ink only; the shadow is dark
      if (x < 3 || x >= right || y < 3 || y >= 23) ++outside;
      // The left edge counts and the right one does not, so a pixel on the border of two touching
      // quads goes to one of them.
      for (size_t q = 0; q < inkPerQuad.size(); ++q)
        if (x >= quads[q * 6].x && x < quads[q * 6 + 1].x) ++inkPerQuad[q];
    }
  EXPECT_EQ(outside, 0);
  for (size_t q = 0; q < inkPerQuad.size(); ++q)
    if (line[q] != ' ') {
      EXPECT_GT(inkPerQuad[q], 0) << "no ink for '" << line[q] << "'";
    }
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  gui.release();
  gui.release();
  EXPECT_TRUE(glErrors().empty());
  }
}

TEST(Overlay, ImagesAreKeptByExactName) {
  Gui gui;
  // Two of the calls ask for the missing file, yet its message is expected once.
  std::string out = captureStdout([&] {
    EXPECT_EQ(gui.addImage("assets/circle_3.png"), 0);
    EXPECT_EQ(gui.addImage("assets/circle_3.png"), 0);
    EXPECT_EQ(gui.addImage("assets/circle_1.png"), 1);
    EXPECT_EQ(gui.addImage("assets/../assets/circle_3.png"), 2);  // another name, another entry
    EXPECT_EQ(gui.addImage("assets/none.png"), 3);
    EXPECT_EQ(gui.addImage("assets/none.png"), 3);  // a failed one is found, not retried
  });
  EXPECT_EQ(out, "assets/none.png : file not found.\n");
  ASSERT_EQ(gui.images.size(), 4u);
  EXPECT_NE(gui.images[0]->glTexture, 0u);
  // One file under two spellings is loaded twice, into two GL textures.
  EXPECT_NE(gui.images[0]->glTexture, gui.images[2]->glTexture);
  EXPECT_TRUE(glErrors().empty());
}

TEST(Overlay, WithoutTheFontNoTextIsDrawn) {
  Game& game = testGame();
  std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(scratchDir());
  Gui gui;
  std::string out = captureStdout([&] { gui.init(game.guiProgram); });
  // Restored straight after init(), since later tests load assets by relative path.
  std::filesystem::current_path(back);
  EXPECT_EQ(out, "assets/fonts/freesans_font.png : file not found.\n");
  overlayPass(game);
  glm::mat4 mvp = game.projection * game.view;
  gui.text.print("FPS: 60", &mvp[0][0]);
  // Samples every third pixel along row 12, which runs through the band where text would stand.
  for (int x = 0; x < 70; x += 3) EXPECT_EQ(pixelFromTop(x, 12), glm::ivec4(0, 0, 0, 255));
  EXPECT_TRUE(glErrors().empty());
}

TEST(Particles, DrawPutsLiveParticlesWhereTheyStand) {
  Game& game = testGame();
  ParticleSystem particles;
  particles.init(game.particleProgram);
  ASSERT_NE(particles.texture.glTexture, 0u);

  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Depth test and culling are on, as they may be after a 3D pass, so the particles must show in
  // spite of both.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  particles.setMatrices(perspectiveMatrixForTest(45.0f), glm::mat4(1.0f));
  particles.draw();  // nothing alive: nothing drawn
  EXPECT_EQ(pixelFromTop(400, 300), glm::ivec4(0, 0, 0, 255));

  // Two opaque particles five units ahead: red on the left, green on the right.
  const float data[8] = {-1.0f, 0.0f, -5.0f, 1.0f, 1.0f, 0.0f, -5.0f, 1.0f};
  // Four bytes of colour per particle, beside four floats of x, y, z and size: the second particle
  // starts at index 4 in both arrays.
  const uint8_t colours[8] = {255, 0, 0, 255, 0, 255, 0, 255};
  std::copy(data, data + 8, particles.positionSizeData.get());
  std::copy(colours, colours + 8, particles.colorData.get());
  // The arrays are filled by hand, so the count must be set too; draw() found nothing alive
  // before.
  particles.liveCount = 2;
  particles.draw();
  // x = -1 and 1 at depth 5 stand 0.36 of the half width from the centre
  glm::ivec4 left = pixelFromTop(400 - 145, 300), right = pixelFromTop(400 + 145, 300);
  // Half of 45 degrees has a tangent of 0.414, so at depth 5 the view is 2.07 high and 2.76 wide
  // from the centre at 4:3. 1 / 2.76 = 0.36, and 0.36 of 400 pixels is about 145.
  EXPECT_GT(left.r, 150);
  EXPECT_LT(left.g, 40);
  EXPECT_GT(right.g, 150);
  EXPECT_LT(right.r, 40);
  EXPECT_EQ(pixelFromTop(400, 100), glm::ivec4(0, 0, 0, 255));  // far from both
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  particles.release();
  particles.release();
  EXPECT_TRUE(glErrors().empty());
}
