#include <algorithm>
#include <cmath>
#include <cstdio>

#include "world/Collision.h"
#include "world/FollowCamera.h"
#include "app/Game.h"

namespace {

// sin, cos and sqrt are taken in double precision on the single-precision
// argument and rounded back: the camera's and the player's numbers are
// pinned to that rounding (MovementTest, FrameMathTest).
float sinf64(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosf64(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
float sqrtf64(float a) { return static_cast<float>(std::sqrt(static_cast<double>(a))); }

// The quarter turn between the look direction and the camera's right, and
// the pitch limit: 1.57, not pi / 2.
constexpr float kQuarterTurn = 1.57f;
constexpr float kWalkStep = 0.1f;
constexpr float kRunStep = 1.0f;
constexpr float kHeadHeight = FollowCamera::kHeadHeight;

}  // namespace

void Game::tick() {
  counters.ticks.fetch_add(1, std::memory_order_relaxed);
  redraw = true;
  // A save over the maze is played at once, paused or not: the designer's
  // editor has the focus while they draw.
  if (levelWatcher.poll()) reloadLevel();
  // Paused: nothing moves and the clock stands; frames still show the panel.
  if (panels.paused) return;
  updateCamera();
  const glm::vec3 before = player.position;
  TickMotion& motion = sound.motion;
  motion = TickMotion{};
  // Once the run is won the player stands where it won; the camera turns on.
  if (!(freeCamera && !freeCameraPlayerControl) && !session.playerHeld()) movePlayer();
  motion.won = session.tick(before, player.position);
  motion.distance = glm::length(player.position - before);
  motion.running = shiftDown;
  motion.emitting = leftButtonDown;
  sound.play(sound.cues.update(motion));
  lookAround();
  if (!freeCamera) {
    // Behind the head point along the look direction, or at it; pulled in
    // in front of a wall or the floor.
    float e = firstPerson ? 0.0f : followDistance();
    const glm::vec3& p = player.position;
    cameraPosition = glm::vec3(p.x - cameraDirection.x * e,
                               (p.y + kHeadHeight) - cameraDirection.y * e,
                               p.z - cameraDirection.z * e);
  }

  // The emitter sits a unit above the feet and throws along the heading,
  // upward at 3 before the spread.
  const glm::vec3& d = player.direction;
  particles.emitterPosition = player.position + glm::vec3(0.0f, 1.0f, 0.0f);
  float l = 1.0f / sqrtf64(d.y * d.y + d.x * d.x + d.z * d.z);
  glm::vec3 n = l * d;
  particles.emitterVelocity = glm::vec3(n.x * 10.0f, (n.y + 1.0f) * 3.0f, n.z * 10.0f);
  particles.update(cameraPosition, leftButtonDown);
}

void Game::lookAround() {
  if (sceneStack.size() > 1 && sceneStack[1] != nullptr)
    mapView.seen.lookFrom(sceneStack[1]->cellKinds, player.position, cellSize);
}

float Game::followDistance() {
  glm::vec3 head = player.position + glm::vec3(0.0f, kHeadHeight, 0.0f);
  return followCamera.update(mazeGrid, cellSize, wallHeight, head, cameraDirection);
}

void Game::updateCamera() {
  int cx = windowWidth / 2;
  int cy = windowHeight / 2;
  // Motion to the right lowers the yaw; motion downward looks further down.
  cameraYaw = cameraYaw + static_cast<float>(cx - mouseX) * mouseSensitivity;
  // Inverted look (a setting): motion downward looks up instead.
  float lookY = settings.invertLook ? -mouseSensitivity : mouseSensitivity;
  cameraPitch = cameraPitch + static_cast<float>(cy - mouseY) * lookY;
  if (cameraPitch > kQuarterTurn)
    cameraPitch = kQuarterTurn;
  else if (cameraPitch < -kQuarterTurn)
    cameraPitch = -kQuarterTurn;
  mouseX = cx;
  mouseY = cy;

  float cp = cosf64(cameraPitch);
  cameraDirection = glm::vec3(sinf64(cameraYaw) * cp, sinf64(cameraPitch), cosf64(cameraYaw) * cp);
  float a = cameraYaw - kQuarterTurn;
  cameraRight = glm::vec3(sinf64(a), 0.0f, cosf64(a));
  cameraUp = glm::cross(cameraRight, cameraDirection);

  if (freeCamera && !freeCameraPlayerControl) {
    // One unit per key per tick, along the full look direction.
    if (letterKeys[22]) cameraPosition += cameraDirection;  // W
    if (letterKeys[0]) cameraPosition -= cameraRight;       // A
    if (letterKeys[18]) cameraPosition -= cameraDirection;  // S
    if (letterKeys[3]) cameraPosition += cameraRight;       // D
    if (spaceDown) cameraPosition += glm::vec3(0.0f, 1.0f, 0.0f);
    if (ctrlDown) cameraPosition -= glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

void Game::movePlayer() {
  float step = shiftDown ? kRunStep : kWalkStep;
  const glm::vec3 p0 = player.position;

  // The look direction laid flat.
  float a = cameraYaw - kQuarterTurn;
  glm::vec3 f(cosf64(a), 0.0f, -sinf64(a));

  bool w = letterKeys[22], left = letterKeys[0], s = letterKeys[18], d = letterKeys[3];
  // Opposite keys cancel exactly: a pair held together counts as neither.
  // Adding and taking away the same vector would leave a rounding residue
  // that the normalisation below blows up into a full step.
  if (w && s) w = s = false;
  if (left && d) left = d = false;
  glm::vec3 m(0.0f);
  if (w) m = f;
  if (left) m = m - cameraRight;
  if (s) m = m - f;
  if (d) m = m + cameraRight;
  if ((w || left || s || d) && m != glm::vec3(0.0f))
    m = m * (1.0f / sqrtf64(m.x * m.x + m.y * m.y + m.z * m.z));  // diagonals are not faster

  if (freeCamera && !freeCameraPlayerControl) return;

  // Probe each axis alone, so the player slides along a wall it meets.
  glm::vec3 pz(p0.x, p0.y, p0.z + m.z * step);
  glm::vec3 px(p0.x + m.x * step, p0.y, p0.z);
  auto boxAt = [&](const glm::vec3& probe) {
    glm::vec3 c = player.boxCenter + (probe - p0);
    return ProbeBox{c.x, c.z, player.boxHalfSize.x, player.boxHalfSize.z};
  };
  ProbeHits hits = probeNearbyCells(mazeGrid, cellSize, boxAt(px), boxAt(pz));
  // A wall stopped some of the motion wanted: the bump's cue.
  sound.motion.blocked = (hits.hitX && m.x != 0.0f) || (hits.hitZ && m.z != 0.0f);

  glm::vec3 position = p0;
  glm::vec3 heading(0.0f);
  if (hits.hitZ && hits.hitX) {
    heading = glm::vec3(0.0f);  // no move, heading unchanged
  } else if (hits.hitZ) {
    position = px;
    heading = glm::vec3(m.x, 0.0f, 0.0f);
  } else if (hits.hitX) {
    position = pz;
    heading = glm::vec3(0.0f, 0.0f, m.z);
  } else {
    position = p0 + m * step;
    heading = m;
  }
  // With the button held the player faces where the camera looks, moving or not.
  if (leftButtonDown && !(hits.hitZ && hits.hitX)) heading = f;
  if (heading != glm::vec3(0.0f)) player.direction = heading;

  if (position != p0) {
    player.boxCenter += position - p0;
    player.position = position;
  }
}
