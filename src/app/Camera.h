#pragma once
#include <glm/glm.hpp>

#include "base/Screen.h"

// The world camera's lens: a vertical field of view in degrees, the
// window's aspect (width over height; 4:3 for the 800 x 600 window), near
// 0.1 and far 500. The vertical view is the same whatever the window's
// shape, so nothing is stretched: a wider window sees more at the sides.
// The entries are computed with the angle in single precision and its
// tangent in double precision rounded back (FrameMathTest pins every entry).
glm::mat4 perspectiveMatrix(float fovDegrees,
                            float aspect = screen::aspect(screen::kDefaultWidth,
                                                          screen::kDefaultHeight));

// The field of view stays within [1, 179] degrees whatever the wheel does:
// at 0 and 180 the lens has no finite value.
constexpr float kMinFieldOfView = 1.0f;
constexpr float kMaxFieldOfView = 179.0f;
float clampZoom(float zoom, float fieldOfView);

// The overlay's camera: x to the right and y downward from the top-left
// corner, `width` x `height` overlay units filling the window (see
// overlay/OverlayLayout.h: a unit is a pixel up to 800 x 600, more on large
// windows so the text stays readable).
glm::mat4 overlayProjection(float width = screen::kDefaultWidth,
                            float height = screen::kDefaultHeight);
