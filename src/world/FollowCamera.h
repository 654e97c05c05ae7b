#pragma once
#include <glm/glm.hpp>

#include "world/Collision.h"

// The third-person camera: how far behind the player's head it sits, and
// how much of the player's model it lets show.
//
// It sits kDistance behind the head along the view, except where a wall or
// the floor is closer: then it is pulled in along that line at once, to
// kMargin short of it (world/CameraClearance.h), and eases back out by a
// tenth of the way each tick (never less than kReturnStep) when the way
// clears.
//
// Pulled in that close, the camera would sit inside the player's model or
// right against it, and the model would fill the view (backing into a wall,
// looking across a narrow corridor, looking steeply up from under it). So
// the model fades as the eye comes within kFadeDistance of the model's box
// and is not drawn at all within kHideDistance; it comes back as the camera
// eases out.
class FollowCamera {
 public:
  static constexpr float kDistance = 10.0f;
  static constexpr float kHeadHeight = 2.0f;
  // Enough that the near plane's corners stay clear at every field of view
  // up to about 120 degrees.
  static constexpr float kMargin = 0.3f;
  static constexpr float kReturnStep = 0.02f;
  // The model's box around its position: the imported model scaled as it
  // is drawn stands about 1 unit wide and deep and 2 high.
  static constexpr float kModelHalfWidth = 0.5f;
  static constexpr float kModelHeight = 2.0f;
  static constexpr float kHideDistance = 0.5f;
  static constexpr float kFadeDistance = 2.0f;

  float distance = kDistance;  // behind the head, now

  void reset() { distance = kDistance; }
  // This tick's distance for a head at `head` looking along `direction`.
  // Allocates nothing; its cost does not grow with the maze.
  float update(const CollisionGrid& grid, float cellSize, float wallHeight, const glm::vec3& head,
               const glm::vec3& direction);
};

// How opaque to draw the player's model standing at `position` (its feet)
// seen from `eye`: 1 from kFadeDistance away from its box, 0 within
// kHideDistance, and in between in proportion.
float playerOpacity(const glm::vec3& eye, const glm::vec3& position);
