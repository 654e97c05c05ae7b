#include "gfx/Texture.h"

#include <cstdio>

ALLEGRO_BITMAP* loadImageForDrawing(const char* path) {
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* bitmap = al_load_bitmap(path);
  al_set_new_bitmap_flags(flags);
  if (bitmap != nullptr) al_convert_bitmap(bitmap);  // to a video bitmap, as the flags say
  return bitmap;
}

int findTextureByName(const std::vector<Texture*>& textures, const std::string& fileName) {
  for (size_t i = 0; i < textures.size(); ++i)
    if (textures[i]->getFileName() == fileName) return static_cast<int>(i);
  return -1;
}

Texture::~Texture() { release(); }

bool Texture::load(const char* path, bool clamp) {
  // A Texture is loaded once, right after it is made; a second load would
  // otherwise leak the first bitmap.
  if (bitmap != nullptr) release();
  bitmap = loadImageForDrawing(path);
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
