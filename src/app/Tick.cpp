// The tick: the input read once, the simulation (camera, movement and
// collision, the run's clock), then what is heard and seen of it.
#include <cmath>
#include <cstring>

#include <filesystem>

#include "app/Game.h"
#include "app/RunArchive.h"
#include "base/AssetPaths.h"
#include "cli/CommandLine.h"
#include "world/Collision.h"
#include "world/FollowCamera.h"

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
  playTick();
}

void Game::playTick() {
  menuPlayTick(*this);  // the notices and the hint count down, paused or not
  // A save over the maze is played, paused or not (the designer's editor
  // has the focus while they draw): asked for here, carried out by the
  // event loop once this tick is done.
  if (level.watcher.poll()) level.ask(LevelChange::Reload);
  // Paused: nothing moves and the clock stands; frames still show the panel.
  if (panels.paused) return;
  if (replay.active) {
    // A run watched: its inputs, not the player's.
    replayTick();
    lookAround();
    feedParticles(!replay.ended() && replay.at > 0 && replay.run.inputs[replay.at - 1].button);
    return;
  }
  const TickInput input = readInput();
  takeInput();
  const PlayerMotion motion = simulate(input);
  recorder.record(input, simulationChecksum());
  // A won run is kept as a run file, to be played again and raced.
  if (motion.won && session.keepsRecords) keepWonRun(recordedRun(), session.newBest);
  // The campaign's progress, and the result screen of a game from the title screen.
  if (motion.won) menuPlayWon(*this);
  // The best run raced: it starts again with the run (R, after a new best
  // too: the new one), and goes on a tick with each of the player's.
  if (input.restart) ghost.prepare(*this);
  ghost.follow(*this);

  // What the tick did, heard and seen: none of it feeds the simulation.
  TickMotion heard;
  heard.distance = motion.distance;
  heard.running = input.run;
  heard.blocked = motion.blocked;
  heard.emitting = input.button;
  heard.won = motion.won;
  sound.play(sound.cues.update(heard));
  lookAround();
  feedParticles(input.button);
}

void Game::feedParticles(bool emitting) {
  // The emitter sits a unit above the feet and throws along the heading,
  // upward at 3 before the spread.
  const glm::vec3& d = player.direction;
  particles.emitterPosition = player.position + glm::vec3(0.0f, 1.0f, 0.0f);
  float l = 1.0f / sqrtf64(d.y * d.y + d.x * d.x + d.z * d.z);
  glm::vec3 n = l * d;
  particles.emitterVelocity = glm::vec3(n.x * 10.0f, (n.y + 1.0f) * 3.0f, n.z * 10.0f);
  particles.update(cameraPosition, emitting && settings.showParticles);
}

TickInput Game::readInput() const {
  TickInput in;
  // letterKeys is indexed by Allegro key code - 1 (ALLEGRO_KEY_A is 1).
  in.forward = letterKeys[ALLEGRO_KEY_W - ALLEGRO_KEY_A];
  in.back = letterKeys[ALLEGRO_KEY_S - ALLEGRO_KEY_A];
  in.left = letterKeys[ALLEGRO_KEY_A - ALLEGRO_KEY_A];
  in.right = letterKeys[ALLEGRO_KEY_D - ALLEGRO_KEY_A];
  in.run = shiftDown;
  in.up = spaceDown;
  in.down = ctrlDown;
  in.button = leftButtonDown;
  in.firstPerson = firstPerson;
  in.freeCamera = freeCamera;
  in.freeCameraPlayerControl = freeCameraPlayerControl;
  in.restart = presses.restart;
  in.lookX = mouseX - windowWidth / 2;
  in.lookY = mouseY - windowHeight / 2;
  in.zoom = zoom;
  return in;
}

void Game::takeInput() {
  mouseX = windowWidth / 2;
  mouseY = windowHeight / 2;
  presses = TickPresses{};
}

PlayerMotion Game::simulate(const TickInput& input) {
  firstPerson = input.firstPerson;
  freeCamera = input.freeCamera;
  freeCameraPlayerControl = input.freeCameraPlayerControl;
  zoom = input.zoom;
  if (input.restart) restartRun();
  updateCamera(input);
  const glm::vec3 before = player.position;
  PlayerMotion motion;
  // Once the run is won the player stands where it won; the camera turns on.
  if (!(freeCamera && !freeCameraPlayerControl) && !session.playerHeld()) motion = movePlayer(input);
  motion.won = session.tick(before, player.position);
  motion.moved = player.position != before;
  motion.distance = glm::length(player.position - before);
  if (!freeCamera) {
    // Behind the head point along the look direction, or at it; pulled in
    // in front of a wall or the floor.
    float e = firstPerson ? 0.0f : followDistance();
    const glm::vec3& p = player.position;
    cameraPosition = glm::vec3(p.x - cameraDirection.x * e,
                               (p.y + kHeadHeight) - cameraDirection.y * e,
                               p.z - cameraDirection.z * e);
  }
  return motion;
}

RunFile Game::recordedRun() const {
  RunFile run;
  run.gameVersion = kTarvishVersion;
  run.mazeHash = session.mazeHash;
  if (sceneStack.size() > 1 && sceneStack[1] != nullptr) {
    run.mazeWidth = static_cast<uint32_t>(sceneStack[1]->mazeWidth);
    run.mazeHeight = static_cast<uint32_t>(sceneStack[1]->mazeHeight);
  }
  const LevelSource& source = level.source;
  if (source.isRandom()) {
    run.randomSize = static_cast<uint32_t>(source.randomSize);
    run.randomSeed = source.seed;
  } else {
    // Where it was played from, whatever folder the run is verified in.
    std::error_code ignored;
    const std::string path = source.path.empty() ? assetPath(asset::kMaze) : source.path;
    run.mazePath = std::filesystem::absolute(path, ignored).string();
  }
  run.mouseSensitivity = mouseSensitivity;
  run.invertLook = settings.invertLook;
  run.start = recorder.start();
  run.result = session.run.escaped ? RunResult::Escaped
               : session.run.reachedGoal ? RunResult::ReachedGoal
                                         : RunResult::Unfinished;
  run.clockTicks = session.run.ticks;
  run.inputs = recorder.inputs();
  const uint32_t ticks = static_cast<uint32_t>(run.inputs.size());
  for (uint32_t t = 0; t < ticks; ++t)
    if (checksumKeptAfter(t, ticks)) run.checksums.push_back(recorder.checksums()[t]);
  return run;
}

SimulationState Game::simulationState() const {
  SimulationState s;
  s.position = player.position;
  s.boxCenter = player.boxCenter;
  s.direction = player.direction;
  s.modelYaw = player.yaw;
  s.cameraPosition = cameraPosition;
  s.cameraDirection = cameraDirection;
  s.cameraUp = cameraUp;
  s.cameraRight = cameraRight;
  s.cameraYaw = cameraYaw;
  s.cameraPitch = cameraPitch;
  s.followDistance = followCamera.distance;
  s.zoom = zoom;
  s.firstPerson = firstPerson;
  s.freeCamera = freeCamera;
  s.freeCameraPlayerControl = freeCameraPlayerControl;
  s.started = session.run.started;
  s.escaped = session.run.escaped;
  s.reachedGoal = session.run.reachedGoal;
  s.ticks = session.run.ticks;
  s.noticeTicksLeft = session.noticeTicksLeft;
  s.newBest = session.newBest;
  std::memcpy(s.result, session.result, sizeof s.result);
  return s;
}

void Game::restoreSimulation(const SimulationState& s) {
  player.position = s.position;
  player.boxCenter = s.boxCenter;
  player.direction = s.direction;
  player.yaw = s.modelYaw;
  cameraPosition = s.cameraPosition;
  cameraDirection = s.cameraDirection;
  cameraUp = s.cameraUp;
  cameraRight = s.cameraRight;
  cameraYaw = s.cameraYaw;
  cameraPitch = s.cameraPitch;
  followCamera.distance = s.followDistance;
  zoom = s.zoom;
  firstPerson = s.firstPerson;
  freeCamera = s.freeCamera;
  freeCameraPlayerControl = s.freeCameraPlayerControl;
  session.run.started = s.started;
  session.run.escaped = s.escaped;
  session.run.reachedGoal = s.reachedGoal;
  session.run.ticks = s.ticks;
  session.noticeTicksLeft = s.noticeTicksLeft;
  session.newBest = s.newBest;
  std::memcpy(session.result, s.result, sizeof session.result);
}

RunStart Game::runStart() const {
  RunStart s;
  s.position = player.position;
  s.boxCenter = player.boxCenter;
  s.direction = player.direction;
  s.cameraYaw = cameraYaw;
  s.cameraPitch = cameraPitch;
  s.cameraPosition = cameraPosition;
  s.followDistance = followCamera.distance;
  return s;
}

void Game::beginRunAt(const RunStart& s) {
  player.position = s.position;
  player.boxCenter = s.boxCenter;
  player.direction = s.direction;
  cameraYaw = s.cameraYaw;
  cameraPitch = s.cameraPitch;
  cameraPosition = s.cameraPosition;
  followCamera.distance = s.followDistance;
  session.restart();
  recorder.begin(s);
}

uint64_t Game::simulationChecksum() const {
  // The state's bits 32 at a time, mixed a 64-bit word at a time: every
  // tick pays for it, so a few dozen cycles, not a byte at a time. The
  // camera's direction and its right and up come from its yaw and pitch.
  uint32_t words[18] = {};
  size_t n = 0;
  auto put = [&](float f) { std::memcpy(&words[n++], &f, sizeof f); };
  for (const glm::vec3* v : {&player.position, &player.boxCenter, &player.direction, &cameraPosition}) {
    put(v->x);
    put(v->y);
    put(v->z);
  }
  put(cameraYaw);
  put(cameraPitch);
  put(followCamera.distance);
  put(zoom);
  words[n++] = static_cast<uint32_t>(firstPerson | freeCamera << 1 | freeCameraPlayerControl << 2 |
                                     session.run.started << 3 | session.run.won() << 4);
  words[n++] = session.run.ticks;
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (size_t i = 0; i < n; i += 2) {
    h = (h ^ (words[i] | static_cast<uint64_t>(words[i + 1]) << 32)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
  }
  return h;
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
  const TickInput input = readInput();
  mouseX = windowWidth / 2;  // the gathered motion is used up
  mouseY = windowHeight / 2;
  updateCamera(input);
}

void Game::updateCamera(const TickInput& input) {
  // Motion to the right lowers the yaw; motion downward looks further down.
  // (The centre minus where the pointer went, as whole pixels, then times
  // the sensitivity.)
  cameraYaw = cameraYaw + static_cast<float>(-input.lookX) * mouseSensitivity;
  // Inverted look (a setting): motion downward looks up instead.
  float lookY = settings.invertLook ? -mouseSensitivity : mouseSensitivity;
  cameraPitch = cameraPitch + static_cast<float>(-input.lookY) * lookY;
  if (cameraPitch > kQuarterTurn)
    cameraPitch = kQuarterTurn;
  else if (cameraPitch < -kQuarterTurn)
    cameraPitch = -kQuarterTurn;

  float cp = cosf64(cameraPitch);
  cameraDirection = glm::vec3(sinf64(cameraYaw) * cp, sinf64(cameraPitch), cosf64(cameraYaw) * cp);
  float a = cameraYaw - kQuarterTurn;
  cameraRight = glm::vec3(sinf64(a), 0.0f, cosf64(a));
  cameraUp = glm::cross(cameraRight, cameraDirection);

  if (freeCamera && !freeCameraPlayerControl) {
    // One unit per key per tick, along the full look direction.
    if (input.forward) cameraPosition += cameraDirection;
    if (input.left) cameraPosition -= cameraRight;
    if (input.back) cameraPosition -= cameraDirection;
    if (input.right) cameraPosition += cameraRight;
    if (input.up) cameraPosition += glm::vec3(0.0f, 1.0f, 0.0f);
    if (input.down) cameraPosition -= glm::vec3(0.0f, 1.0f, 0.0f);
  }
}

void Game::movePlayer() { movePlayer(readInput()); }

PlayerMotion Game::movePlayer(const TickInput& input) {
  PlayerMotion motion;
  float step = input.run ? kRunStep : kWalkStep;
  const glm::vec3 p0 = player.position;

  // The look direction laid flat.
  float a = cameraYaw - kQuarterTurn;
  glm::vec3 f(cosf64(a), 0.0f, -sinf64(a));

  bool w = input.forward, left = input.left, s = input.back, d = input.right;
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

  if (freeCamera && !freeCameraPlayerControl) return motion;

  // Probe each axis alone, so the player slides along a wall it meets.
  glm::vec3 pz(p0.x, p0.y, p0.z + m.z * step);
  glm::vec3 px(p0.x + m.x * step, p0.y, p0.z);
  auto boxAt = [&](const glm::vec3& probe) {
    glm::vec3 c = player.boxCenter + (probe - p0);
    return ProbeBox{c.x, c.z, player.boxHalfSize.x, player.boxHalfSize.z};
  };
  ProbeHits hits = probeNearbyCells(mazeGrid, cellSize, boxAt(px), boxAt(pz));
  // A wall stopped some of the motion wanted: the bump's cue.
  motion.blocked = (hits.hitX && m.x != 0.0f) || (hits.hitZ && m.z != 0.0f);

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
  if (input.button && !(hits.hitZ && hits.hitX)) heading = f;
  if (heading != glm::vec3(0.0f)) player.direction = heading;

  if (position != p0) {
    player.boxCenter += position - p0;
    player.position = position;
  }
  motion.moved = position != p0;
  return motion;
}
