// The level: how the game gets from a maze (an image, or a random maze's
// size and seed) to a run on it, read top to bottom:
//
//   1. read   the pixels, on level.load's thread (a maze named on the
//             command line was read before the window opened, its header
//             once);
//   2. scan   them into the scene's meshes, the collision grid and the
//             start, on the same thread; the load hands its result over
//             once (LevelLoad::take);
//   3. upload the meshes in pieces on the game's thread, the loading screen
//             between them;
//   4. install the scene into sceneStack[1] and its grid into mazeGrid (the
//             only place either is written);
//   5. place  the player on the start, facing the open way;
//   6. start  the run: the goal, this maze's best time, the minimap.
//
// While it loads, the window is kept alive (pumpLoadingEvents) but no game
// action runs and no tick: a change of level is asked for by a key, by
// the watcher or by the editor's playtest, and carried out by the event loop
// (carryOutLevelChange), never from inside a handler.
#include <malloc.h>

#include <cstdio>
#include <utility>

#include "app/Game.h"
#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "gfx/GLErrors.h"
#include "gfx/Skybox.h"
#include "overlay/OverlayLayout.h"
#include "world/MazeImage.h"
#include "world/MazeScan.h"
#include "world/RandomMaze.h"
#include "world/BorderGround.h"
#include "world/StartFacing.h"

namespace {

// The most each piece of the upload sends: the software renderer copies
// some 200 MB a second into fresh memory, so a piece is about a redraw's time.
constexpr size_t kUploadPiece = size_t{8} << 20;

// Holds the tick timer still while it lives, so no ticks pile up behind a
// load in play, and has the world drawn again after a loading screen.
class TimerHeld {
 public:
  explicit TimerHeld(Game& game) : game(game) {
    if (game.timer != nullptr && al_get_timer_started(game.timer)) {
      al_stop_timer(game.timer);
      stopped = true;
    }
  }
  ~TimerHeld() {
    if (stopped) al_resume_timer(game.timer);
    if (game.level.screen.framesShown > 0) game.redraw = true;
  }
  TimerHeld(const TimerHeld&) = delete;
  TimerHeld& operator=(const TimerHeld&) = delete;

 private:
  Game& game;
  bool stopped = false;
};

LoadingStage stageOf(LevelLoad::Stage stage) {
  return stage == LevelLoad::Stage::Reading ? LoadingStage::Reading : LoadingStage::Scanning;
}

// A maze without a red cell: the player starts on its first floor cell, not
// inside whatever wall the top-left cell is, and the designer is told
// (unless `say` is off).
void fallBackToFirstFloor(const char* path, const MazeStart& found, float cellSize,
                          glm::vec3& start, bool say) {
  if (found.kind == MazeStart::Kind::FirstFloor) {
    start = glm::vec3(static_cast<float>(found.x) * cellSize, 0.0f,
                      static_cast<float>(found.y) * cellSize);
    if (say)
      std::printf("Maze image %s has no red start cell; the player starts on the first floor "
                  "cell, column %d, row %d.\n", printablePath(path).c_str(), found.x, found.y);
  } else if (found.kind == MazeStart::Kind::None && say) {
    std::printf("Maze image %s has no red start cell and no floor; the player starts at the "
                "top-left cell's centre.\n", printablePath(path).c_str());
  }
}

}  // namespace

void Game::loadScene() {
  loadLevel();
  buildSkybox(500.0f);
  particles.init(particleProgram);
  particleLayer.init(guiProgram);
  fillParticleColors(particles.colors);
  makeOverlay();  // unless a loading screen made it already
}

void Game::makeOverlay() {
  if (gui.quadVertexArray.name() != 0) return;
  gui.init(guiProgram);
  mapView.minimap.init(guiProgram);
  panel.init(guiProgram);
}

void Game::buildSkybox(float size) { buildSkyboxModel(skyboxModel, size, textureProgram); }

// 1 and 2, begun: at start-up before the window opens, so the maze is read
// and scanned meanwhile.
void Game::startLevelLoad() {
  LevelSource& source = level.source;
  level.load.makeMeshes(level.drawn);
  if (source.isRandom()) {
    level.load.startRandom(source.randomSize, source.seed, kWallHeight, kCellSize);
  } else if (source.hasPreloaded) {  // read before the window opened
    level.load.startCells(std::move(source.cells), source.preloaded, source.readSeconds, kWallHeight,
                          kCellSize);
    source.hasPreloaded = false;
  } else {
    level.load.startFile(source.path.empty() ? assetPath(asset::kMaze) : source.path, kWallHeight,
                         kCellSize);
  }
}

void Game::loadLevel() {
  const LevelSource& source = level.source;
  std::string path;
  if (source.isRandom()) {
    // Made in memory, never written to a file; the line names its seed.
    level.watcher.stop();
    path = randomMazeLine(source.randomSize, source.seed);
    std::printf("\n%s\n", path.c_str());
  } else {
    // The maze named on the command line, or the shipped one; a save over
    // it while the game runs is played (reloadLevel).
    path = source.path.empty() ? assetPath(asset::kMaze) : source.path;
    level.watcher.watch(path);
    std::printf("\nLoading scene from image: %s...\n", printablePath(path).c_str());
  }
  // At start-up the work began while the window opened. Otherwise (the
  // next random maze) the level before lets go of its memory first, so the
  // two never stand in memory together.
  if (!level.load.busy()) {
    if (sceneStack.size() > 1) sceneStack[1].reset();
    startLevelLoad();
  }
  std::optional<LoadedLevel> loaded = waitForLevel();
  if (!loaded) return;  // the window was closed meanwhile
  const LoadedImage& read = loaded->read;
  if (read.result != ImageLoadResult::Loaded && !source.isRandom() && !source.path.empty()) {
    // The player's own maze, too large to read before the window opened,
    // is unreadable after all: the same line as before any window, and the
    // game ends (status 2).
    std::fprintf(stderr, "tarvish: maze image %s: %s\n", printablePath(source.path).c_str(),
                 describeMazeLoadFailure(read).c_str());
    level.source.readFailed = true;
    quit = true;
    return;
  }
  if (read.result == ImageLoadResult::Loaded) {
    // Reading the pixels only; building the level follows.
    std::printf("Time taken to create scene array: %f seconds\n\n", loaded->readSeconds);
  } else {
    reportMazeImageFailure(path.c_str(), read);
  }
  installLevel(path, std::move(*loaded));
}

void Game::loadToolLevel(std::vector<MazeCell>&& cells, const LoadedImage& read) {
  level.drawn = false;
  level.quiet = true;
  session.keepsRecords = false;
  level.load.makeMeshes(false);
  level.load.startCells(std::move(cells), read, 0.0, kWallHeight, kCellSize);
  std::optional<LoadedLevel> loaded = waitForLevel();
  if (loaded) installLevel("", std::move(*loaded));
}

void Game::loadToolLevelLike(const Game& other) {
  level.drawn = false;
  level.quiet = true;
  session.keepsRecords = false;
  const Scene& from = *other.sceneStack[1];
  LoadedLevel loaded;
  loaded.read.result = ImageLoadResult::Loaded;
  loaded.read.size.width = from.mazeWidth;
  loaded.read.size.height = from.mazeHeight;
  loaded.scene = std::make_unique<Scene>();
  loaded.scene->start = from.start;
  loaded.scene->mazeWidth = from.mazeWidth;
  loaded.scene->mazeHeight = from.mazeHeight;
  loaded.scene->cellKinds = from.cellKinds;
  loaded.scene->contentHash = from.contentHash;
  loaded.layout.grid = other.mazeGrid;
  if (from.start.kind == MazeStart::Kind::Red)
    loaded.layout.start = glm::vec3(static_cast<float>(from.start.x) * cellSize, 0.0f,
                                    static_cast<float>(from.start.y) * cellSize);
  installLevel("", std::move(loaded));
}

void Game::carryOutLevelChange() {
  switch (level.takeChange()) {
    case LevelChange::Next:
      playNextMaze();
      break;
    case LevelChange::Reload:
      reloadLevel();
      break;
    case LevelChange::Open:
      openChosenMaze(*this);
      break;
    case LevelChange::Edited:
      playEditedMaze();
      break;
    case LevelChange::None:
      break;
  }
}

bool Game::canStartNextMaze() const { return level.source.isRandom() && session.run.won(); }

void Game::playNextMaze() {
  if (!canStartNextMaze()) return;
  level.source.advance();
  loadLevel();
  restartRun();  // the start pose, the camera as at the start, the clock at zero
}

void Game::playEditedMaze() {
  if (!level.source.hasPreloaded) return;
  loadLevel();
  restartRun();
}

void Game::reloadLevel() {
  const std::string path = level.watcher.path();
  // 1 alone: the level played stays until the new one is known to read.
  level.load.startRead(path);
  std::optional<LoadedLevel> read = waitForLevel();
  if (!read) return;  // the window was closed meanwhile
  if (read->read.result != ImageLoadResult::Loaded) {
    level.load.abandon();
    // Caught half-written, or saved broken: the level plays on as it was,
    // and the next save is tried again.
    // Said in the window too.
    notify(*this, "Could not reload " + printablePath(path) + ": " +
                      describeMazeLoadFailure(read->read) + "; playing on with the level as it was.");
    return;
  }
  // Where the player stands and looks, kept if that is floor in the new
  // level; else the new level's start. The clock starts again either way.
  const glm::vec3 stood = player.position, heading = player.direction;
  const float yaw = player.yaw, lookYaw = cameraYaw, lookPitch = cameraPitch;
  // The new level reads: the old one lets go of its memory before the new
  // one is built, so the two never stand in memory together.
  if (sceneStack.size() > 1) sceneStack[1].reset();
  level.load.makeMeshes(level.drawn);
  level.load.startScan(kWallHeight, kCellSize);
  std::optional<LoadedLevel> loaded = waitForLevel();
  if (!loaded) return;
  installLevel(path, std::move(*loaded));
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

std::optional<LoadedLevel> Game::waitForLevel() {
  TimerHeld held(*this);
  level.screen.begin(level.load.beganAt());
  for (;;) {
    // Events first: a close or an Escape that came before the load ends it
    // however quick the load would have been.
    pumpLoadingEvents();
    if (quit) {
      level.load.abandon();
      return std::nullopt;
    }
    if (level.load.waitFor(1.0 / 60.0)) break;
    const LevelLoad::Stage stage = level.load.stage();
    showLoadingScreen(stageOf(stage), stage == LevelLoad::Stage::Scanning ? level.load.scanned() : 0.0);
  }
  return level.load.take();
}

void Game::installLevel(const std::string& path, LoadedLevel&& loaded) {
  const bool read = loaded.read.result == ImageLoadResult::Loaded;
  // 3 and 4. The level before (a random maze's, or the one a save
  // replaces) lets go of its GPU memory before the new level asks for its own.
  sceneStack.resize(9);
  sceneStack[1].reset();
  sceneStack[1] = loaded.scene ? std::move(loaded.scene) : std::make_unique<Scene>();
  Scene* scene = sceneStack[1].get();
  glm::vec3 start(0.0f);
  if (read) {
    mazeGrid = std::move(loaded.layout.grid);
    start = loaded.layout.start;
    if (level.drawn) {
      uploadLevel(*scene);
      addBorderGround(*scene);
    }
    fallBackToFirstFloor(path.c_str(), scene->start, cellSize, start, !level.quiet);
  } else {
    mazeGrid.clear();  // nothing to stop the player, who stands at the origin
  }
  loaded = LoadedLevel{};
  // The level before and the new one's work arrays are freed: what the
  // allocator would keep of them goes back to the system.
  malloc_trim(0);

  // 5. The player stands on the start cell.
  standAtStart(start, scene->start.x < 0 ? 0 : scene->start.x, scene->start.y < 0 ? 0 : scene->start.y);

  // 6. The goal: exits on the border and goal cells, the clock, this maze's
  // best time; a run recorded from its first tick.
  session.begin(mazeGrid, cellSize, scene->cellKinds, scene->contentHash, bestTimesPath());
  recorder.begin(runStart());
  mapView.seen.reset(scene->mazeWidth, scene->mazeHeight);
  lookAround();
  ghost.prepare(*this);  // this maze's best run, raced
}

// Grass past the border, out to the sky (world/BorderGround.h): the last
// of the scene's models, drawn whole.
void Game::addBorderGround(Scene& scene) {
  MeshArrays ground = borderGround(scene.mazeWidth, scene.mazeHeight, cellSize, 240.0f);
  if (ground.positions.empty()) return;
  auto model = std::make_unique<Model>();
  model->addMesh(std::move(ground.positions), std::move(ground.uvs), std::move(ground.normals),
                 assetPath(asset::kGrassTexture).c_str(), textureProgram, false);
  scene.addModel(std::move(model));
}

// Its box keeps its offset; it faces the open way from cell (x, y)
// (world/StartFacing.h).
void Game::standAtStart(const glm::vec3& start, int x, int y) {
  player.boxCenter = (start - player.position) + player.boxCenter;
  player.position = start;
  RunSession::StartPose& pose = session.start;
  pose.position = start;
  StartFacing facing = startFacing(mazeGrid, x, y);
  pose.cameraYaw = facing.cameraYaw;
  pose.direction = facing.direction;
  pose.playerYaw = 90.0f;  // the model's own angle for +z
  headingAngle(pose.direction, pose.playerYaw);
  cameraYaw = pose.cameraYaw;
  player.direction = pose.direction;
  player.yaw = pose.playerYaw;
}

void Game::uploadLevel(Scene& scene) {
  TimerHeld held(*this);
  scene.makeModels(textureProgram, true);
  while (!scene.uploadPiece(kUploadPiece)) {
    pumpLoadingEvents();
    // Ending: what is not uploaded is never drawn, and is freed with the
    // scene as everything else is.
    if (quit) return;
    showLoadingScreen(LoadingStage::Uploading, scene.uploadedFraction());
  }
}

void Game::pumpLoadingEvents() {
  if (eventQueue == nullptr) return;
  ALLEGRO_EVENT event;
  while (al_get_next_event(eventQueue, &event)) handleLoadingEvent(event);
}

void Game::showLoadingScreen(LoadingStage stage, double done) {
  const double now = LevelLoad::steadyNow();
  if (display == nullptr || !level.screen.due(now)) return;
  level.screen.shown(now);
  makeOverlay();  // the loading screen at start-up comes before the overlay's turn

  glClearColor(0.0f, 0.0f, 100.0f / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  setUpOverlay();
  gui.setMatrices(projection, view);
  glm::mat4 mvp = gui.projection * gui.view;
  const double fraction = loadingFraction(stage, done);
  char percent[16];
  std::snprintf(percent, sizeof percent, "%d %%", static_cast<int>(fraction * 100.0));
  const char* lines[] = {"Loading the maze", "", loadingStageText(stage), percent};
  OverlayLayout layout = textLayout(*this);  // as setUpOverlay lays it out
  const float centerX = static_cast<float>(static_cast<int>(layout.centerX()));
  const float centerY = static_cast<float>(static_cast<int>(layout.centerY()));
  panel.draw(gui.text, lines, 4, centerX, centerY, &mvp[0][0]);
  // The bar under the box, in window pixels.
  const int barWidth = static_cast<int>(360.0f * layout.scale);
  const int barTop = static_cast<int>((centerY + 90.0f) * layout.scale);
  drawLoadingBar(windowHeight, windowWidth / 2, barTop, barWidth, static_cast<int>(20.0f * layout.scale),
                 fraction);
  counters.openglErrors += reportOpenGlErrors("in the loading screen", counters.frames);
  al_flip_display();
}
