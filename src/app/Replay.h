#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/RunFile.h"
#include "app/SimulationState.h"

// A run file watched in the window (`tarvish --replay RUN`). The game plays
// the run's inputs instead of the player's, from the run's start; the
// player's keys steer the replay (pause, speed, a tick at a time, seeking)
// and look round with a camera of the viewer's own, which never touches
// the simulation: the frame is drawn from it, then the simulation's state
// is put back. A state is kept every second, made by playing the run
// through once when the replay begins, so seeking to any moment plays at
// most 59 ticks.
//
// Keys: P pauses and goes on, [ and ] halve and double the speed (a quarter
// to eight times), . steps a tick while paused, Left and Right seek ten
// seconds, Home and End go to the start and the end, Z steps the camera:
// as played, at the head, free (W, A, S, D, Space, Ctrl and the mouse fly
// it); Escape leaves.
class Replay {
 public:
  enum class View : uint8_t { AsPlayed, Head, Free };
  static constexpr int kSlowest = -2, kFastest = 3;  // a speed of 2 to the step
  static constexpr uint32_t kSeekTicks = 10 * 60;
  static constexpr uint32_t kKeptEvery = 60;

  // A run was given to be watched; active once it plays.
  bool requested = false;
  bool active = false;
  // The run could not be shown, or its screenshot not written (said on
  // standard error).
  bool failed = false;
  RunFile run;
  // The ticks of the run played so far.
  uint32_t at = 0;
  bool paused = false;
  int speed = 0;
  View view = View::AsPlayed;
  // The viewer's free camera.
  glm::vec3 eye{0.0f};
  float eyeYaw = 0.0f, eyePitch = 0.0f;

  // --screenshot: the frame at `screenshotTick` is written there, and the
  // game ends.
  std::string screenshotPath;
  uint32_t screenshotTick = 0;

  // The simulation's state as the replay left it (the frame may be drawn
  // from another camera), and one every kKeptEvery ticks: kept[k] is the
  // state before tick k x kKeptEvery.
  SimulationState state;
  std::vector<SimulationState> kept;

  uint32_t length() const { return static_cast<uint32_t>(run.inputs.size()); }
  bool ended() const { return at >= length(); }
  // The ticks of the run to play in this tick of the game's, at its speed.
  uint32_t ticksThisTick();
  // "Replay 0:12.3 of 0:45.6, 2 x, paused": the line the overlay shows.
  void describe(char* out, size_t size) const;

 private:
  uint32_t owed = 0;  // at the slow speeds, the game's ticks toward the next of the run's
};
