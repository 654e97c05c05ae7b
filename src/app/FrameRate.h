#pragma once
#include <cstddef>
#include <cstdint>

// The frame-rate measurement of a drawn frame, after the frame has been
// counted: once at least a second has passed since the last measurement, the
// rate is the frames counted over the time elapsed, rounded half up, and the
// count starts again. Returns true when it measured.
bool measureFrameRate(int32_t& frameCount, int32_t& measuredFps, double& lastFpsTime,
                      double now);

// What the overlay shows of the frame rate. The first measurement after
// start-up counts the frames the counter starts with and spans the loading,
// so it reads high; the figure is shown from the second measurement on, the
// first taken over a full second of frames actually drawn. Until then the
// line reads "FPS: --".
struct FrameRateDisplay {
  int measurements = 0;
  void measured() {
    if (measurements < 2) ++measurements;
  }
  bool figureShown() const { return measurements >= 2; }
  // The overlay's line into `out` (at least 16 bytes).
  void format(int32_t measuredFps, char* out, size_t size) const;
};
