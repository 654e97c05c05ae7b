#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gfx/GL.h"

#include "gfx/ImageDecode.h"

// The largest image that can become a texture: GL_MAX_TEXTURE_SIZE a side
// on the current display (1024, the least any OpenGL 3 offers, without one).
ImageLimits textureLimits();

// Loads a PNG or JPEG file for drawing: decoded into a memory bitmap by the
// game's own reader, premultiplied as Allegro would, then made a video
// bitmap with its OpenGL texture. An image larger than textureLimits() is
// refused before it is decoded. On failure prints the one line that says
// why ("<path> : file not found." for a file that is missing, is not a
// regular file or cannot be decoded) and returns null.
ALLEGRO_BITMAP* loadImageForDrawing(const char* path);

// The window icon's largest side. The icon goes to the X server as one
// property of 32 bits a pixel, in one request; a large one (8192 x 8192)
// does not fit any request, and the X error would end the game. Desktop
// icons are drawn at 256 pixels at most.
constexpr int kMaxIconSide = 256;

// loadImageForDrawing for the window icon: the same, but an image larger
// than kMaxIconSide a side is refused with its size.
ALLEGRO_BITMAP* loadIconImage(const char* path);

class Texture;

// The index of the texture loaded from exactly this file name (a failed
// load keeps its name, so it is found too), or -1. Owners share textures by
// name through this.
int findTextureByName(const std::vector<std::unique_ptr<Texture>>& textures,
                      const std::string& fileName);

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
  // A failed load prints its line (see loadImageForDrawing) and keeps the
  // path, so an owner searching by name does not try the same file again.
  bool load(const char* path, bool clamp);
  std::string getFileName() const;
  // Destroys the bitmap (and with it the OpenGL texture). Safe to repeat.
  void release();
};
