#pragma once
#include <string>

#include "gfx/GL.h"

// One image file loaded as an Allegro bitmap whose OpenGL texture the shaders
// sample directly. The OpenGL texture belongs to the bitmap: destroying the
// bitmap frees it, so a Texture never deletes the texture name itself.
class Texture {
 public:
  GLuint glTexture = 0;
  GLint samplerLocation = 0;
  ALLEGRO_BITMAP* bitmap = nullptr;
  std::string fileName;

  Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  ~Texture();

  // Loads the image; clamp picks clamp-to-edge, otherwise the image repeats.
  // A failed load prints "<path> : file not found." and keeps the path, so an
  // owner searching by name does not try the same file again.
  bool load(const char* path, bool clamp);
  std::string getFileName() const;
  // Destroys the bitmap (and with it the OpenGL texture). Safe to repeat.
  void release();
};
