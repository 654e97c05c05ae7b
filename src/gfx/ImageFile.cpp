/*
 * Turns a path into pixels or a reason for having none. A load opens the file, lets the decoder
 * write into a sink, and translates its status into an ImageLoadResult kept beside the size or
 * open error learnt on the way. One sink wraps a locked Allegro memory bitmap; the other entry
 * point that decodes pixels passes the caller's sink down the same path. The header check opens
 * the file itself and asks for no sink.
 */
#include "gfx/ImageFile.h"

namespace {

// Pixels straight into a locked memory bitmap of the wanted format.
class BitmapSink : public PixelSink {
 public:
  // The same format creates the bitmap and locks it, so the locked bytes have the layout the
  // decoder writes.
  explicit BitmapSink(int format) : format(format) {}
  // Frees a bitmap that take() never handed over, as after a failed decode. After a failed lock it
  // exists but is not locked, hence the test.
  ~BitmapSink() override {
    if (bitmap == nullptr) return;
    if (al_is_bitmap_locked(bitmap)) al_unlock_bitmap(bitmap);
    al_destroy_bitmap(bitmap);
  }

  uint8_t* allocate(int width, int height, ptrdiff_t& pitch) override {
    int flags = al_get_new_bitmap_flags();
    int oldFormat = al_get_new_bitmap_format();
    // The memory flag replaces the video flag and the other flags stay. These settings also govern
    // bitmaps made elsewhere, so both are put back before the null test, which restores them after
    // a failed creation too.
    al_set_new_bitmap_flags((flags & ~ALLEGRO_VIDEO_BITMAP) | ALLEGRO_MEMORY_BITMAP);
    al_set_new_bitmap_format(format);
    bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_format(oldFormat);
    al_set_new_bitmap_flags(flags);
    if (bitmap == nullptr) return nullptr;
    ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(bitmap, format, ALLEGRO_LOCK_WRITEONLY);
    if (region == nullptr) return nullptr;
    // Allegro may give a negative pitch, with the top row last in memory; the decoder steps by a
    // signed offset, so both directions work.
    pitch = region->pitch;
    return static_cast<uint8_t*>(region->data);
  }

  // The finished bitmap, unlocked; the sink lets go of it.
  ALLEGRO_BITMAP* take() {
    ALLEGRO_BITMAP* done = bitmap;
    // Clearing the member passes ownership on: the destructor then finds nothing to destroy.
    bitmap = nullptr;
    if (done != nullptr && al_is_bitmap_locked(done)) al_unlock_bitmap(done);
    return done;
  }

 private:
  int format;
  ALLEGRO_BITMAP* bitmap = nullptr;
};

ImageLoadResult resultOf(DecodeStatus status) {
  switch (status) {
    case DecodeStatus::Ok: return ImageLoadResult::Loaded;
    case DecodeStatus::NotAnImage: return ImageLoadResult::NotAnImage;
    case DecodeStatus::TooLarge: return ImageLoadResult::TooLarge;
    case DecodeStatus::Truncated: return ImageLoadResult::Truncated;
    case DecodeStatus::Broken: return ImageLoadResult::Broken;
    case DecodeStatus::TooManyScans: return ImageLoadResult::TooManyScans;
    case DecodeStatus::NoMemory: return ImageLoadResult::NoMemory;
  }
  return ImageLoadResult::Broken;
}

ImageLoadResult resultOf(const FileOpenError& open) {
  switch (open.kind) {
    case FileOpenError::Kind::Missing: return ImageLoadResult::Missing;
    case FileOpenError::Kind::NotRegular: return ImageLoadResult::NotRegular;
    // Reached only after the open failed, so even None must come out as a failure.
    case FileOpenError::Kind::None:
    case FileOpenError::Kind::Unreadable: break;
  }
  return ImageLoadResult::Unreadable;
}

// Opens and decodes into `sink`; the result and what was learnt on the way.
LoadedImage decodeFile(const char* path, PixelLayout layout, const ImageLimits& limits,
                       PixelSink& sink) {
  LoadedImage out;
  std::FILE* file = openRegularFile(path, "rb", &out.open);
  if (file == nullptr) {
    out.result = resultOf(out.open);
    return out;
  }
  out.result = resultOf(decodeImage(file, layout, limits, sink, out.size));
  // The decoders' error jumps land inside decodeImage, so a damaged file is closed here as well.
  std::fclose(file);
  return out;
}

}  // namespace

std::string imageLoadReason(const LoadedImage& image) {
  switch (image.result) {
    case ImageLoadResult::Loaded: return "";
    case ImageLoadResult::Missing:
    case ImageLoadResult::NotRegular:
    case ImageLoadResult::Unreadable: return image.open.describe();
    case ImageLoadResult::NotAnImage: return "not a PNG or JPEG image";
    case ImageLoadResult::TooLarge:
      return "it is " + std::to_string(image.size.width) + " x " +
             std::to_string(image.size.height) + " pixels, too large";
    case ImageLoadResult::Truncated: return "the file is cut short: it ends before the image does";
    case ImageLoadResult::Broken: return "its image data is damaged";
    case ImageLoadResult::TooManyScans:
      return "a JPEG of more than " + std::to_string(kMaxJpegScans) +
             " scans (an ordinary progressive JPEG has about 10)";
    case ImageLoadResult::NoMemory: return "there is not enough memory for its pixels";
  }
  return "";
}

LoadedImage loadImageFile(const char* path, PixelLayout layout, const ImageLimits& limits) {
  // Allegro names BGR_888 from the high bits down, so on a little-endian machine the bytes lie
  // red, green, blue in memory. The _LE format fixes its byte order by definition.
  BitmapSink sink(layout == PixelLayout::Rgb ? ALLEGRO_PIXEL_FORMAT_BGR_888
                                             : ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  LoadedImage out = decodeFile(path, layout, limits, sink);
  if (out.result == ImageLoadResult::Loaded) out.bitmap = sink.take();
  return out;  // the sink destroys a bitmap that was not taken
}

LoadedImage loadImagePixels(const char* path, PixelLayout layout, const ImageLimits& limits,
                            PixelSink& sink) {
  return decodeFile(path, layout, limits, sink);
}

LoadedImage readImageHeader(const char* path, const ImageLimits& limits) {
  LoadedImage out;
  std::FILE* file = openRegularFile(path, "rb", &out.open);
  if (file == nullptr) {
    out.result = resultOf(out.open);
    return out;
  }
  // A plain false carries no cause: a PNG cut off inside its header is NotAnImage here, where a
  // full load would call it Truncated.
  if (!readImageSize(file, out.size))
    out.result = ImageLoadResult::NotAnImage;
  else if (!limits.allows(out.size.width, out.size.height))
    out.result = ImageLoadResult::TooLarge;
  else
    out.result = ImageLoadResult::Loaded;
  std::fclose(file);
  return out;
}
