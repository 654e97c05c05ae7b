/*
 * Keeps the camera's distance from tick to tick, shortening it at once and lengthening it
 * gradually, and separately turns the eye's distance from the player's box into an opacity.
 */
#include "world/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "world/CameraClearance.h"

float FollowCamera::update(const CollisionGrid& grid, float cellSize, float wallHeight,
                           const glm::vec3& head, const glm::vec3& direction) {
  float clear =
      clearCameraDistance(grid, cellSize, wallHeight, head, direction, kDistance, kMargin);
  if (clear <= distance) {
    distance = clear;  // at once: the view never starts inside a wall
  } else {
    // From 2 toward 10 the step is 0.8; once the gap is under 0.2 the minimum step takes over, so
    // the distance actually arrives.
    float step = std::max(kReturnStep, (clear - distance) * 0.1f);
    distance = std::min(clear, distance + step);
  }
  return distance;
}

float playerOpacity(const glm::vec3& eye, const glm::vec3& position) {
  // The distance from the eye to the model's box (0 inside it).
  glm::vec3 low = position - glm::vec3(FollowCamera::kModelHalfWidth, 0.0f, FollowCamera::kModelHalfWidth);
  glm::vec3 high = position + glm::vec3(FollowCamera::kModelHalfWidth, FollowCamera::kModelHeight, FollowCamera::kModelHalfWidth);
  // An eye inside the box is its own nearest point, giving d = 0.
  glm::vec3 nearest = glm::clamp(eye, low, high);
  float d = glm::length(eye - nearest);
  if (!std::isfinite(d)) return 1.0f;
  // For example, d = 1.25 gives 0.75 / 1.5 = 0.5.
  float t = (d - FollowCamera::kHideDistance) / (FollowCamera::kFadeDistance - FollowCamera::kHideDistance);
  return std::clamp(t, 0.0f, 1.0f);
}
