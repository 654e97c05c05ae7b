#include <cstdio>

#include "app/Game.h"
#include "base/AssetPaths.h"
#include "base/Seams.h"
#include "world/MazeImage.h"

void Game::loadScene() {
  sceneStack.resize(9, nullptr);
  glm::vec3 start(0.0f, 0.0f, 0.0f);
  Scene* scene = new Scene();
  delete sceneStack[1];
  sceneStack[1] = scene;

  // The maze named on the command line, or the shipped one.
  std::string path = mazePath.empty() ? assetPath(asset::kMaze) : mazePath;
  std::printf("\nLoading scene from image: %s...\n", path.c_str());
  ALLEGRO_BITMAP* image = loadMazeImage(path.c_str());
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
