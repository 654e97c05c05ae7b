#include "gfx/Texture.h"

#include <cstdio>

#include "base/PrintablePath.h"
#include "gfx/ImageFile.h"

ImageLimits textureLimits() {
  GLint side = 0;
  if (al_get_current_display() != nullptr) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  if (side <= 0) side = 1024;  // the least any OpenGL 3 offers
  return ImageLimits{side, static_cast<int64_t>(side) * side};
}

namespace {

// limitName says what the limits are, for the line that refuses an image.
ALLEGRO_BITMAP* loadImageWithin(const char* path, const ImageLimits& limits,
                                const char* limitName) {
  LoadedImage image = loadImageFile(path, PixelLayout::RgbaPremultiplied, limits);
  if (image.bitmap != nullptr) {
    al_convert_bitmap(image.bitmap);  // to a video bitmap, as the new-bitmap flags say
    return image.bitmap;
  }
  std::string shown = printablePath(path);
  if (image.result == ImageLoadResult::TooLarge) {
    std::printf("Image %s is %d x %d pixels, more than the %d x %d %s; it is not loaded.\n",
                shown.c_str(), image.size.width, image.size.height, limits.maxSide, limits.maxSide,
                limitName);
    return nullptr;
  }
  // A missing file gets the one line; anything else first says what is wrong.
  if (image.result != ImageLoadResult::Missing)
    std::printf("Image %s: %s.\n", shown.c_str(), imageLoadReason(image).c_str());
  std::printf("%s : file not found.\n", shown.c_str());
  return nullptr;
}

}  // namespace

ALLEGRO_BITMAP* loadImageForDrawing(const char* path) {
  return loadImageWithin(path, textureLimits(), "this OpenGL takes as a texture");
}

ALLEGRO_BITMAP* loadIconImage(const char* path) {
  return loadImageWithin(path, ImageLimits{kMaxIconSide, int64_t{kMaxIconSide} * kMaxIconSide},
                         "a window icon may be");
}

int findTextureByName(const std::vector<std::unique_ptr<Texture>>& textures,
                      const std::string& fileName) {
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
