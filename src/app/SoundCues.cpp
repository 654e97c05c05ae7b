/*
 * Turns each tick's motion into sound cues, using two values kept between calls.
 */
#include "app/SoundCues.h"

SoundEvents SoundCues::update(const TickMotion& tick) {
  SoundEvents out;
  if (tick.distance >= kStepDistance) {
    int pace = tick.running ? kRunStepTicks : kWalkStepTicks;
    // The + 1 counts this tick, so walking steps fall 27 ticks apart.
    if (sinceStep < 0 || sinceStep + 1 >= pace) {
      out.step = true;
      sinceStep = 0;
    } else {
      ++sinceStep;
    }
  } else {
    sinceStep = -1;
  }
  out.bump = tick.blocked && !wasBlocked;
  wasBlocked = tick.blocked;
  out.loop = tick.emitting;
  out.chime = tick.won;
  return out;
}
