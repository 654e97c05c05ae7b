#include "gfx/ImageEncode.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

// libpng reports a fatal error by longjmp back into the function that
// called setjmp: nothing with a destructor lives in that function's frame,
// and everything the jump leaves behind is owned by the writer, which the
// caller's frame frees.

namespace {

struct PngWriter {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<uint8_t>* out = nullptr;
  char error[160] = "";
  ~PngWriter() {
    if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
  }
};

void pngError(png_structp png, png_const_charp message) {
  PngWriter* writer = static_cast<PngWriter*>(png_get_error_ptr(png));
  std::snprintf(writer->error, sizeof writer->error, "%s", message != nullptr ? message : "");
  png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

void pngAppend(png_structp png, png_bytep data, size_t length) {
  PngWriter* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  writer->out->insert(writer->out->end(), data, data + length);
}
void pngFlush(png_structp) {}

bool writePng(PngWriter& w, const uint8_t* rgb, int width, int height) {
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &w, pngError, pngWarning);
  if (w.png == nullptr) return false;
  w.info = png_create_info_struct(w.png);
  if (w.info == nullptr) return false;
  if (setjmp(png_jmpbuf(w.png))) return false;
  // libpng refuses a side over 1,000,000 pixels unless told otherwise; the
  // format itself allows 2^31 - 1.
  png_set_user_limits(w.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_write_fn(w.png, &w, pngAppend, pngFlush);
  png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(w.png, w.info);
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  for (int y = 0; y < height; ++y)
    png_write_row(w.png, const_cast<png_bytep>(rgb + static_cast<size_t>(y) * rowBytes));
  png_write_end(w.png, nullptr);
  return true;
}

}  // namespace

bool encodePngRgb(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& out,
                  std::string& why) {
  out.clear();
  if (width <= 0 || height <= 0) {
    why = "an image needs at least one pixel";
    return false;
  }
  PngWriter writer;
  writer.out = &out;
  if (writePng(writer, rgb, width, height)) return true;
  out.clear();
  why = writer.error[0] != '\0' ? writer.error : "libpng could not start";
  return false;
}
