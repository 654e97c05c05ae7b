#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gfx/GL.h"

// Small owners of OpenGL objects: each makes its object once, deletes it
// once (on release or destruction, whichever comes first; both are safe to
// repeat), and can be neither copied nor moved, so no name is ever deleted
// twice or leaked. All need the context current on the calling thread.

// One buffer object.
class GpuBuffer {
 public:
  GpuBuffer() = default;
  ~GpuBuffer() { release(); }
  GpuBuffer(const GpuBuffer&) = delete;
  GpuBuffer& operator=(const GpuBuffer&) = delete;

  void create();
  void release();
  GLuint name() const { return id; }
  // Binds it as GL_ARRAY_BUFFER and replaces its contents.
  void upload(const void* data, size_t bytes, GLenum usage = GL_STATIC_DRAW);
  // Binds it and replaces `bytes` of its contents from `offset` on.
  void uploadPart(size_t offset, const void* data, size_t bytes) const;

 private:
  GLuint id = 0;
};

// One vertex array object. Only set-up code binds one; draws enable and
// point their attributes on whichever is bound.
class GpuVertexArray {
 public:
  GpuVertexArray() = default;
  ~GpuVertexArray() { release(); }
  GpuVertexArray(const GpuVertexArray&) = delete;
  GpuVertexArray& operator=(const GpuVertexArray&) = delete;

  void create();  // made and bound
  void release();
  GLuint name() const { return id; }

 private:
  GLuint id = 0;
};

// How a texture is sampled: the one place the game sets a texture's
// parameters. Binds `texture` to GL_TEXTURE_2D. With `mipmaps` its mipmaps
// are made and used between levels.
struct TextureSampling {
  bool repeat = false;   // else the edges clamp
  bool smooth = true;    // linear filtering, else nearest
  bool mipmaps = false;
};
void applyTextureSampling(GLuint texture, const TextureSampling& sampling);

// The next mipmap level of an RGBA image (four bytes a pixel, rows packed):
// half the size on each side (at least 1), each pixel the rounded mean of
// the 2 x 2 block above it (a last odd row or column counts twice).
// Mipmaps are made this way on the processor: the software renderer makes
// them by drawing, and compiling the shader it draws with costs longer
// than the whole chain does here.
std::vector<uint8_t> halveImage(const std::vector<uint8_t>& rgba, int width, int height,
                                int& halfWidth, int& halfHeight);

// One two-dimensional RGBA texture made from pixels in memory, for images
// the game paints itself (the minimap, the overlay's panels, the markers of
// the goals).
class GpuTexture {
 public:
  GpuTexture() = default;
  ~GpuTexture() { release(); }
  GpuTexture(const GpuTexture&) = delete;
  GpuTexture& operator=(const GpuTexture&) = delete;

  // `rgba`: width x height pixels of four bytes, the first row at v = 0.
  // `smooth`: linear filtering; otherwise texels stay crisp squares. Edges
  // clamp.
  void create(int width, int height, const uint8_t* rgba, bool smooth);
  // Replaces all of its pixels (same size as made).
  void update(const uint8_t* rgba);
  void release();
  GLuint name() const { return id; }

 private:
  GLuint id = 0;
  int width = 0, height = 0;
};

// A shader program borrowed by name (the Game owns and deletes the
// programs) with the locations of the two uniforms every program of the
// game has. A program that did not link is kept but never drawn with.
struct ProgramUse {
  GLuint program = 0;
  bool usable = false;
  GLint mvp = -1;      // "varMVP"
  GLint sampler = -1;  // "varTextureSampler"

  void attach(GLuint name);
  // Any other uniform's location; -1 (ignored by OpenGL) when unusable.
  GLint find(const char* uniform) const;
  void forget() { *this = ProgramUse{}; }
};
