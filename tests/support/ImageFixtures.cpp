/*
 * Builds PNG and JPEG files in memory as byte strings, and writes such strings to disk.
 * Well-formed images come from a pixel callback run through libpng or libjpeg. The malformed or
 * unusual ones are either put together chunk by chunk or made by encoding a normal JPEG and then
 * editing its bytes. Those edits rely on a walk over the JPEG's marker segments to find its scans
 * and its end.
 */
#include "ImageFixtures.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

// The io pointer is the std::string that encodePng hands to png_set_write_fn, so the encoded file
// grows there piece by piece.
void appendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
// Nothing is buffered, so there is nothing to flush. Passing null instead would select libpng's
// default flush, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

// Most significant byte first, as PNG stores its integers: 13 becomes 00 00 00 0D.
void put32(std::string& out, uint32_t v) {
  out += static_cast<char>(v >> 24);
  out += static_cast<char>(v >> 16);
  out += static_cast<char>(v >> 8);
  out += static_cast<char>(v);
}

// One chunk: length, type, data, CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data, uint32_t claimedLength,
              bool withCrc) {
  // The claimed length is written as given and not checked against the data, which lets a caller
  // make a chunk that promises more than it holds.
  put32(out, claimedLength);
  std::string body = std::string(type, 4) + data;
  out += body;
  if (withCrc)
    put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                           static_cast<uInt>(body.size()))));
}

}  // namespace

std::string encodePng(int width, int height, PngColour colour, const PixelFn& pixel,
                      bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, and the caller then gets an empty string instead
  // of an image.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "";
  }
  // libpng refuses sides over 1,000,000 by default; this raises the limit to the largest the
  // format allows.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_write_fn(png, &out, appendToString, flushNothing);

  int type = PNG_COLOR_TYPE_RGB_ALPHA, depth = 8, channels = 4;
  switch (colour) {
    case PngColour::Rgba8: break;
    case PngColour::Rgb8: type = PNG_COLOR_TYPE_RGB; channels = 3; break;
    case PngColour::Gray8: type = PNG_COLOR_TYPE_GRAY; channels = 1; break;
    case PngColour::GrayAlpha8: type = PNG_COLOR_TYPE_GRAY_ALPHA; channels = 2; break;
    case PngColour::Rgba16: depth = 16; break;
    case PngColour::Palette8: type = PNG_COLOR_TYPE_PALETTE; channels = 1; break;
  }
  // The palette: every distinct colour in reading order.
  std::map<uint32_t, int> index;
  std::vector<png_color> palette;
  std::vector<png_byte> alpha;
  // This pass must come before png_write_info, which writes the palette and its alpha ahead of any
  // row. Alpha is part of the key, so one RGB value with two alphas takes two entries.
  if (colour == PngColour::Palette8) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        Rgba c = pixel(x, y);
        uint32_t key = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
        // After 256 entries further new colours are dropped; fillRow then finds no key for them
        // and writes index 0.
        if (index.count(key) || palette.size() == 256) continue;
        index[key] = static_cast<int>(palette.size());
        palette.push_back(png_color{c[0], c[1], c[2]});
        alpha.push_back(c[3]);
      }
  }
  png_set_IHDR(png, info, width, height, depth, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (colour == PngColour::Palette8) {
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  png_write_info(png, info);

  // For example, 10 pixels of Rgba16 take 10 * 4 * 2 = 80 bytes.
  size_t rowBytes = static_cast<size_t>(width) * channels * (depth / 8);
  auto fillRow = [&](int y, png_byte* p) {
    for (int x = 0; x < width; ++x) {
      Rgba c = pixel(x, y);
      switch (colour) {
        case PngColour::Rgba8: for (int i = 0; i < 4; ++i) *p++ = c[i]; break;
        case PngColour::Rgb8: for (int i = 0; i < 3; ++i) *p++ = c[i]; break;
        case PngColour::Gray8: *p++ = c[0]; break;
        case PngColour::GrayAlpha8: *p++ = c[0]; *p++ = c[3]; break;
        // Each byte is written twice, so 0x80 becomes 0x8080: that scales 0..255 exactly onto
        // 0..65535, and byte order makes no difference.
        case PngColour::Rgba16: for (int i = 0; i < 4; ++i) { *p++ = c[i]; *p++ = c[i]; } break;
        case PngColour::Palette8: {
          uint32_t key = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
          *p++ = static_cast<png_byte>(index.count(key) ? index[key] : 0);
          break;
        }
      }
    }
  };
  if (interlaced) {  // the passes need the whole image at once
    // The pointers stay valid because no row is resized after it is allocated.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes));
    std::vector<png_bytep> pointers(height);
    for (int y = 0; y < height; ++y) {
      fillRow(y, rows[y].data());
      pointers[y] = rows[y].data();
    }
    png_write_image(png, pointers.data());
  } else {  // row by row, so a tall image takes no more than one row
    std::vector<png_byte> row(rowBytes);
    for (int y = 0; y < height; ++y) {
      fillRow(y, row.data());
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Alpha is ignored, and a gray image takes the first channel of each pixel. The standard error
// handler ends the process on a fatal libjpeg error, so no failure is returned.
std::string encodeJpeg(int width, int height, const PixelFn& pixel, bool gray, bool progressive) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer and may replace it as it grows; it belongs to the caller, hence
  // the free at the end.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = gray ? 1 : 3;
  info.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; quality and progression
  // then change the defaults.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(width) * info.input_components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Rgba c = pixel(x, y);
      for (int i = 0; i < info.input_components; ++i) row[x * info.input_components + i] = c[i];
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // The pointer and size are final only after jpeg_finish_compress, and the bytes are copied
  // before the buffer is freed.
  std::string out(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

// The header is complete with a correct CRC, so a reader learns the claimed size before the image
// data runs out. No IEND chunk follows.
std::string truncatedPng(int width, int height) {
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, not interlaced
  putChunk(out, "IHDR", header, 13, true);
  // The start of a true zlib stream of blank rows; the chunk claims more.
  std::vector<Bytef> blank(64 * 1024, 0), packed(compressBound(64 * 1024));
  // Goes in as the room available and comes back as the length compress wrote.
  uLongf packedSize = packed.size();
  compress(packed.data(), &packedSize, blank.data(), blank.size());
  std::string data(reinterpret_cast<const char*>(packed.data()), 27);
  putChunk(out, "IDAT", data, 4096, false);
  return out;
}

// The picture inside is 16 x 16; only the size in the frame header changes. Each side is stored in
// 16 bits, so higher bits are lost.
std::string jpegClaimingSize(int width, int height) {
  std::string jpeg = encodeJpeg(16, 16, [](int x, int y) {
    return Rgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 128, 255};
  });
  size_t sof = jpeg.find("\xff\xc0", 2);
  if (sof == std::string::npos) return "";
  // After the marker come two bytes of length and one of precision, so height is at +5 and width
  // at +7. A height of 60000 is 0xEA60, stored as EA 60. The stray byte goes in last, since it
  // would shift these offsets.
  jpeg[sof + 5] = static_cast<char>(height >> 8);
  jpeg[sof + 6] = static_cast<char>(height);
  jpeg[sof + 7] = static_cast<char>(width >> 8);
  jpeg[sof + 8] = static_cast<char>(width);
  jpeg.insert(sof, 1, '\x00');  // the stray byte
  return jpeg;
}

namespace {

// Where each marker segment of a JPEG begins, up to its end-of-image
// marker; a scan's segment runs on over its compressed data, to the next
// marker that is neither a stuffed 0xFF nor a restart marker.
std::vector<size_t> jpegSegments(const std::string& jpeg, size_t& end) {
  // Where char is signed, a 0xFF byte would compare as -1 without this cast.
  auto at = [&](size_t i) { return static_cast<uint8_t>(jpeg[i]); };
  std::vector<size_t> starts;
  size_t pos = 2;  // after start-of-image
  while (pos + 4 <= jpeg.size() && at(pos) == 0xFF && at(pos + 1) != 0xD9) {
    starts.push_back(pos);
    // The length counts its own two bytes but not the marker's: a length of 67 puts the next
    // segment at pos + 69.
    size_t next = pos + 2 + (size_t(at(pos + 2)) << 8 | at(pos + 3));
    if (at(pos + 1) == 0xDA)
      while (next + 1 < jpeg.size() &&
             !(at(next) == 0xFF && at(next + 1) != 0x00 && (at(next + 1) < 0xD0 || at(next + 1) > 0xD7)))
        ++next;
    pos = next;
  }
  // Normally the end-of-image marker, but also wherever the walk met something that is not a
  // marker or had under four bytes left.
  end = pos;
  return starts;
}

}  // namespace

// Repeats the last scan until there are the asked number: with 10 encoded and 100 asked, 90 copies
// are added. Asking for fewer removes none.
std::string jpegWithScans(int width, int height, int scans) {
  std::string jpeg = encodeJpeg(width, height, [](int, int) { return Rgba{128, 128, 128, 255}; },
                                false, true);
  size_t end = 0;
  std::vector<size_t> segments = jpegSegments(jpeg, end);
  size_t last = 0;
  int count = 0;
  for (size_t s : segments)
    if (static_cast<uint8_t>(jpeg[s + 1]) == 0xDA) last = s, ++count;
  if (count == 0) return "";
  std::string scan = jpeg.substr(last, end - last);
  std::string out = jpeg.substr(0, end);
  // Without the max, a negative difference would turn into a huge size_t. The 2 is room for the
  // end-of-image marker.
  out.reserve(out.size() + scan.size() * static_cast<size_t>(std::max(0, scans - count)) + 2);
  for (int i = count; i < scans; ++i) out += scan;
  return out + jpeg.substr(end);
}

int jpegScanCount(const std::string& jpeg) {
  size_t end = 0;
  int count = 0;
  for (size_t s : jpegSegments(jpeg, end))
    if (static_cast<uint8_t>(jpeg[s + 1]) == 0xDA) ++count;
  return count;
}

// The strongly varying pixels give the scan plenty of compressed data, so its midpoint falls well
// past the scan's header.
std::string jpegWithMarkerInData(int width, int height) {
  std::string jpeg = encodeJpeg(width, height, [](int x, int y) {
    return Rgba{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91),
                static_cast<uint8_t>(x * 201 + y * 3), 255};
  });
  size_t end = 0;
  std::vector<size_t> segments = jpegSegments(jpeg, end);
  size_t scan = 0;
  for (size_t s : segments)
    if (static_cast<uint8_t>(jpeg[s + 1]) == 0xDA) scan = s;
  // The end is measured before the marker is planted, because jpegSegments would stop at the new
  // one. A scan from 600 to 1000 gets it at 800.
  size_t middle = scan + (end - scan) / 2;
  jpeg[middle] = '\xFF';
  jpeg[middle + 1] = '\xD9';
  return jpeg;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; its result counts because
  // buffered bytes may fail to reach the disk only then.
  return std::fclose(f) == 0 && ok;
}
