#include "gfx/ImageDecode.h"

#include <png.h>

#include <csetjmp>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <jerror.h>

// Both libraries report a fatal error by longjmp back into the function
// that called setjmp. The decoders below are written for that: nothing with
// a destructor lives in their frames, everything they read after a jump is
// either set before setjmp or volatile, and the jump never crosses a frame
// of ours.

bool ImageLimits::allows(int width, int height) const {
  return width > 0 && height > 0 && width <= maxSide && height <= maxSide &&
         static_cast<int64_t>(width) * static_cast<int64_t>(height) <= maxPixels;
}

namespace {

ImageFormat sniffFormat(std::FILE* file, long start) {
  uint8_t head[8];
  size_t n = std::fread(head, 1, sizeof head, file);
  if (std::fseek(file, start, SEEK_SET) != 0) return ImageFormat::Unknown;
  if (n == sizeof head && png_sig_cmp(head, 0, sizeof head) == 0) return ImageFormat::Png;
  // libjpeg demands start-of-image as the very first two bytes.
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xD8) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

// Premultiplies red, green and blue by alpha, rounding down, as Allegro's
// image loader does for the bitmaps it makes.
void premultiply(uint8_t* base, ptrdiff_t pitch, int width, int height) {
  for (int y = 0; y < height; ++y) {
    uint8_t* p = base + y * pitch;
    for (int x = 0; x < width; ++x, p += 4) {
      unsigned a = p[3];
      if (a == 255) continue;
      p[0] = static_cast<uint8_t>(p[0] * a / 255);
      p[1] = static_cast<uint8_t>(p[1] * a / 255);
      p[2] = static_cast<uint8_t>(p[2] * a / 255);
    }
  }
}

// ---- PNG -----------------------------------------------------------------

void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarning(png_structp, png_const_charp) {}

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::FILE* file = nullptr;
  bool cutShort = false;  // a read found the end of the file
  ~PngReader() {
    if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
  }
};

// libpng's reads, which note when the file ends before what libpng asked
// for: the one sign that tells a file cut short from a damaged one.
void pngRead(png_structp png, png_bytep data, size_t length) {
  PngReader* r = static_cast<PngReader*>(png_get_io_ptr(png));
  if (std::fread(data, 1, length, r->file) != length) {
    r->cutShort = std::feof(r->file) != 0;
    png_error(png, "read error");
  }
}

uint32_t bigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The size in the IHDR chunk, which a PNG must begin with, read before
// libpng sees the file: a size over the limits is refused even when the
// rest of the chunk (its checksum) is missing.
bool pngHeaderSize(std::FILE* file, long start, ImageSize& size) {
  uint8_t head[24];  // signature, chunk length, "IHDR", width, height
  size_t n = std::fread(head, 1, sizeof head, file);
  if (std::fseek(file, start, SEEK_SET) != 0 || n != sizeof head) return false;
  if (bigEndian32(head + 8) != 13 || head[12] != 'I' || head[13] != 'H' || head[14] != 'D' ||
      head[15] != 'R')
    return false;
  uint32_t width = bigEndian32(head + 16), height = bigEndian32(head + 20);
  if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX) return false;
  size.format = ImageFormat::Png;
  size.width = static_cast<int>(width);
  size.height = static_cast<int>(height);
  return true;
}

// sink null: read the header only.
DecodeStatus decodePng(std::FILE* file, long start, PixelLayout layout, const ImageLimits* limits,
                       PixelSink* sink, ImageSize& size, PngReader& r) {
  if (sink != nullptr && pngHeaderSize(file, start, size) &&
      !limits->allows(size.width, size.height))
    return DecodeStatus::TooLarge;
  size = ImageSize{};
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
  if (r.png == nullptr) return DecodeStatus::NoMemory;
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) return DecodeStatus::NoMemory;
  volatile DecodeStatus failure = DecodeStatus::NotAnImage;  // what a jump means by now
  // The signature is known to be a PNG's: a file that ends anywhere after
  // it, in the header too, is one cut short.
  if (setjmp(png_jmpbuf(r.png))) return r.cutShort ? DecodeStatus::Truncated : failure;

  // libpng refuses a side over 1,000,000 pixels by default; the caller's
  // limits decide instead (a maze may be 4,194,304 cells in one row).
  png_set_user_limits(r.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  r.file = file;
  png_set_read_fn(r.png, &r, pngRead);
  png_read_info(r.png, r.info);
  png_uint_32 width = png_get_image_width(r.png, r.info);
  png_uint_32 height = png_get_image_height(r.png, r.info);
  if (width == 0 || height == 0 || width > PNG_UINT_31_MAX || height > PNG_UINT_31_MAX)
    return DecodeStatus::NotAnImage;
  size.format = ImageFormat::Png;
  size.width = static_cast<int>(width);
  size.height = static_cast<int>(height);
  if (sink == nullptr) return DecodeStatus::Ok;
  if (!limits->allows(size.width, size.height)) return DecodeStatus::TooLarge;
  failure = DecodeStatus::Broken;

  // Whatever the file holds, 8-bit RGB or RGBA comes out.
  int colorType = png_get_color_type(r.png, r.info);
  int bitDepth = png_get_bit_depth(r.png, r.info);
  bool rgba = layout != PixelLayout::Rgb;
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(r.png);
  if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(r.png);
  if (rgba && png_get_valid(r.png, r.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(r.png);
  if (bitDepth == 16) png_set_strip_16(r.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(r.png);
  if (rgba)
    png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);  // only where there is no alpha yet
  else
    png_set_strip_alpha(r.png);  // alpha, from a channel or from tRNS, is never applied
  int passes = png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  size_t channels = rgba ? 4 : 3;
  if (png_get_bit_depth(r.png, r.info) != 8 || png_get_channels(r.png, r.info) != channels ||
      png_get_rowbytes(r.png, r.info) != channels * width)
    return DecodeStatus::Broken;

  ptrdiff_t pitch = 0;
  uint8_t* base = sink->allocate(size.width, size.height, pitch);
  if (base == nullptr) return DecodeStatus::NoMemory;
  // An interlaced image comes in passes over the same rows.
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < size.height; ++y) png_read_row(r.png, base + y * pitch, nullptr);
  png_read_end(r.png, nullptr);  // a file cut after its pixels is refused too
  if (layout == PixelLayout::RgbaPremultiplied) premultiply(base, pitch, size.width, size.height);
  return DecodeStatus::Ok;
}

// ---- JPEG ----------------------------------------------------------------

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  DecodeStatus refusal;  // what a jump means, when a warning or the scan count made it
};

void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegOutputMessage(j_common_ptr) {}

void refuseJpeg(j_common_ptr info, DecodeStatus why) {
  JpegError* error = reinterpret_cast<JpegError*>(info->err);
  error->refusal = why;
  std::longjmp(error->jump, 1);
}

// Level -1 is a warning, where libjpeg would carry on: after the end of the
// data by inventing grey, after corrupt data by inventing whatever decodes.
void jpegEmitMessage(j_common_ptr info, int level) {
  if (level != -1) return;  // trace messages
  switch (info->err->msg_code) {
    case JWRN_JPEG_EOF: refuseJpeg(info, DecodeStatus::Truncated); break;
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC: refuseJpeg(info, DecodeStatus::Broken); break;
    default: break;  // a stray byte, an unknown JFIF version: the image is whole
  }
}

// Called by libjpeg between steps of its input; the scan being read is known.
void jpegProgress(j_common_ptr info) {
  if (info->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
    refuseJpeg(info, DecodeStatus::TooManyScans);
}

struct JpegReader {
  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  bool created = false;
  ~JpegReader() {
    if (created) jpeg_destroy_decompress(&info);
  }
};

DecodeStatus decodeJpeg(std::FILE* file, PixelLayout layout, const ImageLimits* limits,
                        PixelSink* sink, ImageSize& size, JpegReader& r) {
  r.info.err = jpeg_std_error(&r.error.manager);
  r.error.manager.error_exit = jpegErrorExit;
  r.error.manager.output_message = jpegOutputMessage;
  r.error.manager.emit_message = jpegEmitMessage;
  r.error.refusal = DecodeStatus::Ok;
  volatile DecodeStatus failure = DecodeStatus::NotAnImage;
  if (setjmp(r.error.jump)) return r.error.refusal != DecodeStatus::Ok ? r.error.refusal : failure;
  jpeg_create_decompress(&r.info);
  r.created = true;
  r.progress.progress_monitor = jpegProgress;
  r.info.progress = &r.progress;
  jpeg_stdio_src(&r.info, file);
  // The size comes from libjpeg's own reading of the header, which skips
  // stray bytes before a marker as the decoding would: no file can show a
  // smaller size here than it decodes to.
  jpeg_read_header(&r.info, TRUE);
  if (r.info.image_width == 0 || r.info.image_height == 0) return DecodeStatus::NotAnImage;
  size.format = ImageFormat::Jpeg;
  size.width = static_cast<int>(r.info.image_width);
  size.height = static_cast<int>(r.info.image_height);
  if (sink == nullptr) return DecodeStatus::Ok;
  if (!limits->allows(size.width, size.height)) return DecodeStatus::TooLarge;
  failure = DecodeStatus::Broken;
  // Grey or colour; four-channel (CMYK) files are not read.
  if (r.info.num_components != 1 && r.info.num_components != 3) return DecodeStatus::Broken;

  bool rgba = layout != PixelLayout::Rgb;
  r.info.out_color_space = rgba ? JCS_EXT_RGBA : JCS_RGB;  // alpha 255: nothing to premultiply
  jpeg_start_decompress(&r.info);
  int channels = rgba ? 4 : 3;
  if (r.info.output_width != r.info.image_width || r.info.output_height != r.info.image_height ||
      r.info.output_components != channels)
    return DecodeStatus::Broken;

  ptrdiff_t pitch = 0;
  uint8_t* base = sink->allocate(size.width, size.height, pitch);
  if (base == nullptr) return DecodeStatus::NoMemory;
  while (r.info.output_scanline < r.info.output_height) {
    JSAMPROW row = base + static_cast<ptrdiff_t>(r.info.output_scanline) * pitch;
    if (jpeg_read_scanlines(&r.info, &row, 1) != 1) return DecodeStatus::Broken;
  }
  jpeg_finish_decompress(&r.info);
  return DecodeStatus::Ok;
}

DecodeStatus decode(std::FILE* file, PixelLayout layout, const ImageLimits* limits,
                    PixelSink* sink, ImageSize& size) {
  size = ImageSize{};
  if (file == nullptr) return DecodeStatus::NotAnImage;
  long start = std::ftell(file);
  if (start < 0) return DecodeStatus::NotAnImage;
  switch (sniffFormat(file, start)) {
    case ImageFormat::Png: {
      PngReader reader;
      return decodePng(file, start, layout, limits, sink, size, reader);
    }
    case ImageFormat::Jpeg: {
      JpegReader reader;
      return decodeJpeg(file, layout, limits, sink, size, reader);
    }
    default:
      return DecodeStatus::NotAnImage;
  }
}

}  // namespace

bool readImageSize(std::FILE* file, ImageSize& size) {
  DecodeStatus status = decode(file, PixelLayout::Rgb, nullptr, nullptr, size);
  if (status != DecodeStatus::Ok) size = ImageSize{};
  return status == DecodeStatus::Ok;
}

DecodeStatus decodeImage(std::FILE* file, PixelLayout layout, const ImageLimits& limits,
                         PixelSink& sink, ImageSize& size) {
  return decode(file, layout, &limits, &sink, size);
}
