/*
 * Races a second, private Game against the live one by feeding it the recorded inputs of the
 * maze's best run. prepare() plays that recording through once to time the split points and check
 * its ending, then rewinds it to the moment before the runner sets off. follow() must then run
 * once after each live tick, as it advances the private game by one input and compares the live
 * player's distance with the split points. Both measure distance through stepsAt(), on the step
 * map built from the live scene.
 */
#include "app/Ghost.h"

#include <cmath>

#include "app/Game.h"
#include "app/RunArchive.h"
#include "world/WayOutSteps.h"

// Defined here, where Game is a complete type, because the header only forward-declares it and
// unique_ptr needs the whole type to delete it.
Ghost::Ghost() = default;
Ghost::~Ghost() = default;

void Ghost::clear() {
  runner.reset();
  best = RunFile{};
  next = 0;
  steps.clear();
  split = 0;
  splitDifference = 0;
  splitTicksLeft = 0;
  for (int k = 0; k < kSplits; ++k) {
    splitSteps[k] = -1;
    bestSplit[k] = 0;
    passed[k] = false;
  }
}

// Cell centres lie at multiples of cellSize, hence the rounding: with cells 2 wide, x = 2.9 gives
// 1.45, so column 1. The range is checked while still in floats, since converting an out-of-range
// float to an integer is undefined.
int32_t Ghost::stepsAt(const glm::vec3& p) const {
  if (cellSize <= 0.0f || !std::isfinite(p.x) || !std::isfinite(p.z)) return -1;
  const float fx = std::round(p.x / cellSize), fz = std::round(p.z / cellSize);
  if (fx < 0.0f || fz < 0.0f || fx >= static_cast<float>(width) || fz >= static_cast<float>(height)) return -1;
  const size_t i = static_cast<size_t>(fz) * static_cast<size_t>(width) + static_cast<size_t>(fx);
  return i < steps.size() ? steps[i] : -1;
}

void Ghost::prepare(const Game& live) {
  clear();
  if (!live.session.bestTicks || live.sceneStack.size() < 2 || live.sceneStack[1] == nullptr) return;
  if (!bestRunOf(live.session.mazeHash, *live.session.bestTicks, best) || !best.inputsDamage.empty()) {
    best = RunFile{};
    return;
  }
  auto game = std::make_unique<Game>(NoRun{});
  game->setWindowDefaults();
  game->setCameraDefaults();
  game->setInputDefaults();
  game->mouseSensitivity = best.mouseSensitivity;
  game->settings.invertLook = best.invertLook;
  game->loadToolLevelLike(live);

  const Scene& scene = *live.sceneStack[1];
  width = scene.mazeWidth;
  height = scene.mazeHeight;
  cellSize = live.cellSize;
  steps = stepsToWayOut(scene.cellKinds, width, height);
  const int32_t from = stepsAt(best.start.position);
  // A start 40 steps out puts the splits at 30, 20 and 10. Four steps is the least that keeps them
  // distinct and above zero (3, 2, 1); below that they are all -1, which means unused.
  for (int k = 0; k < kSplits; ++k)
    splitSteps[k] = from >= kSplits + 1 ? from * (kSplits - k) / (kSplits + 1) : -1;

  // Played through once: the tick it set off on, its times at the split
  // points, and that it ends as it says (a run that does not is no ghost).
  game->beginRunAt(best.start);
  size_t setOff = best.inputs.size();
  for (size_t t = 0; t < best.inputs.size(); ++t) {
    game->simulate(best.inputs[t]);
    // Index of the input that started the clock. If that is input 12, inputs 0 to 11 are replayed
    // below and follow() begins with 12.
    if (setOff == best.inputs.size() && game->session.run.started) setOff = t;
    const int32_t s = stepsAt(game->player.position);
    for (int k = 0; k < kSplits; ++k)
      if (bestSplit[k] == 0 && splitSteps[k] >= 0 && s >= 0 && s <= splitSteps[k])
        bestSplit[k] = game->session.run.ticks;
  }
  if (!game->session.run.won() || game->session.run.ticks != best.clockTicks) {
    clear();
    return;
  }
  // Back at its start, standing there up to the tick it sets off on.
  game->beginRunAt(best.start);
  for (size_t t = 0; t < setOff; ++t) game->simulate(best.inputs[t]);
  next = setOff;
  runner = std::move(game);
  modelYaw = live.player.yaw;
}

// The countdown comes first, so it runs on whatever returns early below, and a split set in this
// call keeps its full time.
void Ghost::follow(const Game& live) {
  if (splitTicksLeft > 0) --splitTicksLeft;
  if (runner == nullptr || !live.session.run.started) return;
  if (next < best.inputs.size()) runner->simulate(best.inputs[next++]);
  if (live.session.run.won()) return;
  const int32_t s = stepsAt(live.player.position);
  for (int k = 0; k < kSplits; ++k) {
    if (passed[k] || splitSteps[k] < 0 || s < 0 || s > splitSteps[k]) continue;
    // Marked even when the best run has no time here, so that each split is judged once. If one
    // tick crosses several, the last one timed is shown.
    passed[k] = true;
    if (bestSplit[k] == 0) continue;
    split = k + 1;
    // Signed before subtracting, as unsigned would wrap: 600 ticks against 660 gives -60, ahead by
    // a second.
    splitDifference = static_cast<int32_t>(live.session.run.ticks) - static_cast<int32_t>(bestSplit[k]);
    splitTicksLeft = kSplitShownTicks;
  }
}

glm::vec3 Ghost::position() const { return runner ? runner->player.position : glm::vec3(0.0f); }
glm::vec3 Ghost::direction() const { return runner ? runner->player.direction : glm::vec3(0.0f, 0.0f, 1.0f); }
