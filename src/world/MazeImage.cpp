#include "world/MazeImage.h"

#include <climits>
#include <cstdio>

#include "base/PrintablePath.h"
#include "world/MazeScan.h"

// Any shape, 4,194,304 x 1 included: only the number of cells is limited.
ImageLimits mazeImageLimits() { return ImageLimits{INT_MAX, kMaxMazeCells}; }

LoadedImage probeMazeImage(const char* path) { return probeImageFile(path, mazeImageLimits()); }

void reportMazeImageFailure(const char* path, const LoadedImage& image) {
  std::string shown = printablePath(path);
  if (image.result == ImageLoadResult::TooLarge) {
    std::printf(
        "Maze image %s is %d x %d pixels, more than the %lld cells a maze may have "
        "(2048 x 2048); the level is left empty.\n",
        shown.c_str(), image.size.width, image.size.height, static_cast<long long>(kMaxMazeCells));
    return;
  }
  std::printf("Maze image %s: %s.\n", shown.c_str(), imageLoadReason(image).c_str());
  std::printf("Could not load scene from image file: %s\n", shown.c_str());
}

ALLEGRO_BITMAP* loadMazeImage(const char* path, bool keepAlpha) {
  // Red, green and blue as stored: alpha is dropped as the pixels are
  // decoded (or kept beside them), never multiplied in, so a transparent
  // white floor stays white.
  LoadedImage image =
      loadImageFile(path, keepAlpha ? PixelLayout::Rgba : PixelLayout::Rgb, mazeImageLimits());
  if (image.bitmap == nullptr) reportMazeImageFailure(path, image);
  return image.bitmap;
}

void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height) {
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), MazeCell{});
  // Every cell is read as opaque, whatever alpha the bitmap holds: only red,
  // green and blue say what a cell is.
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(image, ALLEGRO_PIXEL_FORMAT_BGR_888, ALLEGRO_LOCK_READONLY);
  if (region == nullptr) {
    // Allegro could not hand the pixels over in that format; read them one by one.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        MazeCell& c = cells[static_cast<size_t>(y) * width + x];
        al_unmap_rgb(al_get_pixel(image, x, y), &c.red, &c.green, &c.blue);
        c.alpha = 255;
      }
    return;
  }
  // BGR 888 is three bytes a pixel, red first in memory, with no alpha.
  const uint8_t* base = static_cast<const uint8_t*>(region->data);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * region->pitch;
    MazeCell* out = &cells[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      out[x].red = row[3 * x];
      out[x].green = row[3 * x + 1];
      out[x].blue = row[3 * x + 2];
      out[x].alpha = 255;
    }
  }
  al_unlock_bitmap(image);
}
