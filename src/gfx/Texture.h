#pragma once
#include <string>
#include <vector>

#include "gfx/GL.h"

// Loads an image file for drawing: decoded into memory first, then made a
// video bitmap with its OpenGL texture. Allegro's PNG reader, stopped by a
// file cut short, leaves its half-made bitmap behind locked; were that a
// video bitmap, destroying the display would never finish. Null when the
// file cannot be read.
ALLEGRO_BITMAP* loadImageForDrawing(const char* path);

class Texture;

// The index of the texture loaded from exactly this file name (a failed
// load keeps its name, so it is found too), or -1. Owners share textures by
// name through this.
int findTextureByName(const std::vector<Texture*>& textures, const std::string& fileName);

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
