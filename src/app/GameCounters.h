#pragma once
#include <atomic>
#include <cstdint>

// What a game counted as it ran, for its own shutdown and for whoever
// watches it from outside (the tests, the soak): not part of the game's
// rules. Whether start-up got a window and a working OpenGL context, how
// many ticks ran and how many frames were drawn (both read from other
// threads too), and how many OpenGL errors were found after start-up,
// after each frame and at shutdown.
struct GameCounters {
  bool started = false;
  std::atomic<uint64_t> ticks{0};
  std::atomic<uint64_t> frames{0};
  uint64_t openglErrors = 0;
};
