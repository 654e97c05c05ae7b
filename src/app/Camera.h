#pragma once
#include <glm/glm.hpp>

// The world camera's lens: a vertical field of view in degrees, the fixed
// 4:3 aspect (not taken from the window), near 0.1 and far 500. The entries
// are computed with the angle in single precision and its tangent in double
// precision rounded back (FrameMathTest pins every entry).
glm::mat4 perspectiveMatrix(float fovDegrees);

// The field of view stays within [1, 179] degrees whatever the wheel does:
// at 0 and 180 the lens has no finite value.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
float clampZoom(float zoom, float fieldOfView);

// The overlay's camera: one unit is one pixel of an 800 x 600 window, x to
// the right and y downward from the top-left corner.
glm::mat4 overlayProjection();
