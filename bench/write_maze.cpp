// Writes a generated perfect maze as a maze image, its start (red) in the
// top-left room, to play or measure the game on a large level:
//   build/bench/write_maze 2047 7 maze.png
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <cstdio>
#include <cstdlib>

#include "MazeGenerator.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: write_maze SIZE SEED OUT.png\n");
    return 2;
  }
  int size = std::atoi(argv[1]);
  unsigned seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  if (size < 3 || size > 2048) {
    std::fprintf(stderr, "write_maze: SIZE must be from 3 to 2048\n");
    return 2;
  }
  if (!al_init() || !al_init_image_addon()) {
    std::fprintf(stderr, "write_maze: Allegro could not start\n");
    return 1;
  }
  MazeImage maze = generatePerfectMaze(size, size, seed);
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(size, size);
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  for (int y = 0; y < size; ++y) {
    uint8_t* row = static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
    for (int x = 0; x < size; ++x)
      for (int c = 0; c < 4; ++c) row[4 * x + c] = maze.pixel(x, y)[c];
  }
  reinterpret_cast<uint8_t*>(region->data)[region->pitch + 4 + 1] = 0;  // (1, 1) red
  reinterpret_cast<uint8_t*>(region->data)[region->pitch + 4 + 2] = 0;
  al_unlock_bitmap(bitmap);
  bool saved = al_save_bitmap(argv[3], bitmap);
  al_destroy_bitmap(bitmap);
  if (!saved) {
    std::fprintf(stderr, "write_maze: could not write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
