#include "gfx/Texture.h"

#include <cstdio>

Texture::~Texture() { release(); }

bool Texture::load(const char* path, bool clamp) {
  // A Texture is loaded once, right after it is made; a second load would
  // otherwise leak the first bitmap.
  if (bitmap != nullptr) release();
  bitmap = al_load_bitmap(path);
  fileName = path;
  if (bitmap == nullptr) {
    std::printf("%s : file not found.\n", path);
    glTexture = 0;
    return false;
  }
  GLuint name = al_get_opengl_texture(bitmap);
  glBindTexture(GL_TEXTURE_2D, name);
  GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexture = name;
  return true;
}

std::string Texture::getFileName() const { return fileName; }

void Texture::release() {
  if (bitmap != nullptr) al_destroy_bitmap(bitmap);
  bitmap = nullptr;
  glTexture = 0;
  fileName.clear();
}
