// A run file watched in the window (app/Replay.h): the game's side of it.
// The simulation is the very one play runs (simulate), fed the run's
// inputs; the viewer's camera is applied after it for the frame and taken
// back before the next tick of the run.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/Game.h"
#include "base/PrintablePath.h"
#include "gfx/GLErrors.h"
#include "gfx/ImageEncode.h"
#include "world/FollowCamera.h"

namespace {

// The pitch the viewer's free camera may look up or down to: as the
// player's camera, 1.57 (not pi / 2).
constexpr float kPitchLimit = 1.57f;

}  // namespace

bool Game::startReplay() {
  Replay& r = replay;
  if (sceneStack.size() < 2 || sceneStack[1] == nullptr || session.mazeHash != r.run.mazeHash) {
    std::fprintf(stderr, "tarvish: the run cannot be shown: the maze has changed since this run\n");
    r.failed = true;
    return false;
  }
  // Watched, not played: nothing of it is kept, and no ghost races it.
  session.keepsRecords = false;
  ghost.clear();
  mouseSensitivity = r.run.mouseSensitivity;
  settings.invertLook = r.run.invertLook;
  // The model turns a tick at a time with the run, not a frame at a time,
  // so any moment's frame is the same however it was come to.
  player.turnRate = 0.0f;

  // Played through once: a state kept every second, the checksums looked at
  // on the way.
  beginRunAt(r.run.start);
  const uint32_t ticks = r.length();
  uint32_t parted = ticks;
  size_t next = 0;
  r.kept.clear();
  r.kept.reserve(ticks / Replay::kKeptEvery + 1);
  for (uint32_t t = 0; t < ticks; ++t) {
    if (t % Replay::kKeptEvery == 0) r.kept.push_back(simulationState());
    playReplayTick(t);
    if (r.run.inputsDamage.empty() && checksumKeptAfter(t, ticks) && parted == ticks &&
        next < r.run.checksums.size() && simulationChecksum() != r.run.checksums[next])
      parted = t;
    if (r.run.inputsDamage.empty() && checksumKeptAfter(t, ticks)) ++next;
  }
  if (r.kept.empty()) r.kept.push_back(simulationState());
  if (!r.run.inputsDamage.empty())
    std::printf("Replay: %s; it is shown as far as it reads.\n", r.run.inputsDamage.c_str());
  else if (parted < ticks)
    std::printf("Replay: the run parts from its record at tick %u; it is shown as this game plays it.\n",
                parted);
  r.active = true;
  seekReplay(r.screenshotPath.empty() ? 0 : std::min(r.screenshotTick, ticks));
  return true;
}

void Game::playReplayTick(uint32_t t) {
  simulate(replay.run.inputs[t]);
  player.yaw = turnTowardHeading(player.yaw, 1.0f, player.direction);
}

void Game::playReplayTicks(uint32_t n) {
  Replay& r = replay;
  restoreSimulation(r.state);
  for (uint32_t i = 0; i < n && !r.ended(); ++i) playReplayTick(r.at++);
  r.state = simulationState();
}

void Game::seekReplay(uint32_t tick) {
  Replay& r = replay;
  tick = std::min(tick, r.length());
  const size_t k = std::min<size_t>(tick / Replay::kKeptEvery, r.kept.size() - 1);
  restoreSimulation(r.kept[k]);
  r.at = static_cast<uint32_t>(k) * Replay::kKeptEvery;
  while (r.at < tick) playReplayTick(r.at++);
  r.state = simulationState();
  applyReplayView();
}

void Game::replayTick() {
  playReplayTicks(replay.ticksThisTick());
  applyReplayView();
}

void Game::applyReplayView() {
  Replay& r = replay;
  const int cx = windowWidth / 2, cy = windowHeight / 2;
  const int lookX = mouseX - cx, lookY = mouseY - cy;
  mouseX = cx;  // the pointer turns the viewer's camera alone
  mouseY = cy;
  switch (r.view) {
    case Replay::View::AsPlayed:
      break;
    case Replay::View::Head:
      cameraPosition = player.position + glm::vec3(0.0f, FollowCamera::kHeadHeight, 0.0f);
      firstPerson = true;
      freeCamera = false;
      break;
    case Replay::View::Free: {
      r.eyeYaw -= static_cast<float>(lookX) * mouseSensitivity;
      r.eyePitch = std::clamp(r.eyePitch - static_cast<float>(lookY) * mouseSensitivity, -kPitchLimit,
                              kPitchLimit);
      const float cp = std::cos(r.eyePitch);
      const glm::vec3 direction(std::sin(r.eyeYaw) * cp, std::sin(r.eyePitch), std::cos(r.eyeYaw) * cp);
      const float a = r.eyeYaw - kPitchLimit;
      const glm::vec3 right(std::sin(a), 0.0f, std::cos(a));
      // A unit a tick each way, as the game's own free camera flies.
      if (letterKeys[ALLEGRO_KEY_W - ALLEGRO_KEY_A]) r.eye += direction;
      if (letterKeys[ALLEGRO_KEY_S - ALLEGRO_KEY_A]) r.eye -= direction;
      if (letterKeys[ALLEGRO_KEY_A - ALLEGRO_KEY_A]) r.eye -= right;
      if (letterKeys[ALLEGRO_KEY_D - ALLEGRO_KEY_A]) r.eye += right;
      if (spaceDown) r.eye.y += 1.0f;
      if (ctrlDown) r.eye.y -= 1.0f;
      cameraPosition = r.eye;
      cameraDirection = direction;
      cameraRight = right;
      cameraUp = glm::cross(right, direction);
      firstPerson = false;
      freeCamera = true;
      break;
    }
  }
}

bool Game::onReplayKey(int keycode) {
  Replay& r = replay;
  switch (keycode) {
    case ALLEGRO_KEY_P:
      // The game's own pause (the focus went elsewhere) goes on first.
      if (panels.paused)
        resumeGame();
      else
        r.paused = !r.paused;
      return true;
    case ALLEGRO_KEY_OPENBRACE:
      r.speed = std::max(Replay::kSlowest, r.speed - 1);
      return true;
    case ALLEGRO_KEY_CLOSEBRACE:
      r.speed = std::min(Replay::kFastest, r.speed + 1);
      return true;
    case ALLEGRO_KEY_FULLSTOP:
      if (r.paused) {
        playReplayTicks(1);
        applyReplayView();
      }
      return true;
    case ALLEGRO_KEY_LEFT:
      seekReplay(r.at > Replay::kSeekTicks ? r.at - Replay::kSeekTicks : 0);
      return true;
    case ALLEGRO_KEY_RIGHT:
      seekReplay(r.at + Replay::kSeekTicks);
      return true;
    case ALLEGRO_KEY_HOME:
      seekReplay(0);
      return true;
    case ALLEGRO_KEY_END:
      seekReplay(r.length());
      return true;
    case ALLEGRO_KEY_Z:
      r.view = static_cast<Replay::View>((static_cast<int>(r.view) + 1) % 3);
      if (r.view == Replay::View::Free) {
        // The free camera sets off from the view as played.
        r.eye = r.state.cameraPosition;
        r.eyeYaw = r.state.cameraYaw;
        r.eyePitch = r.state.cameraPitch;
      }
      restoreSimulation(r.state);
      applyReplayView();
      return true;
    case ALLEGRO_KEY_R:
    case ALLEGRO_KEY_N:
      return true;  // a run watched is not run again, nor followed by another
    default:
      return false;
  }
}

bool Game::writeReplayScreenshot() {
  const std::string& path = replay.screenshotPath;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawWorld();
  drawOverlay();
  std::vector<uint8_t> pixels(static_cast<size_t>(windowWidth) * static_cast<size_t>(windowHeight) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, windowWidth, windowHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  counters.openglErrors += reportOpenGlErrors("in the replay's screenshot", counters.frames);
  // OpenGL's rows run from the bottom up; the picture's from the top.
  const size_t row = static_cast<size_t>(windowWidth) * 3;
  for (size_t top = 0, bottom = static_cast<size_t>(windowHeight) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<ptrdiff_t>(bottom * row));
  RgbRows rows;
  rows.width = windowWidth;
  rows.height = windowHeight;
  rows.pitch = static_cast<ptrdiff_t>(row);
  rows.pixels = pixels.data();
  const std::string failure = writePngFile(path, rows);
  if (!failure.empty()) {
    std::fprintf(stderr, "tarvish: could not write %s: %s.\n", printablePath(path).c_str(), failure.c_str());
    replay.failed = true;
    return false;
  }
  std::printf("Wrote the frame at tick %u to %s.\n", replay.at, printablePath(path).c_str());
  return true;
}
