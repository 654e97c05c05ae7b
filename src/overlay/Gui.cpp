/*
 * Draws the overlay's text and other textured triangles with a program that is borrowed, not
 * owned. TextRenderer lays a line out into two vectors, sets the outline and passes them to
 * OverlayDraw, which uploads both arrays and issues one blended draw. Gui::init binds the vertex
 * array that those draws record their attributes on, so it has to run before anything is printed.
 * Releasing zeroes the names it frees, which is why the destructors can release again.
 */
#include "overlay/Gui.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "base/AssetPaths.h"
#include "gfx/ShaderLoader.h"
#include "overlay/TextLayout.h"

TextRenderer::~TextRenderer() { release(); }

void TextRenderer::init(GLuint guiProgram) {
  std::string fontPath = assetPath(asset::kFontAtlas);
  fontBitmap = loadImageForDrawing(fontPath.c_str());  // says so itself when it fails
  if (fontBitmap != nullptr) fontTexture = al_get_opengl_texture(fontBitmap);
  if (fontTexture != 0) {
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Cells of 32 texels are drawn 20 pixels high, so the atlas is usually shrunk. This filter
    // needs the full mipmap chain made below; without it the texture would be incomplete and would
    // not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  glGenBuffers(1, &vertexBuffer);
  glGenBuffers(1, &uvBuffer);
  program = guiProgram;
  programUsable = programLinked(program);
  samplerLocation = uniformLocation(program, "varTextureSampler");
  mvpLocation = uniformLocation(program, "varMVP");
  outlineLocation = uniformLocation(program, "varOutline");
  // Six corners a byte: lines of up to 64 bytes fit without the vectors growing.
  positions.reserve(64 * 6);  // room for any frame-rate line
  uvs.reserve(64 * 6);
}

void TextRenderer::print(const char* text, const float* mvp) { printAt(text, 3.0f, 3.0f, mvp); }

void TextRenderer::printAt(const char* text, float x, float y, const float* mvp) {
  // No font, no text: a missing atlas is never sampled.
  if (fontTexture == 0 || !programUsable) return;
  // A line of 10 bytes gives 60 corners. The count goes by bytes, so a character of several UTF-8
  // bytes takes several quads.
  layoutTextAt(text, x, y, positions, uvs);
  assert(positions.size() == 6 * std::strlen(text) && uvs.size() == positions.size() &&
         "a line is two triangles a byte, a texture coordinate a corner");

  OverlayDraw draw{program, mvpLocation, samplerLocation, fontTexture, vertexBuffer, uvBuffer};
  // The outline is the text's alone: set for its draw, and back to none for
  // whatever else the overlay draws with the same program.
  glUseProgram(program);
  glUniform1f(outlineLocation, kOutline);
  draw.triangles(positions.data(), uvs.data(), static_cast<GLsizei>(positions.size()), mvp);
  // triangles() ends with no program in use, and glUniform1f writes to the current program, so it
  // is bound again before the outline is reset.
  glUseProgram(program);
  glUniform1f(outlineLocation, 0.0f);
  glUseProgram(0);
}

// count is in vertices, six to a quad. Each call replaces both buffers' whole storage, so draws of
// different sizes can share them.
void OverlayDraw::triangles(const glm::vec2* corners, const glm::vec2* uvs, GLsizei count,
                            const float* mvp) const {
  glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(glm::vec2)), corners,
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(glm::vec2)), uvs,
               GL_STATIC_DRAW);

  glUseProgram(program);
  glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(samplerLocation, 0);

  // glVertexAttribPointer takes the buffer bound at that moment, so each bind must come just
  // before its pointer call. Attribute 0 is the position and 1 the texture coordinate, two tightly
  // packed floats each.
  glEnableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, positionBuffer);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, count);
  glDisable(GL_BLEND);
  glUseProgram(0);
}

void TextRenderer::release() {
  for (GLuint* buffer : {&vertexBuffer, &uvBuffer}) {
    if (*buffer != 0) glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  // The font's OpenGL texture belongs to its bitmap: destroying the bitmap
  // frees it, so its name is not deleted a second time here.
  if (fontBitmap != nullptr) al_destroy_bitmap(fontBitmap);
  fontBitmap = nullptr;
  // A zero texture name makes printAt return early, so printing after a release draws nothing.
  fontTexture = 0;
  program = 0;
  programUsable = false;
}

Gui::~Gui() { release(); }

void Gui::init(GLuint guiProgram) {
  // A unit square as two triangles: six corners of three floats, then six texture coordinates of
  // two.
  static const float kQuad[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  static const float kQuadUv[12] = {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1};
  // This vertex array stays bound for good: every later draw sets its
  // attributes on it.
  glGenVertexArrays(1, &quadVertexArray);
  glBindVertexArray(quadVertexArray);
  glGenBuffers(1, &quadVertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, quadVertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
  glGenBuffers(1, &quadUvBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, quadUvBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof kQuadUv, kQuadUv, GL_STATIC_DRAW);

  program = guiProgram;
  if (programLinked(program)) glUseProgram(program);
  samplerLocation = uniformLocation(program, "varTextureSampler");
  mvpLocation = uniformLocation(program, "varMVP");
  text.init(guiProgram);
}

int Gui::addImage(const char* path) {
  int found = findTextureByName(images, path);
  if (found >= 0) return found;
  // Added before loading, so a failed image keeps its slot and its name. Slots are not removed
  // before release(), so an index stays valid until then: two new paths give 0 and 1, and the
  // first one again gives 0.
  images.push_back(std::make_unique<Texture>());
  images.back()->load(path, false);
  return static_cast<int>(images.size()) - 1;
}

void Gui::setMatrices(const glm::mat4& projectionMatrix, const glm::mat4& viewMatrix) {
  projection = projectionMatrix;
  view = viewMatrix;
}

void Gui::release() {
  for (GLuint* buffer : {&quadVertexBuffer, &quadUvBuffer}) {
    if (*buffer != 0) glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  images.clear();
  text.release();
  if (quadVertexArray != 0) glDeleteVertexArrays(1, &quadVertexArray);
  // Deleting the bound vertex array leaves none bound, so OverlayDraw has nowhere to keep its
  // attributes until init runs again.
  quadVertexArray = 0;
  program = 0;
}
