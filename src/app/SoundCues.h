#pragma once
#include <cstdint>

// When the game's sounds play, decided tick by tick from what the tick did;
// no audio here, so the rules are tested without a sound card.
//
// - Footsteps are paced by the player's own motion: one as it starts to
//   move, then one every kWalkStepTicks while walking, every kRunStepTicks
//   while running; none while it stands. Pressed square against a wall the
//   player creeps along it by a rounding's breadth (the look is never
//   exactly square to the wall): a tick counts as a step only when it moved
//   at least kStepDistance, a tenth of the walking pace.
// - A soft bump on the tick a wall first stops the player (moving into it,
//   or starting to slide along it); not again while it stays pressed there.
// - A soft sparkling loop while particles are being emitted.
// - A chime on the tick the run is won.
struct TickMotion {
  float distance = 0.0f;  // how far the player's position moved this tick
  bool running = false;  // at the running pace
  bool blocked = false;  // a wall stopped some of the wanted motion
  bool emitting = false;
  bool won = false;
};

struct SoundEvents {
  bool step = false, bump = false, chime = false;
  bool loop = false;  // the sparkle loop should be playing
};

class SoundCues {
 public:
  static constexpr int kWalkStepTicks = 27;  // about 2.2 steps a second
  static constexpr int kRunStepTicks = 15;   // 4 a second
  static constexpr float kStepDistance = 0.01f;  // the walk moves 0.1 a tick

  SoundEvents update(const TickMotion& tick);
  // Standing again from nothing (a restart, a new level).
  void reset() { *this = SoundCues{}; }

 private:
  int sinceStep = -1;  // ticks since the last footstep; -1: standing
  bool wasBlocked = false;
};
