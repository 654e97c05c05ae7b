#pragma once
#include <cstdint>

// The frame-rate measurement of a drawn frame, after the frame has been
// counted: once at least a second has passed since the last measurement, the
// rate is the frames counted over the time elapsed, rounded half up, and the
// count starts again. Returns true when it measured.
bool measureFrameRate(int32_t& frameCount, int32_t& measuredFps, double& lastFpsTime,
                      double now);
