#include "app/Camera.h"
#include "app/Game.h"

void Game::runEventLoop() {
  al_set_target_backbuffer(display);
  al_start_timer(timer);
  while (!quit) {
    ALLEGRO_EVENT event;
    al_wait_for_event(eventQueue, &event);
    handleEvent(event);
    // Ticks are never skipped, frames are: draw only once the queue has run
    // dry, so timer events that piled up behind a slow frame all tick first.
    if (redraw && al_is_event_queue_empty(eventQueue)) drawFrame();
  }
}

void Game::handleEvent(const ALLEGRO_EVENT& event) {
  switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
      onKeyDown(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_KEY_UP:
      onKeyUp(event.keyboard.keycode);
      break;
    case ALLEGRO_EVENT_MOUSE_AXES:
      if (!windowFocused) break;  // the pointer belongs to another window now
      if (!pointerSynced) {
        // Measured from wherever the pointer was: only its wheel counts, and
        // the pointer goes to the centre from where later motions count.
        pointerSynced = true;
        ALLEGRO_MOUSE_EVENT wheelOnly = event.mouse;
        wheelOnly.dx = 0;
        wheelOnly.dy = 0;
        onMouseAxes(wheelOnly);
        break;
      }
      onMouseAxes(event.mouse);
      break;
    // Bit 0 of the button number: the left button and the middle one (3)
    // both count as the left button; the right one (2) does nothing.
    case ALLEGRO_EVENT_MOUSE_BUTTON_DOWN:
      if (event.mouse.button & 1) leftButtonDown = true;
      break;
    case ALLEGRO_EVENT_MOUSE_BUTTON_UP:
      if (event.mouse.button & 1) leftButtonDown = false;
      break;
    case ALLEGRO_EVENT_TIMER:
      tick();
      break;
    case ALLEGRO_EVENT_DISPLAY_CLOSE:
      quit = true;
      break;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
      onFocusGained();
      break;
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
      onFocusLost();
      break;
    default:  // key repeats (KEY_CHAR), pointer warps and the rest
      break;
  }
}

namespace {
// letterKeys is indexed by Allegro key code - 1 (ALLEGRO_KEY_A is 1).
constexpr int letter(int keycode) { return keycode - ALLEGRO_KEY_A; }
}  // namespace

void Game::onKeyDown(int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_A:
    case ALLEGRO_KEY_D:
    case ALLEGRO_KEY_S:
    case ALLEGRO_KEY_W:
      letterKeys[letter(keycode)] = true;
      break;
    case ALLEGRO_KEY_Z:
      nextCameraMode();
      break;
    case ALLEGRO_KEY_R:
      restartRun();
      break;
    case ALLEGRO_KEY_M:
      showMinimap = !showMinimap;
      break;
    case ALLEGRO_KEY_N:
      startNextMaze();  // only after escaping a random maze
      break;
    case ALLEGRO_KEY_SPACE:
      spaceDown = true;
      break;
    case ALLEGRO_KEY_LSHIFT:
      shiftDown = true;
      break;
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
      ctrlDown = true;
      break;
    case ALLEGRO_KEY_ALT:
      freeCameraPlayerControl = !freeCameraPlayerControl;
      break;
    default:
      break;
  }
}

void Game::onKeyUp(int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_A:
    case ALLEGRO_KEY_D:
    case ALLEGRO_KEY_S:
    case ALLEGRO_KEY_W:
      letterKeys[letter(keycode)] = false;
      break;
    case ALLEGRO_KEY_ESCAPE:  // Escape acts on release
      quit = true;
      break;
    case ALLEGRO_KEY_SPACE:
      spaceDown = false;
      break;
    case ALLEGRO_KEY_LSHIFT:
      shiftDown = false;
      break;
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:  // one flag for both: releasing either clears it
      ctrlDown = false;
      break;
    default:
      break;
  }
}

// Back to the start cell, facing and looking as at the start, the clock at
// zero; the camera mode and the particles stay as they are.
void Game::restartRun() {
  const RunSession::StartPose& start = session.start;
  player.boxCenter = (start.position - player.position) + player.boxCenter;
  player.position = start.position;
  player.direction = start.direction;
  player.yaw = start.playerYaw;
  cameraYaw = start.cameraYaw;
  cameraPitch = kStartCameraPitch;
  session.restart();
  seenCells.clear();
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
}

// Keys and buttons released in another window never reach the game, so
// losing the focus lets go of everything held; the pointer is freed and
// shown so it can be used elsewhere. Alt is a toggle, not a held key: kept.
void Game::onFocusLost() {
  windowFocused = false;
  releaseHeldInput();
  if (display) {
    al_ungrab_mouse();
    al_show_mouse_cursor(display);
  }
}

void Game::onFocusGained() {
  windowFocused = true;
  pointerSynced = false;  // it comes back from wherever it was
  if (display) {
    al_grab_mouse(display);
    al_hide_mouse_cursor(display);
  }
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
  // warp, which the loop ignores, so it never counts as motion.
  if (display) al_set_mouse_xy(display, windowWidth / 2, windowHeight / 2);
}
