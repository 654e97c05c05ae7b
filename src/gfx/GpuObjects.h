#pragma once
#include <cstddef>
#include <cstdint>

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
