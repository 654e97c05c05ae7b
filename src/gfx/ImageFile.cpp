#include "gfx/ImageFile.h"

#include "base/SafeFile.h"

namespace {

// Pixels straight into a locked memory bitmap of the wanted format.
class BitmapSink : public PixelSink {
 public:
  explicit BitmapSink(int format) : format(format) {}
  ~BitmapSink() override {
    if (bitmap == nullptr) return;
    if (al_is_bitmap_locked(bitmap)) al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
  }

  uint8_t* allocate(int width, int height, ptrdiff_t& pitch) override {
    int flags = al_get_new_bitmap_flags();
    int oldFormat = al_get_new_bitmap_format();
    al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(format);
    bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_format(oldFormat);
    al_set_new_bitmap_flags(flags);
    if (bitmap == nullptr) return nullptr;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, format, ALLEGRO_LOCK_WRITEONLY);
    if (region == nullptr) return nullptr;
    pitch = region->pitch;
    return static_cast<uint8_t*>(region->data);
  }

  // The finished bitmap, unlocked; the sink lets go of it.
  ALLEGRO_BITMAP* take() {
    ALLEGRO_BITMAP* done = bitmap;
    bitmap = nullptr;
    if (done != nullptr && al_is_bitmap_locked(done)) al_unlock_bitmap(done);
    return done;
  }

 private:
  int format;
  ALLEGRO_BITMAP* bitmap = nullptr;
};

}  // namespace

ImageLoadResult loadImagePixels(const char* path, PixelLayout layout, const ImageLimits& limits,
                                PixelSink& sink, ImageSize& size) {
  std::FILE* file = openRegularFile(path, "rb");
  if (file == nullptr) return ImageLoadResult::CannotRead;
  DecodeStatus status = decodeImage(file, layout, limits, sink, size);
  std::fclose(file);
  switch (status) {
    case DecodeStatus::Ok: return ImageLoadResult::Loaded;
    case DecodeStatus::NotAnImage: return ImageLoadResult::NotAnImage;
    case DecodeStatus::TooLarge: return ImageLoadResult::TooLarge;
    case DecodeStatus::Broken:
    case DecodeStatus::NoMemory: return ImageLoadResult::Broken;
  }
  return ImageLoadResult::Broken;
}

LoadedImage loadImageFile(const char* path, PixelLayout layout, const ImageLimits& limits) {
  LoadedImage out;
  BitmapSink sink(layout == PixelLayout::Rgb ? ALLEGRO_PIXEL_FORMAT_BGR_888
                                             : ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  out.result = loadImagePixels(path, layout, limits, sink, out.size);
  if (out.result == ImageLoadResult::Loaded) out.bitmap = sink.take();
  return out;  // the sink destroys a bitmap that was not taken
}
