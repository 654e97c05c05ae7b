#include "world/ImageHeader.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

struct File {
  std::FILE* f;
  explicit File(const char* path) : f(std::fopen(path, "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  bool read(uint8_t* buffer, size_t n) { return f && std::fread(buffer, 1, n, f) == n; }
  bool skip(long n) { return f && std::fseek(f, n, SEEK_CUR) == 0; }
};

uint32_t bigEndian(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

bool pngSize(File& file, const uint8_t* start, int& width, int& height) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(start, signature, 8) != 0) return false;
  uint8_t chunk[16];  // length, "IHDR", width, height
  if (!file.read(chunk, sizeof chunk) || std::memcmp(chunk + 4, "IHDR", 4) != 0) return false;
  uint32_t w = bigEndian(chunk + 8, 4), h = bigEndian(chunk + 12, 4);
  if (w > 0x7fffffff || h > 0x7fffffff) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool jpegSize(File& file, const uint8_t* start, int& width, int& height) {
  if (start[0] != 0xFF || start[1] != 0xD8) return false;
  if (std::fseek(file.f, 2, SEEK_SET) != 0) return false;  // just past start-of-image
  uint8_t marker[4];  // 0xFF, type, segment length (two bytes, counting themselves)
  for (int segments = 0; segments < 100000; ++segments) {
    if (!file.read(marker, 2)) return false;
    if (marker[0] != 0xFF) return false;
    if (marker[1] == 0xFF) {  // a fill byte: the type is yet to come
      std::fseek(file.f, -1, SEEK_CUR);
      continue;
    }
    if (!file.read(marker + 2, 2)) return false;
    uint8_t type = marker[1];
    uint32_t length = bigEndian(marker + 2, 2);
    if (length < 2) return false;
    bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
    if (frame) {
      uint8_t head[5];  // precision, height, width
      if (!file.read(head, sizeof head)) return false;
      height = static_cast<int>(bigEndian(head + 1, 2));
      width = static_cast<int>(bigEndian(head + 3, 2));
      return true;
    }
    if (!file.skip(static_cast<long>(length) - 2)) return false;
  }
  return false;
}

}  // namespace

bool peekImageSize(const char* path, int& width, int& height) {
  File file(path);
  uint8_t start[8];
  if (!file.read(start, sizeof start)) return false;
  if (start[0] == 0x89) return pngSize(file, start, width, height);
  if (start[0] == 0xFF) return jpegSize(file, start, width, height);
  return false;
}
