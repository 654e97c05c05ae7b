/*
 * Shows one line at a time while up to four wait; further lines are only counted, and the count is
 * told once the queue is empty.
 */
#include "app/Notices.h"

void Notices::add(const std::string& line) {
  if (line.empty()) return;
  if (ticksLeft == 0 && waiting.empty()) {
    shown = line;
    ticksLeft = kShownTicks;
    return;
  }
  if (waiting.size() < kMostWaiting)
    waiting.push_back(line);
  else
    ++dropped;
}

void Notices::tick() {
  // A count of 1 drops to 0 here and falls through, so the next line comes in the same tick.
  if (ticksLeft > 0 && --ticksLeft > 0) return;
  if (!waiting.empty()) {
    shown = waiting.front();
    waiting.pop_front();
    ticksLeft = kShownTicks;
  } else if (dropped > 0) {
    shown = "... and " + std::to_string(dropped) + (dropped == 1 ? " more line" : " more lines") +
            ", on standard output";
    dropped = 0;
    ticksLeft = kShownTicks;
  }
}
