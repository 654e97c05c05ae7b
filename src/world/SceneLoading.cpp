#include <cstdio>

#include "app/Game.h"
#include "app/Seams.h"
#include "world/ImageHeader.h"
#include "world/MazeScan.h"

namespace {

const char* kMazeImage = "assets/mazes/maze_02.png";

void reportTooLarge(const char* path, int width, int height) {
  std::printf(
      "Maze image %s is %d x %d pixels, more than the %lld cells a maze may have "
      "(2048 x 2048); the level is left empty.\n",
      path, width, height, static_cast<long long>(kMaxMazeCells));
}

// Loads the maze image for reading only (it is never drawn), refusing one
// too large to build before its pixels are decoded. Null when it cannot be had.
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

}  // namespace

void Game::loadScene() {
  sceneStack.resize(9, nullptr);
  glm::vec3 start(0.0f, 0.0f, 0.0f);
  Scene* scene = new Scene();
  delete sceneStack[1];
  sceneStack[1] = scene;

  std::printf("\nLoading scene from image: %s...\n", kMazeImage);
  ALLEGRO_BITMAP* image = loadMazeImage(kMazeImage);
  if (image != nullptr)
    scene->buildFromImage(wallHeight, cellSize, start, textureProgram, mazeGrid, image);

  // The player stands on the start cell; its box keeps its offset.
  player.boxCenter = (start - player.position) + player.boxCenter;
  player.position = start;

  buildSkybox(500.0f);
  particles.init(particleProgram);
  fillParticleColors(particles.colors);
  gui.init(guiProgram);
}

void fillParticleColors(std::vector<glm::vec4>& colors) {
  // 256 draws of the generator every time, though only 51 records are kept:
  // blues of the first fifty shades and one of shade 230.
  for (int i = 0; i < 256; ++i) {
    int r = i;
    int g = static_cast<int>(static_cast<float>(i) / 1.5f + 40.0f);
    int a = gameRand() % 256 / 3;
    if (i < 50 || i == 230)
      colors.emplace_back(static_cast<float>(r), static_cast<float>(g), 150.0f, static_cast<float>(a));
  }
}
