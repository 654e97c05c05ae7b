/*
 * Checks the arithmetic behind a frame with plain numbers, without opening a window: the frame
 * rate counter, the camera's and the overlay's projection matrices, the zoom limits and the
 * geometry of the sky box. Matrices are compared entry by entry with values worked out in the
 * test, mostly for exact equality, so even a reordered float calculation can fail here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/Camera.h"
#include "app/FrameRate.h"
#include "gfx/Skybox.h"

TEST(FrameRate, MeasuresOncePerSecondRoundingHalfUp) {
  struct Case {
    int32_t frames;  // counted, this frame included
    double since;    // seconds since the last measurement
    bool measures;
    int32_t fps;
  } cases[] = {
      {61, 2.0, true, 31},    // the first frame, 2 s after start-up: 60 + 1 frames
      {120, 2.0, true, 60},
      {61, 1.01, true, 60},   // 60.396 + 0.5, floored
      {1, 3.0, true, 0},      // no frame for 3 s: measured over the whole gap
      {59, 0.99, false, 7},   // under a second: nothing changes
      {3, 1.0, true, 3},
  };
  for (const Case& c : cases) {
    // The call updates these variables in place. The starting rate of 7 is a marker: if it is
    // still there afterwards, nothing was measured.
    int32_t count = c.frames, fps = 7;
    double last = 100.0;
    EXPECT_EQ(measureFrameRate(count, fps, last, 100.0 + c.since), c.measures);
    EXPECT_EQ(fps, c.fps) << c.frames << " over " << c.since;
    EXPECT_EQ(count, c.measures ? 0 : c.frames);
    EXPECT_EQ(last, c.measures ? 100.0 + c.since : 100.0);
  }
}

TEST(Camera, PerspectiveEntries) {
  for (float fov : {45.0f, 40.0f, 60.0f, 1.0f, 179.0f}) {
    glm::mat4 m = perspectiveMatrix(fov);
    // The angle is multiplied out in float, the tangent taken in double and the result narrowed
    // again. The exact comparison below depends on these steps.
    float t = static_cast<float>(std::tan(static_cast<double>(fov * 0.017453292f * 0.5f)));
    glm::mat4 expected(0.0f);
    expected[0][0] = 1.0f / (t * 1.3333334f);
    expected[1][1] = 1.0f / t;
    expected[2][2] = -1.0004001f;
    expected[2][3] = -1.0f;
    expected[3][2] = -0.20004001f;
    EXPECT_EQ(m, expected) << fov;
    // the same lens GLM gives with the angle in radians
    glm::mat4 g = glm::perspective(glm::radians(fov), 1.3333334f, 0.1f, 500.0f);
    // The tolerance scales with the entry, so where GLM gives zero the entry must be exactly zero.
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], g[c][r], std::fabs(g[c][r]) * 2e-7f);
  }
  EXPECT_NEAR(perspectiveMatrix(45.0f)[1][1], 2.4142137f, 1e-6);
  EXPECT_EQ(clampZoom(5.0f, 45.0f), 5.0f);    // 40 degrees
  EXPECT_EQ(clampZoom(-15.0f, 45.0f), -15.0f);  // 60 degrees
  // The zoom is subtracted from the base angle, and the result is held between 1 and 179 degrees:
  // 45 - 44 = 1 here, 45 + 134 = 179 below.
  EXPECT_EQ(clampZoom(45.0f, 45.0f), 44.0f);
  EXPECT_EQ(clampZoom(-135.0f, 45.0f), -134.0f);
}

TEST(Camera, OverlayProjectionMapsPixels) {
  glm::mat4 m = overlayProjection();
  glm::mat4 expected(1.0f);
  expected[0][0] = 2.0f / 800.0f;
  expected[1][1] = -2.0f / 600.0f;
  expected[2][2] = -1.0f;
  expected[3][0] = -1.0f;
  expected[3][1] = 1.0f;
  EXPECT_EQ(m, expected);
  // The opposite corner follows likewise: x = 800 gives 2 - 1 = 1, and y = 600 gives -2 + 1 = -1.
  glm::vec4 topLeft = m * glm::vec4(0, 0, 0, 1);
  EXPECT_EQ(topLeft, glm::vec4(-1, 1, 0, 1));
}

TEST(Skybox, FacesCornersAndWinding) {
  // Reused for every face: each call must replace the contents, or the size check of 6 would fail.
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> t;
  skyboxFace(0, 500.0f, p, t, n);
  EXPECT_EQ(p[0], glm::vec3(-250, 250, -249));
  EXPECT_EQ(p[5], glm::vec3(250, 250, -249));
  skyboxFace(2, 500.0f, p, t, n);
  EXPECT_EQ(p[0], glm::vec3(249, 250, -250));
  EXPECT_EQ(t, (std::vector<glm::vec2>{{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}}));
  for (int face = 0; face < kSkyboxFaces; ++face) {
    skyboxFace(face, 500.0f, p, t, n);
    ASSERT_EQ(p.size(), 6u);
    for (const glm::vec3& v : p) {
      EXPECT_EQ(std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}), 250.0f);
      EXPECT_EQ(glm::dot(v, n[0]), -249.0f);  // one unit inside, normal pointing in
    }
    for (int tri = 0; tri < 2; ++tri) {
      glm::vec3 a = p[tri * 3], b = p[tri * 3 + 1], c = p[tri * 3 + 2];
      glm::vec3 facing = glm::cross(b - a, c - a);
      EXPECT_GT(glm::dot(facing, n[0]), 0.0f) << face;  // counter-clockwise from the centre
    }
  }
}
