/*
 * Makes, fills and deletes OpenGL objects, and looks up the uniforms of borrowed programs. An id
 * of 0 stands for no object: create makes one only then and release goes back to it, so an object
 * can be made again after release. Uploads bind their object and leave it bound, which changes the
 * context for the code that follows. Sampling is set in one function, which on request also builds
 * the smaller levels by reading back the first and halving it.
 */
#include "gfx/GpuObjects.h"

#include "gfx/ShaderLoader.h"

void GpuBuffer::create() {
  if (id == 0) glGenBuffers(1, &id);
}

void GpuBuffer::release() {
  if (id != 0) glDeleteBuffers(1, &id);
  id = 0;
}

// Needs create first: with id 0 no buffer is bound and glBufferData raises an error.
void GpuBuffer::upload(const void* data, size_t bytes, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

// The range must lie within the size last given to upload, since this never enlarges the buffer.
void GpuBuffer::uploadPart(size_t offset, const void* data, size_t bytes) const {
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                  data);
}

void GpuVertexArray::create() {
  if (id == 0) glGenVertexArrays(1, &id);
  glBindVertexArray(id);
}

void GpuVertexArray::release() {
  if (id != 0) glDeleteVertexArrays(1, &id);
  id = 0;
}

std::vector<uint8_t> halveImage(const std::vector<uint8_t>& rgba, int width, int height,
                                int& halfWidth, int& halfHeight) {
  halfWidth = width > 1 ? width / 2 : 1;
  halfHeight = height > 1 ? height / 2 : 1;
  std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 4);
  // The clamp acts when a side is 1, where 2 * x + 1 would step past the edge; on longer sides the
  // indices asked for are already inside.
  auto at = [&](int x, int y, int c) {
    x = x < width ? x : width - 1;
    y = y < height ? y : height - 1;
    return static_cast<unsigned>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                       static_cast<size_t>(x)) * 4 + static_cast<size_t>(c)]);
  };
  for (int y = 0; y < halfHeight; ++y)
    for (int x = 0; x < halfWidth; ++x)
      for (int c = 0; c < 4; ++c) {
        // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 sum to 2 and give 1, not 0.
        // The largest sum, 1020, gives 255 and still fits a byte.
        unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                       at(2 * x + 1, 2 * y + 1, c);
        half[(static_cast<size_t>(y) * static_cast<size_t>(halfWidth) + static_cast<size_t>(x)) *
                 4 + static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
      }
  return half;
}

namespace {

// Every level below the bound texture's first, made on the processor from
// the first (read back) and uploaded.
void makeMipmaps() {
  GLint width = 0, height = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  if (width <= 0 || height <= 0) return;
  std::vector<uint8_t> level(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Rows here are packed. An alignment of 8 left by other code would pad a row of 3 pixels from 12
  // bytes to 16 and overrun the array, so both settings become 1 and are put back at the end.
  GLint packAlignment = 4, unpackAlignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A side that reaches 1 stays there while the other goes on: 5 x 2 gives 2 x 1, then 1 x 1.
  for (GLint n = 1; width > 1 || height > 1; ++n) {
    int halfWidth = 0, halfHeight = 0;
    level = halveImage(level, width, height, halfWidth, halfHeight);
    width = halfWidth;
    height = halfHeight;
    glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.data());
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
  glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
}

}  // namespace

void applyTextureSampling(GLuint texture, const TextureSampling& sampling) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint filter = sampling.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  if (sampling.mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    sampling.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    // The first level must already hold its pixels; later changes to it are not carried down to
    // the levels made here.
    makeMipmaps();
  } else {
    // OpenGL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete, so a filter that reads the first level alone is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  }
}

void GpuTexture::create(int w, int h, const uint8_t* rgba, bool smooth) {
  if (id == 0) glGenTextures(1, &id);
  // Kept because update reads this many pixels from its pointer.
  width = w;
  height = h;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  applyTextureSampling(id, TextureSampling{false, smooth, false});
}

void GpuTexture::update(const uint8_t* rgba) {
  if (id == 0) return;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GpuTexture::release() {
  if (id != 0) glDeleteTextures(1, &id);
  id = 0;
  width = height = 0;
}

// The locations are stored, so this has to run again if the program is relinked or replaced.
void ProgramUse::attach(GLuint name) {
  program = name;
  usable = programLinked(name);
  mvp = uniformLocation(name, "varMVP");
  sampler = uniformLocation(name, "varTextureSampler");
}

GLint ProgramUse::find(const char* uniform) const { return uniformLocation(program, uniform); }
