#include "app/Camera.h"
#include "app/EditorScreen.h"
#include "app/Game.h"
#include "app/WindowManager.h"

void Game::runEventLoop() {
  al_set_target_backbuffer(display);
  al_start_timer(timer);
  if (screens.changeAsked()) carryOutScreenChange();  // the screen the game opens with (--edit)
  while (!quit) {
    ALLEGRO_EVENT event;
    al_wait_for_event(eventQueue, &event);
    handleEvent(event);
    // A change of screen or of level asked for by a key or by the tick's
    // watcher is carried out here, between events: never inside the
    // handler or the tick that asked, so nothing it replaces is in use.
    if (screens.changeAsked()) carryOutScreenChange();
    if (level.changeAsked()) carryOutLevelChange();
    // Ticks are never skipped, frames are: draw only once the queue has run
    // dry, so timer events that piled up behind a slow frame all tick first.
    if (redraw && al_is_event_queue_empty(eventQueue)) {
      drawFrame();
      sound.startWhenAsked();  // after the first frame, which needs no sound
    }
  }
}

void Game::showScreen(std::unique_ptr<GameScreen> next) {
  screens.ask(std::move(next));
}

void Game::carryOutScreenChange() {
  if (!screens.carryOut()) return;
  redraw = true;
}

void Game::handleEvent(const ALLEGRO_EVENT& event) {
  if (GameScreen* screen = screens.up()) {
    if (event.type == ALLEGRO_EVENT_TIMER) {
      counters.ticks.fetch_add(1, std::memory_order_relaxed);
      redraw = true;
      screen->tick(*this);
      return;
    }
    if (screen->onEvent(*this, event)) return;
    // What a screen leaves: the window's own events, and the keys' and the
    // pointer's release, so nothing stays held.
    switch (event.type) {
      case ALLEGRO_EVENT_KEY_UP:
        onKeyUp(event.keyboard.keycode);
        return;
      case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
        if (event.mouse.button & 1) leftButtonDown = false;
        return;
      default:
        onWindowEvent(event);
        return;
    }
  }
  // The pause menu's and the result screen's keys and pointer (app/MenuPlay.h).
  if (menuPlayEvent(*this, event)) return;
  handlePlayEvent(event);
}

void Game::handlePlayEvent(const ALLEGRO_EVENT& event) {
  switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
      // F11 pressed while a toggle was under way is dropped, so presses in
      // a row never queue up a toggle each.
      if (event.keyboard.keycode == ALLEGRO_KEY_F11 && event.any.timestamp <= windowState.toggleDoneAt)
        break;
      onKeyDown(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_KEY_UP:
      onKeyUp(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_MOUSE_AXES:
    case ALLEGRO_EVENT_MOUSE_WARPED:
      onPointerReport(event);
      break;
    // Bit 0 of the button number: the left button and the middle one (3)
    // both count as the left button; the right one (2) does nothing. While
    // paused, a click goes on playing and does nothing else.
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
      if (panels.paused) {
        resumeGame();
        break;
      }
      if (event.mouse.button & 1) leftButtonDown = true;
      break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
      if (event.mouse.button & 1) leftButtonDown = false;
      break;
    case ALLEGRO_EVENT_TIMER:
      tick();
      break;
    default:
      onWindowEvent(event);
      break;
  }
}

// While a level loads the window stays alive and what is held stays right,
// but nothing acts: a key that would act (Z, R, M, P, N, F1, F11, Alt) or a
// click on the pause panel is let go of unheard, and no tick runs (the
// timer stands still meanwhile).
void Game::handleLoadingEvent(const ALLEGRO_EVENT& event) {
  switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
      pressHeldKey(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_KEY_UP:  // the held keys let go; Escape ends the game
      onKeyUp(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_MOUSE_AXES:  // the view turns once play goes on
    case ALLEGRO_EVENT_MOUSE_WARPED:
      onPointerReport(event);
      break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
      if (!panels.paused && (event.mouse.button & 1)) leftButtonDown = true;
      break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
      if (event.mouse.button & 1) leftButtonDown = false;
      break;
    case ALLEGRO_EVENT_TIMER:
      break;
    default:
      onWindowEvent(event);
      break;
  }
}

void Game::onPointerReport(const ALLEGRO_EVENT& event) {
  // The pointer belongs to another window now, or to the pause panel.
  if (!windowState.focused || panels.paused) return;
  // Measured from where the report before it stood (app/PointerTracker.h),
  // not by Allegro's dx and dy.
  const PointerTracker::Motion motion =
      windowState.pointer.report(event.type == ALLEGRO_EVENT_MOUSE_WARPED, event.mouse.x,
                                 event.mouse.y, windowWidth / 2, windowHeight / 2);
  ALLEGRO_MOUSE_EVENT mouse = event.mouse;
  mouse.dx = motion.dx;
  mouse.dy = motion.dy;
  if (event.type == ALLEGRO_EVENT_MOUSE_WARPED) {
    // The move back to the centre, or a motion of the player's that
    // Allegro labelled so: only the latter counts.
    if (motion.dx == 0 && motion.dy == 0) return;
    mouse.dz = 0;
  }
  onMouseAxes(mouse);
}

void Game::onWindowEvent(const ALLEGRO_EVENT& event) {
  switch (event.type) {
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
      quit = true;
      break;
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
      onResize();
      break;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
      onFocusGained();
      break;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
      onFocusLost();
      break;
    default:  // key repeats (KEY_CHAR) and the rest
      break;
  }
}

namespace {
// letterKeys is indexed by Allegro key code - 1 (ALLEGRO_KEY_A is 1): the
// movement actions keep the places of W, S, A and D.
int letterOf(KeyAction action) {
  switch (action) {
    case KeyAction::Forward: return ALLEGRO_KEY_W - ALLEGRO_KEY_A;
    case KeyAction::Back: return ALLEGRO_KEY_S - ALLEGRO_KEY_A;
    case KeyAction::Left: return ALLEGRO_KEY_A - ALLEGRO_KEY_A;
    case KeyAction::Right: return ALLEGRO_KEY_D - ALLEGRO_KEY_A;
    default: return -1;
  }
}

bool isHeld(KeyAction action) {
  return letterOf(action) >= 0 || action == KeyAction::Run;
}
}  // namespace

void Game::onKeyDown(int keycode) {
  if (replay.active && onReplayKey(keycode)) return;
  if (pressHeldKey(keycode)) return;
  // The keys that keep their meanings, whatever the bindings.
  switch (keycode) {
    case ALLEGRO_KEY_F1:
      panels.controlsShown = !panels.controlsShown;
      return;
    case ALLEGRO_KEY_F11:
      toggleFullscreen();
      return;
    case ALLEGRO_KEY_ALT:
      freeCameraPlayerControl = !freeCameraPlayerControl;
      return;
    default:
      break;
  }
  KeyAction action = settings.keys.press(keycode);
  // While paused only the pause key does anything.
  if (panels.paused && action != KeyAction::Pause) return;
  switch (action) {
    case KeyAction::Camera:
      nextCameraMode();
      break;
    case KeyAction::Restart:
      presses.restart = true;  // the next tick starts again
      break;
    case KeyAction::Minimap:
      mapView.toggle();
      break;
    case KeyAction::Pause:
      if (panels.paused)
        resumeGame();
      else
        pauseGame();
      break;
    case KeyAction::Ghost:
      ghost.shown = !ghost.shown;
      break;
    case KeyAction::NextMaze:
      // Only after escaping a random maze; carried out by the event loop.
      if (canStartNextMaze()) level.ask(LevelChange::Next);
      break;
    case KeyAction::Editor:
      // The maze played, in the editor; a replay is only watched.
      if (!replay.active) openEditorOnLevel(*this);
      break;
    default:
      break;
  }
}

bool Game::pressHeldKey(int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_SPACE:
      spaceDown = true;
      return true;
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
      ctrlDown = true;
      return true;
    default:
      break;
  }
  const KeyAction action = settings.keys.actionOf(keycode);
  if (!isHeld(action)) return false;
  settings.keys.press(keycode);
  // While paused the movement keys do nothing.
  if (panels.paused) return true;
  if (action == KeyAction::Run)
    shiftDown = true;
  else
    letterKeys[static_cast<size_t>(letterOf(action))] = true;
  return true;
}

void Game::onKeyUp(int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_ESCAPE:  // Escape acts on release
      // Started from the title screen: the pause menu, not the end.
      if (menu.fromTitle && !replay.active) {
        menuPlayEscape(*this);
        return;
      }
      quit = true;
      return;
    case ALLEGRO_KEY_SPACE:
      spaceDown = false;
      return;
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:  // one flag for both: releasing either clears it
      ctrlDown = false;
      return;
    default:
      break;
  }
  // A held action lets go when none of its keys is held any more.
  KeyAction action = settings.keys.release(keycode);
  switch (action) {
    case KeyAction::Forward:
    case KeyAction::Back:
    case KeyAction::Left:
    case KeyAction::Right:
      letterKeys[static_cast<size_t>(letterOf(action))] = settings.keys.held(action);
      break;
    case KeyAction::Run:
      shiftDown = settings.keys.held(KeyAction::Run);
      break;
    default:
      break;
  }
}

// Back to the start cell, facing and looking as at the start, the clock at
// zero, a new run recorded; the camera mode and the particles stay as they
// are.
void Game::restartRun() {
  const RunSession::StartPose& start = session.start;
  player.boxCenter = (start.position - player.position) + player.boxCenter;
  player.position = start.position;
  player.direction = start.direction;
  player.yaw = start.playerYaw;
  cameraYaw = start.cameraYaw;
  cameraPitch = kStartCameraPitch;
  session.restart();
  recorder.begin(runStart());
  mapView.seen.clear();
  lookAround();
}

// Third-person, first-person, free camera, and round again. The free camera
// always starts with the keys flying the camera.
void Game::nextCameraMode() {
  if (!firstPerson && !freeCamera) {
    firstPerson = true;
  } else if (!freeCamera) {
    firstPerson = false;
    freeCamera = true;
    freeCameraPlayerControl = false;
  } else {
    firstPerson = false;
    freeCamera = false;
  }
}

void Game::releaseHeldInput() {
  letterKeys.fill(false);
  leftButtonDown = false;
  ctrlDown = false;
  shiftDown = false;
  spaceDown = false;
  settings.keys.releaseAll();
}

// Keys and buttons released in another window never reach the game, so
// losing the focus lets go of everything held and pauses, so the clock of
// a run never counts time spent elsewhere; the pointer is freed and shown
// so it can be used elsewhere. Alt is a toggle, not a held key: kept.
void Game::onFocusLost() {
  windowState.focused = false;
  if (!panels.paused) pauseGame();
  releaseHeldInput();
  if (display) {
    al_ungrab_mouse();
    al_show_mouse_cursor(display);
  }
}

// Back in the window, still paused: P or a click goes on.
void Game::onFocusGained() {
  windowState.focused = true;
  windowState.pointer.forget();  // it comes back from wherever it was
}

void Game::pauseGame() {
  panels.paused = true;
  resetPauseMenu(*this);
  releaseHeldInput();
  sound.setLoop(false);
  sound.play(Sound::Click);
  if (display) {
    al_ungrab_mouse();
    al_show_mouse_cursor(display);
  }
}

void Game::resumeGame() {
  panels.paused = false;
  windowState.pointer.forget();  // the pointer wandered while paused
  mouseX = windowWidth / 2;
  mouseY = windowHeight / 2;
  // The particles integrate over real time: none passed while paused.
  particles.restartClock();
  sound.play(Sound::Click);
  if (display) {
    al_grab_mouse(display);
    al_hide_mouse_cursor(display);
  }
}

void Game::onResize() {
  if (display == nullptr) return;
  al_acknowledge_resize(display);
  al_set_target_backbuffer(display);
  windowWidth = al_get_display_width(display);
  windowHeight = al_get_display_height(display);
  glViewport(0, 0, windowWidth, windowHeight);
  if (!windowState.fullscreen) {
    windowState.windowedWidth = windowWidth;
    windowState.windowedHeight = windowHeight;
  }
  // The pointer is kept at the centre of the new size.
  mouseX = windowWidth / 2;
  mouseY = windowHeight / 2;
  windowState.pointer.forget();
  redraw = true;
}

// Fills the screen, or goes back to the window's own size. A window
// manager does it on the fullscreen flag; without one (a bare X server)
// nothing would, so the window is also sized to the screen by hand: first,
// since a window flagged fullscreen can no longer be resized, and back to
// its own size after the flag is cleared. Without a window manager the flag
// is left alone: Allegro would wait a second for an answer that never
// comes. F11 pressed again while a toggle was under way is dropped, so
// presses in a row never queue up a second's wait each.
void Game::toggleFullscreen() {
  if (display == nullptr) return;
  const bool on = !windowState.fullscreen;
  windowState.fullscreen = on;
  const bool managed = windowManagerRunning();
  // A resize to the size the window has already is never answered either.
  auto resizeTo = [&](int w, int h) {
    if (w != al_get_display_width(display) || h != al_get_display_height(display))
      al_resize_display(display, w, h);
  };
  if (on) {
    ALLEGRO_MONITOR_INFO monitor{};
    if (al_get_monitor_info(0, &monitor)) {
      al_set_window_position(display, monitor.x1, monitor.y1);
      resizeTo(monitor.x2 - monitor.x1, monitor.y2 - monitor.y1);
    }
    if (managed) al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, true);
  } else {
    if (managed) al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, false);
    resizeTo(windowState.windowedWidth, windowState.windowedHeight);
  }
  onResize();
  windowState.toggleDoneAt = al_get_time();
}

void Game::onMouseAxes(const ALLEGRO_MOUSE_EVENT& mouse) {
  // One wheel step is one degree of view, within the bounds of the lens.
  zoom = clampZoom(zoom + static_cast<float>(mouse.dz), fieldOfView);
  mouseX += mouse.dx;
  mouseY += mouse.dy;
  if (mouseX < 0)
    mouseX = 0;
  else if (mouseX > windowWidth)
    mouseX = windowWidth;
  if (mouseY < 0)
    mouseY = 0;
  else if (mouseY > windowHeight)
    mouseY = windowHeight;
  // The real pointer goes back to the centre; Allegro reports that move as a
  // warp, which never counts as motion (app/PointerTracker.h).
  if (display) {
    al_set_mouse_xy(display, windowWidth / 2, windowHeight / 2);
    // Allegro leaves the move in its connection's buffer, which it sends to
    // the X server about ten times a second: meanwhile the pointer runs on
    // from where it was and a quick motion takes it past the window's edge,
    // where its motion is lost. Asking where the pointer is sends the move
    // at once (the answer is not needed).
    int x = 0, y = 0;
    al_get_mouse_cursor_position(&x, &y);
  }
}
