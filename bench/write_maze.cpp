// Writes a generated perfect maze as a maze image, its start (red) in the
// top-left room, to play or measure the game on a large level:
//   build/bench/write_maze 2047 7 maze.png
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <cstdio>
#include <cstdlib>

#include "MazeBitmap.h"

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
  ALLEGRO_BITMAP* bitmap = perfectMazeBitmap(size, seed);
  bool saved = al_save_bitmap(argv[3], bitmap);
  al_destroy_bitmap(bitmap);
  if (!saved) {
    std::fprintf(stderr, "write_maze: could not write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
