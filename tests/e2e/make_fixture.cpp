// Writes the image files the end-to-end runs put in place of the shipped
// ones (ImageMagick cannot: it refuses sides over 16,384 pixels and will not
// write a file cut short).
//
//   make_fixture maze-alpha FILE KIND   a 5 x 5 maze, a ring of floor inside
//                                       a wall border, KIND:
//       clear-floors   RGBA, no start, the white floors fully transparent
//       palette-clear  the same as a palette PNG whose white entry is transparent
//       alpha-254      RGBA, a red start, every pixel alpha 254
//   make_fixture line FILE W H          a W x H maze, all wall but a red start
//                                       at the first cell and a floor after it
//   make_fixture truncated-png FILE W H a 68-byte PNG claiming W x H, cut short
//   make_fixture jpeg-claiming FILE W H a small JPEG claiming W x H, with a
//                                       stray byte before its frame header
//   make_fixture jpeg-scans FILE W H N  a progressive JPEG of W x H grey whose
//                                       last scan is repeated to N scans
//   make_fixture jpeg-marker FILE W H   a JPEG whose compressed data is broken
//                                       off by a marker in its middle
//   make_fixture maze-rows FILE ROW...  a maze from rows of letters, a plain
//                                       8-bit RGB PNG as libpng writes it by
//                                       default: # wall, . floor, R start,
//                                       B blue, Y goal, g green (0, 255, 0),
//                                       r near-red (254, 0, 0)
//   make_fixture seeds DIR              the image decoder's fuzz seeds (all of
//                                       the above, small, and one image of
//                                       every colour type)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ImageFixtures.h"

namespace {

const Rgba kWall{0, 0, 0, 255}, kFloor{255, 255, 255, 255}, kStart{255, 0, 0, 255};

Rgba mazeCell(int x, int y, bool withStart) {
  static const char* rows[5] = {"#####", "#R..#", "#.#.#", "#...#", "#####"};
  switch (rows[y][x]) {
    case '#': return kWall;
    case 'R': return withStart ? kStart : kFloor;
    default: return kFloor;
  }
}

Rgba noise(int x, int y) {
  return Rgba{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91),
              static_cast<uint8_t>(x * 201 + y * 3), static_cast<uint8_t>(x * 13 + y * 7 + 1)};
}

Rgba alphaMaze(int x, int y, bool withStart, uint8_t floorAlpha, uint8_t otherAlpha) {
  Rgba c = mazeCell(x, y, withStart);
  c[3] = c == kFloor ? floorAlpha : otherAlpha;
  return c;
}

int writeSeeds(const std::string& dir) {
  struct Seed {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"rgba.png", encodePng(8, 6, PngColour::Rgba8, noise)},
      {"interlaced.png", encodePng(9, 9, PngColour::Rgba8, noise, true)},
      {"rgb.png", encodePng(8, 6, PngColour::Rgb8, noise)},
      {"grey.png", encodePng(8, 6, PngColour::Gray8, noise)},
      {"grey_alpha.png", encodePng(8, 6, PngColour::GrayAlpha8, noise)},
      {"sixteen_bits.png", encodePng(8, 6, PngColour::Rgba16, noise)},
      {"palette.png", encodePng(8, 6, PngColour::Palette8, noise)},
      {"colour.jpg", encodeJpeg(16, 8, noise)},
      {"grey.jpg", encodeJpeg(16, 8, noise, true)},
      {"progressive.jpg", encodeJpeg(16, 8, noise, false, true)},
      {"cut_short_2048x2048.png", truncatedPng(2048, 2048)},
      {"cut_short_16384x16384.png", truncatedPng(16384, 16384)},
      {"cut_short_4194305x1.png", truncatedPng(2048 * 2048 + 1, 1)},
      {"stray_byte_20000x20000.jpg", jpegClaimingSize(20000, 20000)},
      {"stray_byte_16x16.jpg", jpegClaimingSize(16, 16)},
      {"scans_120.jpg", jpegWithScans(16, 16, 120)},
      {"marker_in_data.jpg", jpegWithMarkerInData(16, 16)},
      {"maze_clear_floors.png",
       encodePng(5, 5, PngColour::Rgba8, [](int x, int y) { return alphaMaze(x, y, false, 0, 255); })},
      {"maze_palette_clear.png",
       encodePng(5, 5, PngColour::Palette8, [](int x, int y) { return alphaMaze(x, y, false, 0, 255); })},
      {"maze_alpha_254.png",
       encodePng(5, 5, PngColour::Rgba8, [](int x, int y) { return alphaMaze(x, y, true, 254, 254); })},
      {"line_65536x1.png", encodePng(65536, 1, PngColour::Rgb8, [](int x, int) {
         return x == 0 ? kStart : x == 1 ? kFloor : kWall;
       })},
  };
  for (const Seed& seed : seeds)
    if (seed.bytes.empty() || !writeBytes(dir + "/" + seed.name, seed.bytes)) {
      std::fprintf(stderr, "make_fixture: could not write %s/%s\n", dir.c_str(), seed.name);
      return 1;
    }
  return 0;
}

// Rows of letters as a maze, or an empty string for a letter it does not know.
std::string mazeFromRows(char** rows, int count) {
  const int width = static_cast<int>(std::strlen(rows[0]));
  for (int y = 0; y < count; ++y)
    if (static_cast<int>(std::strlen(rows[y])) != width) return "";
  for (int y = 0; y < count; ++y)
    for (const char* c = rows[y]; *c != '\0'; ++c)
      if (std::strchr("#.RBYgr", *c) == nullptr) return "";
  return encodePng(width, count, PngColour::Rgb8, [&](int x, int y) -> Rgba {
    switch (rows[y][x]) {
      case '#': return kWall;
      case '.': return kFloor;
      case 'R': return kStart;
      case 'B': return {0, 0, 255, 255};
      case 'Y': return {255, 255, 0, 255};
      case 'g': return {0, 255, 0, 255};
      default: return {254, 0, 0, 255};
    }
  });
}

int usage() {
  std::fprintf(stderr,
               "usage: make_fixture maze-alpha FILE clear-floors|alpha-254|palette-clear\n"
               "       make_fixture line|truncated-png|jpeg-claiming|jpeg-marker FILE W H\n"
               "       make_fixture jpeg-scans FILE W H N\n"
               "       make_fixture maze-rows FILE ROW...\n"
               "       make_fixture seeds DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "seeds") return writeSeeds(argv[2]);
  if (argc < 4) return usage();
  std::string what = argv[1], file = argv[2], bytes;
  if (what == "maze-rows") {
    bytes = mazeFromRows(argv + 3, argc - 3);
    if (bytes.empty()) return usage();
  } else if (what == "maze-alpha") {
    std::string kind = argv[3];
    if (kind == "clear-floors") {
      bytes = encodePng(5, 5, PngColour::Rgba8, [](int x, int y) {
        Rgba c = mazeCell(x, y, false);
        if (c == kFloor) c[3] = 0;
        return c;
      });
    } else if (kind == "palette-clear") {
      bytes = encodePng(5, 5, PngColour::Palette8, [](int x, int y) {
        Rgba c = mazeCell(x, y, false);
        if (c == kFloor) c[3] = 0;
        return c;
      });
    } else if (kind == "alpha-254") {
      bytes = encodePng(5, 5, PngColour::Rgba8, [](int x, int y) {
        Rgba c = mazeCell(x, y, true);
        c[3] = 254;
        return c;
      });
    } else {
      return usage();
    }
  } else if (what == "jpeg-scans") {
    if (argc != 6) return usage();
    int w = std::atoi(argv[3]), h = std::atoi(argv[4]), n = std::atoi(argv[5]);
    if (w <= 0 || h <= 0 || n <= 0) return usage();
    bytes = jpegWithScans(w, h, n);
  } else {
    if (argc != 5) return usage();
    int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    if (w <= 0 || h <= 0) return usage();
    if (what == "line") {
      bytes = encodePng(w, h, PngColour::Rgb8, [](int x, int y) {
        int i = x + y;  // along the line, whichever way it runs
        return i == 0 ? kStart : i == 1 ? kFloor : kWall;
      });
    } else if (what == "truncated-png") {
      bytes = truncatedPng(w, h);
    } else if (what == "jpeg-claiming") {
      bytes = jpegClaimingSize(w, h);
    } else if (what == "jpeg-marker") {
      bytes = jpegWithMarkerInData(w, h);
    } else {
      return usage();
    }
  }
  if (bytes.empty() || !writeBytes(file, bytes)) {
    std::fprintf(stderr, "make_fixture: could not write %s\n", file.c_str());
    return 1;
  }
  return 0;
}
