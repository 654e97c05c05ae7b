#include "gfx/GpuObjects.h"

#include "gfx/ShaderLoader.h"

void GpuBuffer::create() {
  if (id == 0) glGenBuffers(1, &id);
}

void GpuBuffer::release() {
  if (id != 0) glDeleteBuffers(1, &id);
  id = 0;
}

void GpuBuffer::upload(const void* data, size_t bytes, GLenum usage) {
  glBindBuffer(GL_ARRAY_BUFFER, id);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
}

void GpuVertexArray::create() {
  if (id == 0) glGenVertexArrays(1, &id);
  glBindVertexArray(id);
}

void GpuVertexArray::release() {
  if (id != 0) glDeleteVertexArrays(1, &id);
  id = 0;
}

void GpuTexture::create(int w, int h, const uint8_t* rgba, bool smooth) {
  if (id == 0) glGenTextures(1, &id);
  width = w;
  height = h;
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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

void ProgramUse::attach(GLuint name) {
  program = name;
  usable = programLinked(name);
  mvp = uniformLocation(name, "varMVP");
  sampler = uniformLocation(name, "varTextureSampler");
}

GLint ProgramUse::find(const char* uniform) const { return uniformLocation(program, uniform); }
