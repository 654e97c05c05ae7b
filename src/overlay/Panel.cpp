/*
 * Draws a box fitted to its lines of text, then the lines over it. draw measures each line once
 * and uses the widths twice, for the box's size and for centring. The box goes first so that the
 * text blends over it.
 */
#include "overlay/Panel.h"

#include <algorithm>
#include <cstdint>

#include "overlay/Gui.h"
#include "overlay/TextLayout.h"

namespace {
// Nearly black, three quarters opaque: text reads over any part of the world.
constexpr uint8_t kFill[4] = {14, 16, 22, 190};
constexpr int kFillSide = 16;  // a texture of one colour; any size would do
}  // namespace

glm::vec4 panelBox(const float* lineWidths, int count, float centerX, float centerY) {
  float widest = 0.0f;
  for (int i = 0; i < count; ++i) widest = std::max(widest, lineWidths[i]);
  // Two lines, the wider 100, give 132 x 84; with no lines only the padding is left, 32 x 32.
  float w = widest + 2.0f * OverlayPanel::kPadding;
  float h = static_cast<float>(count) * OverlayPanel::kLineHeight + 2.0f * OverlayPanel::kPadding;
  return {centerX - w * 0.5f, centerY - h * 0.5f, centerX + w * 0.5f, centerY + h * 0.5f};
}

void OverlayPanel::init(GLuint guiProgram) {
  uint8_t pixels[kFillSide * kFillSide * 4];
  for (int i = 0; i < kFillSide * kFillSide; ++i) std::copy(kFill, kFill + 4, pixels + 4 * i);
  fill.create(kFillSide, kFillSide, pixels, false);
  positions.create();
  uvs.create();
  shader.attach(guiProgram);
}

void OverlayPanel::release() {
  fill.release();
  positions.release();
  uvs.release();
  shader.forget();
}

void OverlayPanel::draw(TextRenderer& text, const char* const* lines, int count, float centerX,
                        float centerY, const float* mvp) {
  constexpr int kMaxLines = 16;
  // Lines past the sixteenth are dropped, so the fixed array of widths is not overrun.
  count = std::clamp(count, 0, kMaxLines);
  float widths[kMaxLines] = {};
  for (int i = 0; i < count; ++i) widths[i] = textWidth(lines[i]);
  glm::vec4 box = panelBox(widths, count, centerX, centerY);

  // Without a usable program or texture the box is skipped, but the lines are still handed to the
  // text renderer.
  if (shader.usable && fill.name() != 0) {
    const glm::vec2 corners[6] = {{box.x, box.y}, {box.z, box.y}, {box.x, box.w},
                                  {box.z, box.y}, {box.x, box.w}, {box.z, box.w}};
    const glm::vec2 uv[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
    OverlayDraw draw{shader.program, shader.mvp, shader.sampler, fill.name(), positions.name(),
                     uvs.name()};
    draw.triangles(corners, uv, 6, mvp);
  }
  // Each line centred, whole pixels so the glyphs stay sharp.
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>(static_cast<int>(centerX - widths[i] * 0.5f));
    float y = box.y + kPadding + static_cast<float>(i) * kLineHeight + 3.0f;
    text.printAt(lines[i], x, y, mvp);
  }
}
