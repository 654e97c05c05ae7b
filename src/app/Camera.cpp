/*
 * Builds the perspective and overlay projection matrices and limits the zoom.
 */
#include "app/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

glm::mat4 perspectiveMatrix(float fovDegrees, float aspect) {
  const float zNear = 0.1f, zFar = 500.0f;
  float half = fovDegrees * 0.017453292f * 0.5f;
  float t = static_cast<float>(std::tan(static_cast<double>(half)));
  glm::mat4 m(0.0f);
  m[0][0] = 1.0f / (t * aspect);
  m[1][1] = 1.0f / t;
  m[2][2] = -(zFar + zNear) / (zFar - zNear);
  m[2][3] = -1.0f;
  m[3][2] = -(2.0f * zFar * zNear) / (zFar - zNear);
  return m;
}

// Keeps fieldOfView - zoom from kMinFieldOfView to kMaxFieldOfView; the widest view gives the
// lowest zoom, so the bounds swap.
float clampZoom(float zoom, float fieldOfView) {
  return std::clamp(zoom, fieldOfView - kMaxFieldOfView, fieldOfView - kMinFieldOfView);
}

// Passing height as the bottom puts y = 0 at the top.
glm::mat4 overlayProjection(float width, float height) {
  return glm::ortho(0.0f, width, height, 0.0f);
}
