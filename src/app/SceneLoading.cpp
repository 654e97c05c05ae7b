#include <malloc.h>

#include <cstdio>

#include "app/Game.h"
#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "base/Seams.h"
#include "gfx/Skybox.h"
#include "world/MazeImage.h"
#include "world/MazeScan.h"
#include "world/RandomMaze.h"
#include "world/StartFacing.h"

namespace {

// A maze without a red cell: the player starts on its first floor cell, not
// inside whatever wall the top-left cell is, and the designer is told.
void reportFallbackStart(const char* path, const MazeStart& found, float cellSize,
                         glm::vec3& start) {
  if (found.kind == MazeStart::Kind::FirstFloor) {
    start = glm::vec3(static_cast<float>(found.x) * cellSize, 0.0f,
                      static_cast<float>(found.y) * cellSize);
    std::printf("Maze image %s has no red start cell; the player starts on the first floor "
                "cell, column %d, row %d.\n", printablePath(path).c_str(), found.x, found.y);
  } else if (found.kind == MazeStart::Kind::None) {
    std::printf("Maze image %s has no red start cell and no floor; the player starts at the "
                "top-left cell's centre.\n", printablePath(path).c_str());
  }
}

}  // namespace

void Game::loadScene() {
  loadLevel();
  buildSkybox(500.0f);
  particles.init(particleProgram);
  fillParticleColors(particles.colors);
  makeOverlay();  // unless a loading screen made it already
}

void Game::makeOverlay() {
  if (gui.quadVertexArray.name() != 0) return;
  gui.init(guiProgram);
  mapView.minimap.init(guiProgram);
  panel.init(guiProgram);
}

void Game::startLevelLoad() {
  if (level.isRandom()) {
    loading.level.startRandom(level.randomSize, level.seed, kWallHeight, kCellSize);
  } else if (level.hasPreloaded) {  // read before the window opened
    loading.level.startCells(std::move(level.cells), level.preloaded, level.readSeconds, kWallHeight,
                         kCellSize);
    level.hasPreloaded = false;
  } else {
    loading.level.startFile(level.path.empty() ? assetPath(asset::kMaze) : level.path, kWallHeight,
                        kCellSize);
  }
}

void Game::loadLevel() {
  std::string path;
  if (level.isRandom()) {
    // Made in memory, never written to a file; the line names its seed.
    levelWatcher.stop();
    path = randomMazeLine(level.randomSize, level.seed);
    std::printf("\n%s\n", path.c_str());
  } else {
    // The maze named on the command line, or the shipped one; a save over
    // it while the game runs is played (reloadLevel).
    path = level.path.empty() ? assetPath(asset::kMaze) : level.path;
    levelWatcher.watch(path);
    std::printf("\nLoading scene from image: %s...\n", printablePath(path).c_str());
  }
  // At start-up the work began while the window opened. Otherwise (the
  // next random maze) the level before lets go of its memory first, so the
  // two never stand in memory together.
  if (!loading.level.busy()) {
    if (sceneStack.size() > 1) sceneStack[1].reset();
    startLevelLoad();
  }
  if (!waitForLevelLoad()) return;  // the window was closed meanwhile
  const LoadedImage load = loading.level.read;
  if (load.result != ImageLoadResult::Loaded && !level.isRandom() && !level.path.empty()) {
    // The player's own maze, too large to read before the window opened,
    // is unreadable after all: the same line as before any window, and the
    // game ends (status 2).
    std::fprintf(stderr, "tarvish: maze image %s: %s\n", printablePath(level.path).c_str(),
                 describeMazeLoadFailure(load).c_str());
    level.readFailed = true;
    quit = true;
    return;
  }
  if (load.result == ImageLoadResult::Loaded) {
    // Reading the pixels only; building the level follows.
    std::printf("Time taken to create scene array: %f seconds\n\n", loading.level.readSeconds);
  } else {
    reportMazeImageFailure(path.c_str(), load);
  }
  installLevel(path, load);
}

void Game::installLevel(const std::string& path, const LoadedImage& load) {
  sceneStack.resize(9);
  glm::vec3 start(0.0f, 0.0f, 0.0f);
  // The level before (a random maze's, or the one a save replaces) lets go
  // of its GPU memory before the new level asks for its own.
  sceneStack[1].reset();
  sceneStack[1] = loading.level.scene ? std::move(loading.level.scene) : std::make_unique<Scene>();
  Scene* scene = sceneStack[1].get();
  if (load.result == ImageLoadResult::Loaded) {
    mazeGrid.swap(loading.level.grid);
    start = loading.level.start;
    uploadLevel(*scene);
    reportFallbackStart(path.c_str(), scene->start, cellSize, start);
  }
  std::vector<std::vector<uint8_t>>().swap(loading.level.grid);
  // The level before and the new one's work arrays are freed: what the
  // allocator would keep of them goes back to the system.
  malloc_trim(0);

  // The player stands on the start cell; its box keeps its offset. It
  // faces the open way (world/StartFacing.h).
  player.boxCenter = (start - player.position) + player.boxCenter;
  player.position = start;
  RunSession::StartPose& pose = session.start;
  pose.position = start;
  StartFacing facing = startFacing(mazeGrid, scene->start.x < 0 ? 0 : scene->start.x,
                                   scene->start.y < 0 ? 0 : scene->start.y);
  pose.cameraYaw = facing.cameraYaw;
  pose.direction = facing.direction;
  pose.playerYaw = 90.0f;  // the model's own angle for +z
  headingAngle(pose.direction, pose.playerYaw);
  cameraYaw = pose.cameraYaw;
  player.direction = pose.direction;
  player.yaw = pose.playerYaw;

  // The goal: exits on the border and goal cells, the clock, this maze's
  // best time.
  session.begin(mazeGrid, cellSize, scene->cellKinds, scene->contentHash, bestTimesPath());
  mapView.seen.reset(scene->mazeWidth, scene->mazeHeight);
  lookAround();
}

void Game::reloadLevel() {
  const std::string path = levelWatcher.path();
  loading.level.startRead(path);
  if (!waitForLevelLoad()) return;  // the window was closed meanwhile
  const LoadedImage load = loading.level.read;
  if (load.result != ImageLoadResult::Loaded) {
    loading.level.abandon();
    // Caught half-written, or saved broken: the level plays on as it was,
    // and the next save is tried again.
    std::printf("Could not reload %s: %s; playing on with the level as it was.\n",
                printablePath(path).c_str(), describeMazeLoadFailure(load).c_str());
    return;
  }
  // Where the player stands and looks, kept if that is floor in the new
  // level; else the new level's start. The clock starts again either way.
  const glm::vec3 stood = player.position, heading = player.direction;
  const float yaw = player.yaw, lookYaw = cameraYaw, lookPitch = cameraPitch;
  // The new level reads: the old one lets go of its memory before the new
  // one is built, so the two never stand in memory together.
  if (sceneStack.size() > 1) sceneStack[1].reset();
  loading.level.startScan(kWallHeight, kCellSize);
  if (!waitForLevelLoad()) return;
  installLevel(path, load);
  // Said once the new level stands (after what building it had to say).
  std::printf("Reloaded %s\n", printablePath(path).c_str());
  const Scene& scene = *sceneStack[1];
  if (scene.isFloorAt(stood, cellSize)) {
    player.boxCenter = (stood - player.position) + player.boxCenter;
    player.position = stood;
    player.direction = heading;
    player.yaw = yaw;
    cameraYaw = lookYaw;
    cameraPitch = lookPitch;
    mapView.seen.clear();
    lookAround();
  } else {
    cameraPitch = kStartCameraPitch;
  }
  redraw = true;
}

bool Game::canStartNextMaze() const { return level.isRandom() && session.run.won(); }

void Game::startNextMaze() {
  if (!canStartNextMaze()) return;
  level.advance();
  loadLevel();
  restartRun();  // the start pose, the camera as at the start, the clock at zero
}

void Game::buildSkybox(float size) { buildSkyboxModel(skyboxModel, size, textureProgram); }
