// The simulation is a function of the level and the inputs alone: the same
// start and the same input stream give the very same states, tick by tick,
// whatever else the game holds (the live input state, the window's size).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <random>
#include <vector>

#include "ScopedEnv.h"
#include "ScratchFolder.h"
#include "SimulatedGame.h"

namespace {

// A player at random: keys held for a while, the pointer now and then, the
// camera stepped through its modes, R once in a while, the wheel.
class RandomPlayer {
 public:
  explicit RandomPlayer(uint64_t seed) : rng(seed) {}
  TickInput next() {
    auto chance = [this](int in) { return std::uniform_int_distribution<int>(0, in - 1)(rng) == 0; };
    for (bool* held : {&in.forward, &in.back, &in.left, &in.right, &in.run, &in.up, &in.down, &in.button})
      if (chance(20)) *held = !*held;
    in.lookX = chance(3) ? std::uniform_int_distribution<int>(-40, 40)(rng) : 0;
    in.lookY = chance(4) ? std::uniform_int_distribution<int>(-30, 30)(rng) : 0;
    if (chance(150)) {  // Z: third-person, first-person, free camera
      if (!in.firstPerson && !in.freeCamera) {
        in.firstPerson = true;
      } else if (!in.freeCamera) {
        in.firstPerson = false;
        in.freeCamera = true;
        in.freeCameraPlayerControl = false;
      } else {
        in.freeCamera = false;
      }
    }
    if (in.freeCamera && chance(40)) in.freeCameraPlayerControl = !in.freeCameraPlayerControl;
    in.restart = chance(400);
    if (chance(30)) in.zoom += chance(2) ? 1.0f : -1.0f;
    return in;
  }

 private:
  std::mt19937_64 rng;
  TickInput in;
};

}  // namespace

TEST(Determinism, RandomInputStreamsPlayTheSameTwice) {
  ScratchFolder data;  // a stream that escapes saves its time here
  ScopedEnv dataHome("XDG_DATA_HOME", data.dir.string());
  SimulatedGame a(41, 11, 800, 600), b(41, 11, 1280, 720);
  ASSERT_FALSE(a.game.mazeGrid.empty());
  // Everything the simulation must not read, set otherwise in b: the held
  // keys and button, the pointer, the presses, the window's size.
  Game& other = b.game;
  other.letterKeys.fill(true);
  other.shiftDown = other.spaceDown = other.ctrlDown = other.leftButtonDown = true;
  other.mouseX = 13;
  other.mouseY = 577;
  other.presses.restart = true;

  constexpr int kStreams = 1000, kTicks = 300;
  int moving = 0;
  testing::internal::CaptureStdout();  // the escapes' lines
  for (int stream = 0; stream < kStreams; ++stream) {
    a.startAgain();
    b.startAgain();
    RandomPlayer player(static_cast<uint64_t>(stream) * 7919 + 1);
    uint64_t last = a.game.simulationChecksum();
    bool diverged = false;
    for (int tick = 0; tick < kTicks && !diverged; ++tick) {
      const TickInput in = player.next();
      a.game.simulate(in);
      b.game.simulate(in);
      const uint64_t now = a.game.simulationChecksum();
      if (now != b.game.simulationChecksum()) {
        ADD_FAILURE() << "stream " << stream << " parts at tick " << tick;
        diverged = true;
      }
      moving += now != last;
      last = now;
    }
    if (diverged) break;
  }
  testing::internal::GetCapturedStdout();
  // The streams did play: the state changed on most ticks.
  EXPECT_GT(moving, kStreams * kTicks / 2);
}
