#include "app/Game.h"

#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "app/MazePack.h"
#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "base/Screen.h"
#include "base/Seams.h"
#include "app/StartupWarmup.h"
#include "gfx/AssetPreload.h"
#include "gfx/GLErrors.h"
#include "gfx/ShaderLoader.h"
#include "gfx/Texture.h"

namespace {

const char* glText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "(unknown)";
}

}  // namespace

Game::Game(NoRun) {}

Game::Game(LevelSource source, Settings chosen) : settings(std::move(chosen)) {
  level.source = std::move(source);
  startAndPlay();
}

Game::Game(LevelSource source, Settings chosen, std::unique_ptr<GameScreen> first)
    : settings(std::move(chosen)) {
  level.source = std::move(source);
  showScreen(std::move(first));
  startAndPlay();
}

Game::Game(LevelSource source, Settings chosen, Replay watched)
    : settings(std::move(chosen)), replay(std::move(watched)) {
  level.source = std::move(source);
  startAndPlay();
}

Game::Game(LevelSource source, Settings chosen, ScreenMaker first)
    : settings(std::move(chosen)) {
  screens.first = first;
  level.source = std::move(source);
  startAndPlay();
}

void Game::startAndPlay() {
  // A game that could not get its window has nothing to run; the failing
  // step has printed why, and the entry function reports the failure.
  // One heap for every thread: what start-up's threads read is freed into
  // the heap the game goes on using, not kept in heaps of their own.
  mallopt(M_ARENA_MAX, 1);
  // Before anything of X: it makes Xlib safe for its thread.
  shaderWarmup.start(startupPrograms(), startupDraws(level.source.largeLevel()));
  preloadStartupFiles();  // read on a second thread while the window opens
  startLevelLoad();       // and the maze read and scanned on a third
  if (initialize() != 0) return;
  counters.started = true;
  setDefaults();
  // The ticks begin while the last of the level is made, so the first is
  // due as the event loop begins instead of a tick's wait later; a load
  // that has to wait holds the timer still meanwhile (TimerHeld).
  al_start_timer(timer);
  loadScene();
  sayMissingCampaignFiles();  // the game's own pack of mazes, named if a file of it is gone
  startupFiles.stop();  // everything start-up read ahead is loaded or dropped
  // What start-up's threads decoded, imported and scanned is freed, but the
  // allocator keeps a freed thread's memory for it: handed back now.
  malloc_trim(0);
  // A replay asked for: its run on this level, or its one frame written.
  if (replay.requested) {
    if (quit || !startReplay()) return;
    if (!replay.screenshotPath.empty()) {
      writeReplayScreenshot();
      return;
    }
  }
  // After the first frame, so start-up's own lines keep their order: says
  // so itself when there is no audio device.
  sound.askToStart(settings.volume);
  counters.openglErrors += reportOpenGlErrors("after start-up, frame", counters.frames);
  if (screens.first != nullptr && !quit) {  // the title screen, before the first frame of play
    showScreen(screens.first(*this));
    carryOutScreenChange();
  }
  runEventLoop();
  // A size or fullscreen the player chose in play is there next time.
  keepWindowInSettings(settings, windowState.windowedWidth, windowState.windowedHeight,
                       windowState.fullscreen);
  session.saveBeforeQuit();  // a best time another process's lock kept from the file
  sound.release();
}

void Game::preloadStartupFiles() {
  std::vector<std::string> images = {assetPath(asset::kIcon),
                                     assetPath(asset::kOverlayCircle3),
                                     assetPath(asset::kOverlayCircle1),
                                     assetPath(asset::kWallTexture),
                                     assetPath(asset::kGrassTexture),
                                     assetPath(asset::kRedGrassTexture),
                                     assetPath(asset::kBlueGrassTexture)};
  for (const char* side : asset::kSkyboxImages) images.push_back(assetPath(side));
  images.push_back(assetPath(asset::kParticleImage));
  images.push_back(assetPath(asset::kFontAtlas));
  // Within the largest texture sides any OpenGL is likely to take: an image
  // over them is read again by its loader, against the display's own limit.
  startupFiles.start(assetPath(asset::kPlayerModel), images, ImageLimits{8192, int64_t{8192} * 8192});
  setActiveAssetPreload(&startupFiles);
}

int Game::initialize() {
  if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) {
    std::printf("Could not start the game: Allegro could not be initialised.\n");
    return -1;
  }
  al_init_primitives_addon();
  al_init_font_addon();
  al_init_ttf_addon();
  al_init_image_addon();
  // Allegro ends the process on Ctrl+Alt+End (and Ctrl+Alt+Delete) unless
  // told not to, before the keyboard is installed: the game would die
  // without its shutdown and its last line.
  al_set_config_value(al_get_system_config(), "keyboard", "enable_three_finger_exit", "false");
  al_install_keyboard();
  al_install_mouse();

  int status = createDisplay();
  if (status != 0) {
    std::printf("Could not start the game: no window with an OpenGL 3.0 context could be "
                "created (is there an X display with OpenGL?).\n");
    return status;
  }
  if (!openglEntryPointsReady()) {
    std::printf("Could not start the game: the OpenGL entry points could not be loaded "
                "(GLEW failed); OpenGL 3.3 is needed.\n");
    return -1;
  }
  initializeGraphics();

  timer = al_create_timer(1.0 / ticksPerSecond);
  lastFpsTime = gameClock();
  eventQueue = al_create_event_queue();
  al_register_event_source(eventQueue, al_get_keyboard_event_source());
  al_register_event_source(eventQueue, al_get_mouse_event_source());
  al_register_event_source(eventQueue, al_get_display_event_source(display));
  al_register_event_source(eventQueue, al_get_timer_event_source(timer));
  return 0;
}

void Game::setWindowDefaults() {
  windowWidth = screen::kDefaultWidth;
  windowHeight = screen::kDefaultHeight;
  ticksPerSecond = screen::kTicksPerSecond;
}

int Game::createDisplay() {
  setWindowDefaults();
  // The size the player left the window at (800 x 600 unless set).
  windowWidth = settings.windowWidth;
  windowHeight = settings.windowHeight;
  windowState.windowedWidth = windowWidth;
  windowState.windowedHeight = windowHeight;
  // Resizable: the view and the overlay follow the window (onResize).
  al_set_new_display_flags(ALLEGRO_OPENGL | ALLEGRO_OPENGL_3_0 | ALLEGRO_RESIZABLE);
  // Depth testing needs a depth buffer, which Allegro does not ask for by
  // default; without one the sky would cover the maze.
  al_set_new_display_option(ALLEGRO_DEPTH_SIZE, 24, ALLEGRO_SUGGEST);
  display = al_create_display(windowWidth, windowHeight);
  if (display == nullptr) return -1;
  al_set_window_title(display, "Tarvish Game");
  std::string iconPath = assetPath(asset::kIcon);
  icon = loadIconImage(iconPath.c_str());  // says so itself when it fails
  if (icon != nullptr) al_set_display_icon(display, icon);
  al_hide_mouse_cursor(display);
  if (settings.fullscreen) toggleFullscreen();
  return 0;
}

int Game::initializeGraphics() {
  std::printf("OpenGL Version: %s\n", glText(GL_VERSION));
  std::printf("OpenGL Vendor: %s\n", glText(GL_VENDOR));
  std::printf("OpenGL Renderer: %s\n", glText(GL_RENDERER));
  std::printf("GLSL Version: %s\n", glText(GL_SHADING_LANGUAGE_VERSION));
  std::printf("----------------------------------------------------------\n\n");

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);

  setCameraDefaults();

  auto load = [](const char* vertex, const char* fragment) {
    return loadShaderProgram(assetPath(vertex).c_str(), assetPath(fragment).c_str());
  };
  standardProgram = load(asset::kStandardVertex, asset::kStandardFragment);
  textureProgram = load(asset::kTextureVertex, asset::kTextureFragment);
  guiProgram = load(asset::kGuiVertex, asset::kGuiFragment);
  particleProgram = load(asset::kParticleVertex, asset::kParticleFragment);
  return 0;
}

void Game::setCameraDefaults() {
  cameraPosition = glm::vec3(0.0f, 5.0f, 5.0f);
  cameraDirection = glm::vec3(0.0f, 0.0f, 1.0f);
  cameraUp = glm::vec3(0.0f, 1.0f, 0.0f);
  cameraRight = glm::vec3(1.0f, 0.0f, 0.0f);
  cameraYaw = 0.0f;
  cameraPitch = kStartCameraPitch;
  fieldOfView = 45.0f;
  zoom = 0.0f;
  mouseSensitivity = 0.003f;
  followCamera.reset();
}

void Game::setDefaults() {
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  setInputDefaults();
  applySettings();
  player.model.importFile(assetPath(asset::kPlayerModel).c_str(), standardProgram);
  // Kept by name: the second request finds the first.
  gui.addImage(assetPath(asset::kOverlayCircle3).c_str());
  gui.addImage(assetPath(asset::kOverlayCircle3).c_str());
  gui.addImage(assetPath(asset::kOverlayCircle1).c_str());
}

void Game::applySettings() {
  mouseSensitivity = settings.mouseSensitivity;
  fieldOfView = settings.fieldOfView;
  ghost.shown = settings.showGhost;
  describeControls(*this);  // the panels' and the menus' lines (app/MenuPlay.h)
}

void Game::setInputDefaults() {
  frameCount = ticksPerSecond;
  mouseX = windowWidth / 2;
  mouseY = windowHeight / 2;
  wallHeight = kWallHeight;
  cellSize = kCellSize;
  measuredFps = 0;
  quit = false;
  redraw = true;
  firstPerson = false;
  freeCamera = false;
  releaseHeldInput();
  freeCameraPlayerControl = false;
}

Game::~Game() {
  // The shader programs belong to the Game; everything that draws only
  // borrows their names. Every other member releases its own OpenGL objects
  // as it is destroyed, after this body, in the reverse of the order they
  // are declared in (the sky, the player, the particles, the overlay, then
  // the scenes), and all before `window`, the first member, takes the
  // context with it.
  for (GLuint* program : {&standardProgram, &textureProgram, &guiProgram, &particleProgram}) {
    if (*program != 0) glDeleteProgram(*program);
    *program = 0;
  }
  window.framesAtShutdown = counters.frames;
}
