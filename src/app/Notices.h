#pragma once
#include <cstdint>
#include <deque>
#include <string>

// The game's notices in the window: a line that the game prints for the
// player to act on (a settings line refused, a reload that failed, a maze
// that did not read, a record that could not be saved) also shows in the
// window, for a few seconds, one after another. Standard output keeps
// every line; the window shows the first few waiting and then how many
// more there were.
struct Notices {
  static constexpr uint32_t kShownTicks = 5 * 60;
  static constexpr size_t kMostWaiting = 4;

  std::deque<std::string> waiting;
  std::string shown;
  uint32_t ticksLeft = 0;
  int dropped = 0;  // lines beyond the waiting ones: said as a count

  void add(const std::string& line);
  // One tick (60 a second): the line shown counts down, and the next comes.
  void tick();
  // The line to show now, or null.
  const std::string* current() const { return ticksLeft > 0 ? &shown : nullptr; }
};
