/*
 * Generates a maze, marks its start and copies it byte by byte into a memory bitmap.
 */
#include "MazeBitmap.h"

#include <cstddef>
#include <cstdint>

#include "MazeGenerator.h"

ALLEGRO_BITMAP* perfectMazeBitmap(int size, unsigned seed) {
  MazeImage maze = generatePerfectMaze(size, size, seed);
  maze.pixel(1, 1)[1] = 0;  // the start: red
  maze.pixel(1, 1)[2] = 0;
  int flags = al_get_new_bitmap_flags();
  // The flags apply to later bitmaps too, so they are put back after this one.
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(size, size);
  al_set_new_bitmap_flags(flags);
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  for (int y = 0; y < size; ++y) {
    // The pitch may be negative or wider than a row, hence the signed offset.
    uint8_t* row = static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
    for (int x = 0; x < size; ++x)
      for (int c = 0; c < 4; ++c) row[4 * x + c] = maze.pixel(x, y)[c];
  }
  al_unlock_bitmap(bitmap);
  return bitmap;
}
