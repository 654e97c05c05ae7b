#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "world/Entity.h"

TEST(Player, DefaultsAndStartPointMove) {
  Player p;
  EXPECT_EQ(p.position, glm::vec3(0, 0, 0));
  EXPECT_EQ(p.direction, glm::vec3(0, 0, 1));
  EXPECT_EQ(p.boxCenter, glm::vec3(0, 1, 0));
  EXPECT_EQ(p.boxHalfSize, glm::vec3(0.5f, 1.0f, 0.5f));
  EXPECT_EQ(p.yaw, 90.0f);
  EXPECT_EQ(p.turnRate, 1.0f);
  EXPECT_FALSE(p.model.ready);
}

TEST(Player, HeadingAngles) {
  struct Case {
    glm::vec3 direction;
    float angle;
  } cases[] = {
      {{0, 0, 1}, 90.0f},
      {{0, 0, -1}, 270.0f},                                // -0 / -1: atan(-0) + 180
      {{1, 0, 0}, 90.0f + 1.5707964f * 57.32484f},         // about 180.05
      {{-1, 0, 0}, 360.0f + (90.0f - 1.5707964f * 57.32484f)},  // about 359.95
      {{1, 0, 1}, 90.0f + 0.7853982f * 57.32484f},
  };
  for (const Case& c : cases) {
    float angle = -1;
    ASSERT_TRUE(headingAngle(c.direction, angle));
    EXPECT_NEAR(angle, c.angle, 1e-4) << c.direction.x << "," << c.direction.z;
  }
  float angle = 0;
  EXPECT_NEAR((headingAngle({1, 0, 0}, angle), angle), 180.05, 0.01);
  EXPECT_FALSE(headingAngle({0, 1, 0}, angle));  // no horizontal part
}

TEST(Player, TurnsTheShorterWayByATenthPerFrame) {
  // target 350 from the heading that gives it: -sin/cos picked to land on 350
  float a350 = 0, a5 = 0;
  glm::vec3 to350(std::sin(glm::radians(-(350.0f - 90.0f) + 180.0f)), 0, 0);
  // Solve for directions whose target angle is exactly what the case needs.
  auto directionFor = [](float target) {
    float t = (target - 90.0f) / 57.32484f;  // atan result wanted, before the +180 branch
    if (target > 270.0f) t = (target - 360.0f - 90.0f) / 57.32484f + 0.0f;
    if (std::fabs(t) < 1.5707963f) return glm::vec3(std::tan(t), 0, 1);
    t = (target - 270.0f) / 57.32484f;
    return glm::vec3(-std::tan(t), 0, -1);
  };
  glm::vec3 d350 = directionFor(350.0f), d5 = directionFor(5.0f);
  ASSERT_TRUE(headingAngle(d350, a350));
  ASSERT_TRUE(headingAngle(d5, a5));
  ASSERT_NEAR(a350, 350.0f, 1e-3);
  ASSERT_NEAR(a5, 5.0f, 1e-3);
  (void)to350;

  EXPECT_NEAR(turnTowardHeading(10.0f, 1.0f, d350), 8.0f, 1e-3);     // through 0, not 180
  EXPECT_NEAR(turnTowardHeading(359.0f, 1.0f, d5), 359.6f, 1e-3);    // d = -354 becomes 6
  float yaw = 359.0f;
  for (int i = 0; i < 5; ++i) yaw = turnTowardHeading(yaw, 1.0f, d5);
  EXPECT_GT(yaw, 0.0f);  // passed 360 and wrapped to just above 0
  EXPECT_LT(yaw, 5.0f);
  EXPECT_EQ(turnTowardHeading(90.0f, 1.0f, {0, 0, 1}), 90.0f);  // already facing
  EXPECT_EQ(turnTowardHeading(42.0f, 1.0f, {0, 0, 0}), 42.0f);  // no heading: no NaN
  EXPECT_EQ(turnTowardHeading(42.0f, 1.0f, {0, 5, 0}), 42.0f);
}

TEST(Player, ModelMatrixIsTranslateRotateScale) {
  glm::mat4 m = playerModelMatrix({10, 0, 4}, 90.0f);
  // the model's front (-X) faces +Z at 90 degrees, scaled by 0.4
  glm::vec4 nose = m * glm::vec4(-1, 0, 0, 1);
  EXPECT_NEAR(nose.x, 10.0f, 1e-5);
  EXPECT_NEAR(nose.z, 4.4f, 1e-5);
  glm::vec4 top = m * glm::vec4(0, 4, 0, 1);
  EXPECT_NEAR(top.y, 2.0f, 1e-6);  // heights scaled by 0.5
  glm::mat4 expected = glm::translate(glm::mat4(1), glm::vec3(10, 0, 4)) *
                       glm::rotate(glm::mat4(1), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                       glm::scale(glm::mat4(1), glm::vec3(0.4f, 0.5f, 0.4f));
  EXPECT_EQ(m, expected);
}
