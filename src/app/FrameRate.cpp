/*
 * Averages the counted frames over their elapsed time and formats the overlay's line.
 */
#include "app/FrameRate.h"

#include <cmath>
#include <cstdio>

void FrameRateDisplay::format(int32_t measuredFps, char* out, size_t size) const {
  if (figureShown())
    std::snprintf(out, size, "FPS: %d", measuredFps);
  else
    std::snprintf(out, size, "FPS: --");
}

bool measureFrameRate(int32_t& frameCount, int32_t& measuredFps, double& lastFpsTime,
                      double now) {
  double elapsed = now - lastFpsTime;
  if (elapsed < 1.0) return false;
  // The return above keeps the divisor at least 1; 61 frames over 1.02 s give 60.
  measuredFps = static_cast<int32_t>(std::floor(frameCount / elapsed + 0.5));
  frameCount = 0;
  lastFpsTime = now;
  return true;
}
