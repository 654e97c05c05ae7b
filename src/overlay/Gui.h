#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/GL.h"
#include "gfx/Texture.h"

// One draw of the overlay: triangles in overlay units, their texture
// coordinates, uploaded into the two buffers and drawn with the overlay's
// program and one texture, blended over the frame. The text and the
// minimap draw through it.
struct OverlayDraw {
  GLuint program;
  GLint mvpLocation, samplerLocation;
  GLuint texture, positionBuffer, uvBuffer;
  void triangles(const glm::vec2* corners, const glm::vec2* uvs, GLsizei count,
                 const float* mvp) const;
};

// Draws one line of text in the bitmap font, one textured quad per byte,
// the whole line in one draw, blended over the frame.
class TextRenderer {
 public:
  ALLEGRO_BITMAP* fontBitmap = nullptr;  // owned; its OpenGL texture goes with it
  GLuint fontTexture = 0;
  GLuint vertexBuffer = 0;
  GLuint uvBuffer = 0;
  GLuint program = 0;  // shared; the Game deletes it
  bool programUsable = false;  // it linked: a failed program is never drawn with
  GLint samplerLocation = -1;
  GLint mvpLocation = -1;
  GLint outlineLocation = -1;
  // The dark outline around the glyphs, in texels of the atlas (32 to a
  // cell drawn 20 pixels high): about a pixel and a half on screen.
  static constexpr float kOutline = 2.4f;

  TextRenderer() = default;
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  // Loads the font atlas and makes the two buffers. Without the atlas no
  // text is drawn.
  void init(GLuint guiProgram);
  // Draws the text from x = 3, y = 3 to 23 in overlay units with the given
  // column-major matrix.
  void print(const char* text, const float* mvp);
  // The same from (x, y) to y + 20: the lines under the frame rate.
  void printAt(const char* text, float x, float y, const float* mvp);
  void release();

  // The layout of the last line printed, kept so printing allocates nothing.
  std::vector<glm::vec2> positions;
  std::vector<glm::vec2> uvs;
};

// The 2-D overlay: the frame-rate line, and a list of overlay images loaded
// by file name (kept, not drawn).
class Gui {
 public:
  TextRenderer text;
  std::vector<std::unique_ptr<Texture>> images;
  GLuint quadVertexArray = 0;
  GLuint quadVertexBuffer = 0;
  GLuint quadUvBuffer = 0;
  GLuint program = 0;  // shared; the Game deletes it
  GLint samplerLocation = -1;
  GLint mvpLocation = -1;
  glm::mat4 projection{1.0f};
  glm::mat4 view{1.0f};

  Gui() = default;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;
  ~Gui();

  void init(GLuint guiProgram);
  // The index of the image loaded from path, loading it first if no image of
  // that exact name is there yet (a failed one counts: it is not retried).
  int addImage(const char* path);
  void setMatrices(const glm::mat4& projectionMatrix, const glm::mat4& viewMatrix);
  // Frees the images and the GPU objects. Safe to repeat.
  void release();
};
