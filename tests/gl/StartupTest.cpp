/*
 * Checks the text from startupOutput() line by line, then the values in startupState() and
 * testGame(), against literals written here. A changed default, shader file or load order
 * therefore has to be changed here as well.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "GlTestMain.h"

namespace {
// getline drops the newline and adds no entry for a final one, but keeps blank lines: "a\n\nb\n"
// gives "a", "", "b".
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}
}  // namespace

TEST(Startup, PrintsOpenGlDescriptionThenTwelveShaderLines) {
  auto out = lines(startupOutput());
  // Four description lines, a rule and a blank, then three lines for each of four programs: 18. It
  // must hold before the indexing below, which reaches out[17] at i = 3, and an extra compiler log
  // line would break it.
  ASSERT_EQ(out.size(), 4u + 2u + 12u) << startupOutput();
  EXPECT_EQ(out[0].rfind("OpenGL Version: ", 0), 0u);
  EXPECT_EQ(out[1].rfind("OpenGL Vendor: ", 0), 0u);
  EXPECT_EQ(out[2].rfind("OpenGL Renderer: ", 0), 0u);
  EXPECT_EQ(out[3].rfind("GLSL Version: ", 0), 0u);
  EXPECT_EQ(out[4], std::string(58, '-'));
  EXPECT_EQ(out[5], "");
  const char* files[][2] = {
      {"StandardShading.vert", "StandardShading.frag"},
      {"TransformVertexShader.vert", "TextureFragmentShader.frag"},
      {"GUIVertex.vert", "GUIFragment.frag"},
      {"ParticleVertex.vert", "ParticleFragment.frag"},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(out[6 + 3 * i], std::string("Compiling shader: assets/shaders/") + files[i][0]);
    EXPECT_EQ(out[7 + 3 * i], std::string("Compiling shader: assets/shaders/") + files[i][1]);
    EXPECT_EQ(out[8 + 3 * i], "Linking program");
  }
}

TEST(Startup, SetsStateAndDefaults) {
  Game& g = testGame();
  const StartupState& s = startupState();
  EXPECT_TRUE(s.depthTest);
  EXPECT_TRUE(s.cullFace);
  EXPECT_EQ(s.depthFunc, GL_LESS);
  EXPECT_EQ(g.windowWidth, 800);
  EXPECT_EQ(al_get_display_width(g.display), 800);
  EXPECT_EQ(al_get_display_height(g.display), 600);
  EXPECT_EQ(s.mouseX, 400);
  EXPECT_EQ(s.mouseY, 300);
  EXPECT_EQ(s.frameCount, 60);
  EXPECT_TRUE(s.redraw);
  EXPECT_FALSE(s.quit);
  // The comparison is exact, so the literal needs its f: -0.785 as a double is a different value.
  EXPECT_EQ(s.cameraPitch, -0.785f);
  EXPECT_EQ(s.fieldOfView, 45.0f);
  EXPECT_EQ(s.zoom, 0.0f);
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 16);  // depth testing needs a depth buffer
  for (GLuint p : {g.standardProgram, g.textureProgram, g.guiProgram, g.particleProgram}) {
    // False for 0, so a program that was never loaded is caught here.
    EXPECT_TRUE(glIsProgram(p));
    GLint linked = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
  }
  EXPECT_TRUE(g.player.model.ready);  // the player's model was imported
  EXPECT_TRUE(glErrors().empty());
}
