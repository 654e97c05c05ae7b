/*
 * Checks the quads layoutText makes, six vertices a character in both the position and the texture
 * vector, against fixed numbers.
 */
#include <gtest/gtest.h>

#include "overlay/TextLayout.h"

namespace {
// Vertex 1 of each six lies on the quad's right edge, so stepping by 6 gives one edge a character.
std::vector<float> rightEdges(const std::vector<glm::vec2>& positions) {
  std::vector<float> edges;
  for (size_t q = 0; q < positions.size(); q += 6) edges.push_back(positions[q + 1].x);
  return edges;
}
}  // namespace

TEST(TextLayout, FrameRateLine) {
  std::vector<glm::vec2> p, t;
  layoutText("FPS: 60", p, t);
  ASSERT_EQ(p.size(), 42u);
  ASSERT_EQ(t.size(), 42u);
  // From x = 3 the advances are F 10, P 12, S 12, colon 3, space 5 and 10 for each digit.
  EXPECT_EQ(rightEdges(p), (std::vector<float>{13, 25, 37, 40, 45, 55, 65}));
  EXPECT_EQ(p[0], glm::vec2(3, 23));
  EXPECT_EQ(p[2], glm::vec2(3, 3));
  EXPECT_EQ(p[5], glm::vec2(13, 3));
  EXPECT_EQ(p[6].x, 13.0f);  // the next glyph starts at this one's right edge
}

TEST(TextLayout, CellsOfACharacter) {
  std::vector<glm::vec2> p, t;
  layoutText("A", p, t);  // column 1, row 2, W = 18
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[1].x - p[0].x, 12.0f);  // 18 * 5/7 = 12.86, truncated
  const float u0 = 0.0625f, ur = 0.0625f + 18.0f / 512.0f;
  // 'A' is 65: row (65 - 32) / 16 = 2, so the cell runs from 1 - 2/16 = 14/16 down to 13/16.
  const float vb = 13.0f / 16.0f, vt = 14.0f / 16.0f;
  std::vector<glm::vec2> expected = {{u0, vb}, {ur, vb}, {u0, vt}, {ur, vb}, {u0, vt}, {ur, vt}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(t[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(t[i].y, expected[i].y) << i;
  }
}

TEST(TextLayout, BytesOutsideTheTableAndEmptyText) {
  std::vector<glm::vec2> p, t;
  layoutText("\xC8\n", p, t);  // 200 reads as -56; the newline is a quad too
  ASSERT_EQ(p.size(), 12u);
  EXPECT_EQ(p[1].x, 3.0f + 15.0f);  // width 20: W = 22, 22 * 5/7 = 15.7
  EXPECT_FLOAT_EQ(t[0].x, -8 * 0.0625f);  // column -56 mod 16 = -8
  EXPECT_FLOAT_EQ(t[2].y, 1.0f + 5 * 0.0625f);  // row (-56 - 32) / 16 = -5
  EXPECT_FLOAT_EQ(t[8].y, 1.0f + 1 * 0.0625f);  // newline: row (10 - 32) / 16 = -1
  // The vectors still hold two quads here, so a call must replace their contents, not add to them.
  layoutText("", p, t);
  EXPECT_TRUE(p.empty());
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(glyphWidth(0), 6);
  EXPECT_EQ(glyphWidth(90), 11);
  EXPECT_EQ(glyphWidth(91), 20);
  EXPECT_EQ(glyphWidth(-1), 20);
}
