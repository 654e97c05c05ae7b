#pragma once

// The one place that says how large the game's window starts and how fast
// its simulation runs. The window can be resized (and made fullscreen) in
// play, so everything that depends on its size reads the current size from
// the Game (windowWidth, windowHeight), never these; these are the window
// as it opens with no settings, and the rate every tick is measured in.
namespace screen {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
// Ticks of the simulation a second: the timer's rate, the clock of a run,
// the pace of footsteps.
constexpr int kTicksPerSecond = 60;

// The aspect of a window of that size: width over height, in single
// precision (800 x 600 gives 1.3333334, the lens the game was tuned with).
constexpr float aspect(int width, int height) {
  return height > 0 ? static_cast<float>(width) / static_cast<float>(height)
                    : static_cast<float>(kDefaultWidth) / static_cast<float>(kDefaultHeight);
}

}  // namespace screen
