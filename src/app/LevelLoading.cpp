// Loading a level behind the loading screen: the game's thread waits for
// the level's reading and scanning (app/LevelLoad.h), then uploads the
// models in pieces, keeping the window alive all along: the loading screen
// is drawn some twenty times a second once a load has taken longer than a
// few frames, and closing the window or Escape ends the game at once.
#include <cstdio>

#include "app/Game.h"
#include "gfx/GLErrors.h"
#include "overlay/OverlayLayout.h"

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
    if (game.loading.screen.framesShown > 0) game.redraw = true;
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

}  // namespace

bool Game::waitForLevelLoad() {
  TimerHeld held(*this);
  loading.screen.begin(loading.level.beganAt());
  for (;;) {
    // Events first: a close or an Escape that came before the load ends it
    // however quick the load would have been.
    pumpLoadingEvents();
    if (quit) {
      loading.level.abandon();
      return false;
    }
    if (loading.level.waitFor(1.0 / 60.0)) break;
    const LevelLoad::Stage stage = loading.level.stage();
    showLoadingScreen(stageOf(stage), stage == LevelLoad::Stage::Scanning ? loading.level.scanned() : 0.0);
  }
  loading.level.finish();
  return !quit;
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
  while (al_get_next_event(eventQueue, &event)) {
    // Everything but the ticks, as in play: held keys and buttons stay
    // right, the pointer keeps its place (its first motion is where it
    // is, then the view turns), Escape (on release) and the close box end
    // the game, the window keeps its size and focus. The ticks wait for
    // the level (the timer stands still during a load in play).
    if (event.type != ALLEGRO_EVENT_TIMER) handleEvent(event);
  }
}

void Game::showLoadingScreen(LoadingStage stage, double done) {
  const double now = LevelLoad::steadyNow();
  if (display == nullptr || !loading.screen.due(now)) return;
  loading.screen.shown(now);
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
  OverlayLayout layout = overlayLayout(windowWidth, windowHeight);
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
