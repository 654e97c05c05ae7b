/*
 * Combines projection, view and, for the player, a placement matrix into the model's mvp, then
 * draws the model. The player eases its yaw before that matrix is built, so each drawn frame shows
 * the angle just reached.
 */
#include "world/Entity.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

Entity::Entity() {
  position = glm::vec3(0.0f, 0.0f, 0.0f);
  direction = glm::vec3(0.0f, 0.0f, 1.0f);
  boxCenter = position + glm::vec3(0.0f, 1.0f, 0.0f);
  boxHalfSize = glm::vec3(0.5f, 1.0f, 0.5f);
}

Entity::~Entity() { model.release(); }

void Entity::draw(const glm::mat4& projection, const glm::mat4& view) {
  model.mvp = projection * view;
  model.draw();
}

Player::Player() {
  yaw = 90.0f;
  turnRate = 1.0f;
}

bool headingAngle(const glm::vec3& direction, float& angle) {
  if (direction.x == 0.0f && direction.z == 0.0f) return false;
  float quotient = direction.x / direction.z;  // +-inf when z is 0
  float turn = static_cast<float>(std::atan(static_cast<double>(quotient)));
  float t = turn * 57.32484f + 90.0f;
  // The arctangent covers only half a circle, so headings with negative z get the other half: (0,
  // 0, -1) gives 0 + 90 + 180 = 270.
  if (direction.z < 0.0f) t += 180.0f;
  if (t > 360.0f)
    t -= 360.0f;
  else if (t < 0.0f)
    t += 360.0f;
  angle = t;
  return true;
}

float turnTowardHeading(float yaw, float turnRate, const glm::vec3& direction) {
  float target;
  // A NaN target would stay in yaw for good, since each new yaw builds on the last.
  if (!headingAngle(direction, target) || !std::isfinite(target)) return yaw;
  // Wrapped to the shorter way: from yaw 350 to target 10, -340 becomes 20, and turnRate 1 gives
  // 352.
  float d = target - yaw;
  while (d < -180.0f) d += 360.0f;
  while (d > 180.0f) d -= 360.0f;
  yaw = yaw + turnRate * d / 10.0f;
  if (yaw > 360.0f)
    yaw -= 360.0f;
  else if (yaw < 0.0f)
    yaw += 360.0f;
  return yaw;
}

glm::mat4 playerModelMatrix(const glm::vec3& position, float yaw) {
  glm::mat4 translate = glm::translate(glm::mat4(1.0f), position);
  glm::mat4 rotate = glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f));
  glm::mat4 scale = glm::scale(glm::mat4(1.0f), glm::vec3(0.4f, 0.5f, 0.4f));
  // Scale acts first and translation last, so position is neither scaled nor rotated.
  return translate * rotate * scale;
}

void Player::turn() { yaw = turnTowardHeading(yaw, turnRate, direction); }

void Player::draw(const glm::mat4& projection, const glm::mat4& view) {
  turn();
  model.mvp = (projection * view) * playerModelMatrix(position, yaw);
  model.draw();
}
