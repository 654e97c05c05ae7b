#include "gfx/ImageEncode.h"

#include <png.h>

#include <csetjmp>

#include "base/AtomicFile.h"

// libpng reports a fatal error by longjmp back into writeRows: nothing with
// a destructor lives in its frame (the writer and libpng's structures belong
// to the caller's), and what it reads after a jump was set before setjmp.

namespace {

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  AtomicFileWriter* file = nullptr;
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

void pngWrite(png_structp png, png_bytep data, size_t length) {
  PngWriter* w = static_cast<PngWriter*>(png_get_io_ptr(png));
  if (!w->file->write({reinterpret_cast<const char*>(data), length})) png_error(png, "write failed");
}
void pngFlush(png_structp) {}  // the writer flushes to disk once, when it commits

bool writeRows(const RgbRows& rows, PngWriter& w) {
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (w.png == nullptr) return false;
  w.info = png_create_info_struct(w.png);
  if (w.info == nullptr) return false;
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_set_user_limits(w.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_write_fn(w.png, &w, pngWrite, pngFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(rows.width),
               static_cast<png_uint_32>(rows.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  // Four bytes a pixel in, three out: libpng drops the fourth.
  if (rows.bytesPerPixel == 4) png_set_filler(w.png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < rows.height; ++y)
    png_write_row(w.png, rows.pixels + static_cast<ptrdiff_t>(y) * rows.pitch);
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

std::string writePngFile(const std::string& path, const RgbRows& rows) {
  if (rows.pixels == nullptr || rows.width <= 0 || rows.height <= 0 ||
      (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4) ||
      rows.pitch < static_cast<ptrdiff_t>(rows.width) * rows.bytesPerPixel)
    return "there is no image to write";
  AtomicFileWriter file(path);
  if (file.fd() < 0) return file.failure();
  bool written;
  {
    PngWriter w;
    w.file = &file;
    written = writeRows(rows, w);
  }
  if (!written) {
    // The writer's own reason (a full disk) when a write failed; the
    // temporary goes with the writer.
    return file.failure().empty() ? "the PNG could not be made" : file.failure();
  }
  return file.commit();
}
