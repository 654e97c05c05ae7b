#include "world/MazeImage.h"

#include <cstdio>

#include "world/ImageHeader.h"
#include "world/MazeScan.h"

namespace {

void reportTooLarge(const char* path, int width, int height) {
  std::printf(
      "Maze image %s is %d x %d pixels, more than the %lld cells a maze may have "
      "(2048 x 2048); the level is left empty.\n",
      path, width, height, static_cast<long long>(kMaxMazeCells));
}

}  // namespace

ALLEGRO_BITMAP* loadMazeImage(const char* path) {
  int width = 0, height = 0;
  if (peekImageSize(path, width, height) && !mazeSizeAllowed(width, height)) {
    reportTooLarge(path, width, height);
    return nullptr;
  }
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* image = al_load_bitmap(path);
  al_set_new_bitmap_flags(flags);
  if (image == nullptr) {
    std::printf("Could not load scene from image file: %s\n", path);
    return nullptr;
  }
  width = al_get_bitmap_width(image);
  height = al_get_bitmap_height(image);
  if (!mazeSizeAllowed(width, height)) {  // a format whose header was not read
    reportTooLarge(path, width, height);
    al_destroy_bitmap(image);
    return nullptr;
  }
  return image;
}

void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height) {
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), MazeCell{});
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(image, ALLEGRO_PIXEL_FORMAT_BGR_888, ALLEGRO_LOCK_READONLY);
  if (region == nullptr) {
    // Allegro could not hand the pixels over in that format; read them one by one.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        MazeCell& c = cells[static_cast<size_t>(y) * width + x];
        al_unmap_rgba(al_get_pixel(image, x, y), &c.red, &c.green, &c.blue, &c.alpha);
      }
    return;
  }
  // BGR 888 is three bytes a pixel, red first in memory, with no alpha: every
  // pixel reads as opaque.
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
