/*
 * Copies a maze's RGBA bytes into an Allegro memory bitmap, after marking the start when the maze
 * is generated here.
 */
#include "MazeBitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

ALLEGRO_BITMAP* mazeBitmap(const MazeImage& maze) {
  int flags = al_get_new_bitmap_flags();
  // Allegro keeps these flags per thread, so the caller's are put back after the creation.
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(maze.width, maze.height);
  al_set_new_bitmap_flags(flags);
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  // The pitch may be negative or exceed width * 4, so rows are copied singly.
  for (int y = 0; y < maze.height; ++y)
    std::memcpy(static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch,
                maze.pixel(0, y), static_cast<size_t>(maze.width) * 4);
  al_unlock_bitmap(bitmap);
  return bitmap;
}

ALLEGRO_BITMAP* perfectMazeBitmap(int size, unsigned seed) {
  MazeImage maze = generatePerfectMaze(size, size, seed);
  // Corridor white 255, 255, 255 becomes 255, 0, 0.
  maze.pixel(1, 1)[1] = 0;  // the start: red
  maze.pixel(1, 1)[2] = 0;
  return mazeBitmap(maze);
}
