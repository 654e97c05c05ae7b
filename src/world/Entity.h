#pragma once
#include <glm/glm.hpp>

#include "gfx/Model.h"

// A drawable object of the world: a Model with a position (its feet), a
// collision box kept at position + (0, 1, 0), and a heading.
class Entity {
 public:
  Model model;
  glm::vec3 boxCenter{0.0f};
  glm::vec3 boxHalfSize{0.0f};
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f};

  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  // Draws the model with world coordinates as they stand.
  virtual void draw(const glm::mat4& projection, const glm::mat4& view);
};

// Base of the player; adds nothing of its own.
class Unit : public Entity {};

// The player: its model stands at its position and turns smoothly toward
// its heading, a tenth of the remaining turn per drawn frame.
class Player : public Unit {
 public:
  float yaw = 90.0f;  // degrees about +Y, kept in [0, 360]
  float turnRate = 1.0f;

  Player();
  // One drawn frame of the turn toward the heading, then the model.
  void draw(const glm::mat4& projection, const glm::mat4& view) override;
  // The turn alone, for a frame in which the model is not drawn (first
  // person), so the model never shows a stale facing when it comes back.
  void turn();
};

// The angle in degrees the player's model should face for a heading, or
// false when the heading has no horizontal part (then the model keeps its
// angle). 57.32484 is 180 / 3.14, not 180 / pi: the model turns by that
// factor, a little past the heading (PlayerTest pins the angles).
bool headingAngle(const glm::vec3& direction, float& angle);

// One drawn frame of easing from yaw toward the heading, the shorter way
// round. Returns the new yaw.
float turnTowardHeading(float yaw, float turnRate, const glm::vec3& direction);

// translate(position) x rotate(yaw degrees about +Y) x scale(0.4, 0.5, 0.4).
glm::mat4 playerModelMatrix(const glm::vec3& position, float yaw);
