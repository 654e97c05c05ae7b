#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/AllegroWindow.h"
#include "app/FrameRate.h"
#include "app/GameCounters.h"
#include "app/GameScreen.h"
#include "app/ScreenSwitch.h"
#include "app/Ghost.h"
#include "app/Level.h"
#include "app/MapView.h"
#include "app/MenuPlay.h"
#include "app/Panels.h"
#include "app/Settings.h"
#include "app/Sound.h"
#include "app/RunRecorder.h"
#include "app/Replay.h"
#include "app/RunSession.h"
#include "app/SimulationState.h"
#include "app/TickInput.h"
#include "app/WindowState.h"
#include "gfx/AssetPreload.h"
#include "gfx/ShaderWarmup.h"
#include "gfx/GL.h"
#include "overlay/Gui.h"
#include "overlay/OverlayLayout.h"
#include "overlay/Panel.h"
#include "overlay/ParticleLayer.h"
#include "overlay/ParticleSystem.h"
#include "world/Entity.h"
#include "world/FollowCamera.h"
#include "world/MazeRun.h"
#include "world/Scene.h"

// Builds a Game without running it, so tests can step it by hand.
struct NoRun {};

// The one application object: the window and its OpenGL context, the event
// queue, the tick timer, the shader programs, the collision grid, the camera
// and the input state. Its constructor runs the whole game.
class Game {
 public:
  // Makes a screen for the game (app/GameScreen.h).
  using ScreenMaker = ScreenSwitch::Maker;

  // Owns the window, its context, the queue, the timer and the icon, which
  // the four handles below name. First, so it is destroyed last.
  AllegroWindow window;

  int32_t windowWidth = 0;
  int32_t windowHeight = 0;
  float wallHeight = 0;
  float cellSize = 0;
  std::vector<std::vector<uint8_t>> mazeGrid;  // mazeGrid[column][row]; 0 is solid
  int32_t ticksPerSecond = 0;
  int32_t frameCount = 0;
  int32_t measuredFps = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  glm::vec3 cameraPosition{0.0f};
  glm::vec3 cameraDirection{0.0f};
  glm::vec3 cameraUp{0.0f};
  glm::vec3 cameraRight{0.0f};
  float cameraYaw = 0;
  float cameraPitch = 0;
  // The pitch the camera starts with, and again on a restart: about 45
  // degrees down; not -pi/4.
  static constexpr float kStartCameraPitch = -0.785f;
  // The maze's measures: a wall's height and a cell's side, in world units.
  static constexpr float kWallHeight = 8.0f;
  static constexpr float kCellSize = 6.0f;
  float fieldOfView = 0;
  float zoom = 0;
  float mouseSensitivity = 0;
  GLuint textureProgram = 0;
  GLuint standardProgram = 0;
  GLuint guiProgram = 0;
  GLuint particleProgram = 0;
  bool firstPerson = false;
  bool freeCamera = false;
  double lastFpsTime = 0;
  bool quit = false;
  bool redraw = false;
  std::array<bool, 26> letterKeys{};  // indexed by Allegro key code - 1
  bool leftButtonDown = false;
  bool ctrlDown = false;
  bool shiftDown = false;
  bool spaceDown = false;
  bool freeCameraPlayerControl = false;
  ALLEGRO_DISPLAY*& display = window.display;
  ALLEGRO_EVENT_QUEUE*& eventQueue = window.eventQueue;
  ALLEGRO_TIMER*& timer = window.timer;
  ALLEGRO_BITMAP*& icon = window.icon;
  SceneStack sceneStack;
  glm::mat4 projection{1.0f};
  glm::mat4 view{1.0f};
  Gui gui;
  ParticleSystem particles;
  // Where the particles are drawn: at half resolution, laid over the frame.
  ParticleLayer particleLayer;
  Player player;
  Model skyboxModel;

  // Start-up's model and images, read on a second thread while the window
  // opens; stopped once the first level stands.
  AssetPreload startupFiles;
  // The first frames' draws rehearsed on a context of its own while the
  // window opens, so their compiled code waits in Mesa's shader cache.
  ShaderWarmup shaderWarmup;
  // The level being played and the way to the next: what it is made from,
  // the image watched for saves, the change asked for, its loading.
  Level level;

  // Whether start-up got going, the ticks, frames and OpenGL errors.
  GameCounters counters;

  // What the player set (settings.ini): the mouse, the view, the window,
  // the volume and the key bindings, with what is held down.
  Settings settings;
  // R since the last tick: acted on by the next one.
  TickPresses presses;
  // The run's input tick by tick, and the state each led to.
  RunRecorder recorder;
  // This maze's best run, raced beside the live one.
  Ghost ghost;
  // A run file watched in the window instead of played (--replay).
  Replay replay;
  // The screen up instead of play (the title menu, the editor), or none,
  // and the one asked for next.
  ScreenSwitch screens;
  // Focus, pointer and fullscreen.
  WindowState windowState;
  // The pause and the controls panels.
  Panels panels;
  // The footsteps, the bump, the sparkle loop, the chime and the click.
  Sound sound;
  // The overlay's frame-rate line: the figure from the first honest second.
  FrameRateDisplay frameRateDisplay;

  // The pause menu, the result screen and the title screen's mazes, the
  // notices in the window (app/MenuPlay.h).
  MenuPlay menu;

  // The run: the goal against the clock, this maze's best, the start pose
  // that R goes back to.
  RunSession session;
  // The third-person camera's distance behind the head, and the fading of
  // the player's model when it comes too close.
  FollowCamera followCamera;
  // M shows the minimap, of the cells the player has seen.
  MapView mapView;
  // The centred box of the overlay: a won run's result, the notice of a
  // maze without a goal.
  OverlayPanel panel;

  // Runs the whole game, playing the level `source` says with the player's
  // settings; returns when it has ended.
  explicit Game(LevelSource source, Settings settings = Settings{});
  // Runs the whole game with `first` up from the start (the editor of
  // --edit) over the level `source` says; returns when it has ended.
  Game(LevelSource source, Settings settings, std::unique_ptr<GameScreen> first);
  // Runs a replay of `watched.run` on the level `source` says, instead of
  // play; returns when it has ended.
  Game(LevelSource source, Settings settings, Replay watched);
  // Runs the game on the level `source` says with the screen `first` makes
  // put up before the first frame (the title screen of --menu).
  Game(LevelSource source, Settings settings, ScreenMaker first);
  explicit Game(NoRun);  // members only; call the steps yourself
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Start-up.
  // Start-up, the first scene and the event loop: what the constructors run.
  void startAndPlay();
  // Starts startupFiles on the files start-up loads, and makes it the one
  // the loaders ask.
  void preloadStartupFiles();
  int initialize();
  int createDisplay();
  int initializeGraphics();
  void setDefaults();
  // The parts of start-up that need no window, for a game stepped by hand:
  // the window's size and tick rate (createDisplay), the camera
  // (initializeGraphics), and the frame counter, mouse, maze sizes and input
  // flags (setDefaults).
  void setWindowDefaults();
  void setCameraDefaults();
  void setInputDefaults();
  // The player's settings over the defaults: the mouse, the view, the
  // controls' lines.
  void applySettings();
  void loadScene();
  // The overlay's text, minimap and panel, once: last in loadScene, or
  // earlier for a loading screen.
  void makeOverlay();

  // The level (app/Level.cpp, read top to bottom). The level that
  // level.source names, from its reading to its run: at start-up (its work
  // began while the window opened, startLevelLoad) and for the next random
  // maze.
  void loadLevel();
  void startLevelLoad();
  // A level for a tool (a run verified, a ghost), from cells in hand or
  // the level another game plays: simulated only, never drawn, no best
  // time read or kept, nothing said.
  void loadToolLevel(std::vector<MazeCell>&& cells, const LoadedImage& read);
  void loadToolLevelLike(const Game& other);
  // Carries out the change of level asked for, if any: the event loop's,
  // between events.
  void carryOutLevelChange();
  // After escaping a random maze, N asks for the next one (the same size,
  // the next seed), built as at start-up, the run started afresh.
  bool canStartNextMaze() const;
  void playNextMaze();
  // The editor's maze, handed over in level.source, built and played from
  // its start.
  void playEditedMaze();
  // The watched maze image changed: read again and rebuilt, the player
  // kept where it stands if that is still floor; a file that does not read
  // leaves the level as it was, with one line.
  void reloadLevel();
  // Waits for level.load, keeping the window alive (pumpLoadingEvents) and
  // showing the loading screen once it takes a while; empty when the game
  // is ending (the window closed or Escape), its work thrown away.
  std::optional<LoadedLevel> waitForLevel();
  // The loaded level uploaded into scene 1 (or, for a maze that could not
  // be read, an empty level), its grid in mazeGrid, the player on its
  // start, and its run started.
  void installLevel(const std::string& path, LoadedLevel&& loaded);
  // The player at `start`, facing the open way from cell (x, y): the start
  // pose R goes back to.
  void standAtStart(const glm::vec3& start, int x, int y);
  // Makes the scene's models and uploads them in pieces, the loading
  // screen between them.
  void uploadLevel(Scene& scene);
  // The ground past the maze's border, added to its scene.
  void addBorderGround(Scene& scene);
  // The events that come while a level loads: the window is kept alive,
  // the held keys and buttons and the pointer followed, Escape and the
  // close box end the game; no game action runs, no tick.
  void pumpLoadingEvents();
  // A frame of the loading screen, when one is due; `done` is how far the
  // stage is, 0 to 1.
  void showLoadingScreen(LoadingStage stage, double done);

  // Event loop and input.
  void runEventLoop();
  // One event; called by runEventLoop alone. A screen that is up takes it
  // first.
  void handleEvent(const ALLEGRO_EVENT& event);
  // One event as play takes it (a screen that plays, such as the editor's
  // playtest, hands events on here).
  void handlePlayEvent(const ALLEGRO_EVENT& event);
  // Puts `next` up (null: play), once the event being handled is done:
  // the event loop's carryOutScreenChange.
  void showScreen(std::unique_ptr<GameScreen> next);
  void carryOutScreenChange();
  // One event while a level loads (pumpLoadingEvents): what is held and
  // the window are kept right, nothing acts.
  void handleLoadingEvent(const ALLEGRO_EVENT& event);
  // A report of the pointer (a motion, or the move back to the centre).
  void onPointerReport(const ALLEGRO_EVENT& event);
  // The window closed, resized, or its focus gained or lost.
  void onWindowEvent(const ALLEGRO_EVENT& event);
  void onKeyDown(int keycode);
  // A held key going down (moving, running, the free camera's rise and
  // fall): its level, nothing else. False for a key that is not held.
  bool pressHeldKey(int keycode);
  void onKeyUp(int keycode);
  void onMouseAxes(const ALLEGRO_MOUSE_EVENT& mouse);
  void onFocusLost();
  void onFocusGained();
  // The window's size changed (the player, or F11): the view follows.
  void onResize();
  void toggleFullscreen();
  // P, a click, or the focus: the simulation and the clock stop or go on.
  void pauseGame();
  void resumeGame();
  // Lets go of every held key and button (start-up and focus loss).
  void releaseHeldInput();
  void nextCameraMode();
  // Back to the start cell, as at the start, the clock at zero (R asks for
  // it through the next tick's input).
  void restartRun();
  // What the player sees from where it stands, for the minimap.
  void lookAround();

  // Simulation. tick() reads the tick's input (readInput) and simulates
  // it; simulate is the whole of the simulation, a function of the game's
  // state and the input alone, so a run recorded as inputs plays again bit
  // for bit. updateCamera() and movePlayer() read the input state then and
  // there.
  void tick();
  // The tick less its count: what play does with a tick (a screen that
  // plays hands its ticks on here).
  void playTick();
  // The particle system fed from the player, emitting or not.
  void feedParticles(bool emitting);
  TickInput readInput() const;
  // The input read is used up: the pointer's motion back to nothing, the
  // presses acted on.
  void takeInput();
  PlayerMotion simulate(const TickInput& input);
  void updateCamera();
  void updateCamera(const TickInput& input);
  void movePlayer();
  PlayerMotion movePlayer(const TickInput& input);
  // What the simulation's state is, in one number: the player, the camera,
  // the mode and the run's clock.
  uint64_t simulationChecksum() const;
  // The state a run begins in, and a run's beginning put back (to play a
  // recorded run again: its start, then its inputs).
  RunStart runStart() const;
  void beginRunAt(const RunStart& start);
  // The run recorded so far, as a run file.
  RunFile recordedRun() const;
  // The simulation's whole state, kept and put back (a replay's seeking).
  SimulationState simulationState() const;
  void restoreSimulation(const SimulationState& state);
  // The third-person camera's distance this tick (updates followCamera).
  float followDistance();

  // Replay (app/Replaying.cpp). After the level loads: the run's maze
  // checked, its settings and start, a state kept every second; false
  // (with its line) when the run cannot be shown.
  bool startReplay();
  // A tick of the game's in a replay: the run's ticks at its speed, then
  // the viewer's camera.
  void replayTick();
  void playReplayTick(uint32_t tick);
  void playReplayTicks(uint32_t count);
  void seekReplay(uint32_t tick);
  void applyReplayView();
  // The replay's keys; false for a key it leaves to the game.
  bool onReplayKey(int keycode);
  // --screenshot: the frame drawn and written as a PNG.
  bool writeReplayScreenshot();

  // Frame.
  void drawFrame();
  void drawWorld();
  void setUpCamera();
  void drawSkybox();
  void drawOverlay();
  void setUpOverlay();
  // The clock under the frame rate, the minimap, and the centred panel of
  // a won run or the notice of a maze without a goal.
  void drawGoalOverlay(const glm::mat4& mvp, const OverlayLayout& layout);
  // The pause panel, or the controls (F1), centred over everything.
  void drawPanels(const glm::mat4& mvp, const OverlayLayout& layout);
  // The best run's figure, translucent, fading near the eye as the
  // player's does.
  void drawGhost();
  void buildSkybox(float size);
};
