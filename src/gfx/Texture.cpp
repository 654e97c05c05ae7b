#include "gfx/Texture.h"

#include "gfx/GpuObjects.h"

#include <cstdio>
#include <cstring>

#include "base/PrintablePath.h"
#include "gfx/AssetPreload.h"
#include "gfx/ImageFile.h"

ImageLimits textureLimits() {
  GLint side = 0;
  if (al_get_current_display() != nullptr) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  if (side <= 0) side = 1024;  // the least any OpenGL 3 offers
  return ImageLimits{side, static_cast<int64_t>(side) * side};
}

namespace {

// An image decoded ahead, as loadImageFile would have given it: refused if
// over these limits (it was decoded within looser ones), else made a memory
// bitmap of the same format.
LoadedImage bitmapOf(const PreloadedImage& ahead, const ImageLimits& limits) {
  LoadedImage image = ahead.load;
  image.bitmap = nullptr;
  if (image.result != ImageLoadResult::Loaded) return image;
  const int width = image.size.width, height = image.size.height;
  if (!limits.allows(width, height)) {
    image.result = ImageLoadResult::TooLarge;
    return image;
  }
  int flags = al_get_new_bitmap_flags();
  int format = al_get_new_bitmap_format();
  al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
  al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
  al_set_new_bitmap_format(format);
  al_set_new_bitmap_flags(flags);
  ALLEGRO_LOCKED_REGION* region =
      bitmap ? al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY)
             : nullptr;
  if (region == nullptr) {
    if (bitmap != nullptr) al_destroy_bitmap(bitmap);
    image.result = ImageLoadResult::NoMemory;
    return image;
  }
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch,
                ahead.pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  al_unlock_bitmap(bitmap);
  image.bitmap = bitmap;
  return image;
}

// limitName says what the limits are, for the line that refuses an image.
ALLEGRO_BITMAP* loadImageWithin(const char* path, const ImageLimits& limits,
                                const char* limitName) {
  // Decoded while the window opened, if start-up asked for it.
  AssetPreload* preload = activeAssetPreload();
  const PreloadedImage* ahead = preload != nullptr ? preload->image(path) : nullptr;
  // Over the preload's limits: read again against this caller's.
  if (ahead != nullptr && ahead->load.result == ImageLoadResult::TooLarge) ahead = nullptr;
  LoadedImage image = ahead != nullptr ? bitmapOf(*ahead, limits)
                                       : loadImageFile(path, PixelLayout::RgbaPremultiplied, limits);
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
  applyTextureSampling(name, TextureSampling{!clamp, true, false});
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
