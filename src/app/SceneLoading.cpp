#include <cstdio>

#include "app/Game.h"
#include "base/AssetPaths.h"
#include "base/Seams.h"
#include "gfx/Skybox.h"
#include "world/MazeImage.h"
#include "world/MazeScan.h"
#include "world/RandomMaze.h"

namespace {

// A maze without a red cell: the player starts on its first floor cell, not
// inside whatever wall the top-left cell is, and the designer is told.
void reportFallbackStart(const char* path, const MazeStart& found, float cellSize,
                         glm::vec3& start) {
  if (found.kind == MazeStart::Kind::FirstFloor) {
    start = glm::vec3(static_cast<float>(found.x) * cellSize, 0.0f,
                      static_cast<float>(found.y) * cellSize);
    std::printf("Maze image %s has no red start cell; the player starts on the first floor "
                "cell, column %d, row %d.\n", path, found.x, found.y);
  } else if (found.kind == MazeStart::Kind::None) {
    std::printf("Maze image %s has no red start cell and no floor; the player starts at the "
                "top-left cell's centre.\n", path);
  }
}

}  // namespace

void Game::loadScene() {
  loadLevel();
  buildSkybox(500.0f);
  particles.init(particleProgram);
  fillParticleColors(particles.colors);
  gui.init(guiProgram);
  minimap.init(guiProgram);
}

void Game::loadLevel() {
  sceneStack.resize(9);
  glm::vec3 start(0.0f, 0.0f, 0.0f);
  // The level before (a random maze's, when the next one starts) lets go of
  // its GPU memory before the new level asks for its own.
  sceneStack[1].reset();
  sceneStack[1] = std::make_unique<Scene>();
  Scene* scene = sceneStack[1].get();

  std::string path;
  std::vector<MazeCell> cells;
  MazeImageLoad load;
  double t0 = gameClock();
  if (mazeSource.isRandom()) {
    // Made in memory, never written to a file; the line names its seed.
    path = mazeSource.randomMazeLine();
    std::printf("\n%s\n", path.c_str());
    cells = mazeCellsOf(generateRandomMaze(mazeSource.randomSize, mazeSource.seed));
    load = {ImageLoadResult::Loaded, mazeSource.randomSize, mazeSource.randomSize};
  } else {
    // The maze named on the command line, or the shipped one.
    path = mazeSource.path.empty() ? assetPath(asset::kMaze) : mazeSource.path;
    std::printf("\nLoading scene from image: %s...\n", path.c_str());
    load = loadMazeCells(path.c_str(), cells);
  }
  if (load.loaded()) {
    // Reading the pixels only; building the level follows.
    std::printf("Time taken to create scene array: %f seconds\n\n", gameClock() - t0);
    scene->buildFromCells(wallHeight, cellSize, start, textureProgram, mazeGrid, cells,
                          load.width, load.height);
    std::vector<MazeCell>().swap(cells);  // the level is built: the pixels are done with
    reportFallbackStart(path.c_str(), scene->start, cellSize, start);
  } else {
    reportMazeLoadFailure(path.c_str(), load);
  }

  // The player stands on the start cell; its box keeps its offset.
  player.boxCenter = (start - player.position) + player.boxCenter;
  player.position = start;
  startPosition = start;

  // The goal: exits on the border, the clock, this maze's best time.
  run.reset(mazeGrid, cellSize);
  mazeHash = scene->contentHash;
  bestTicks.reset();
  if (run.hasExit) {
    bestTimes.load(bestTimesPath());
    bestTicks = bestTimes.best(mazeHash);
  }
}

bool Game::canStartNextMaze() const { return mazeSource.isRandom() && run.escaped; }

void Game::startNextMaze() {
  if (!canStartNextMaze()) return;
  mazeSource.advance();
  loadLevel();
  restartRun();  // facing and looking as at the start, the clock at zero
}

void Game::buildSkybox(float size) { buildSkyboxModel(skyboxModel, size, textureProgram); }
