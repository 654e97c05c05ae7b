#include "overlay/MenuPanel.h"

#include <cstdint>

#include "overlay/Gui.h"

namespace {
constexpr int kSide = 16;  // a texture of one colour; any size would do
// RGBA of each fill: the panels' dark box, a blue bar bright enough that
// white text reads on it and the chosen line shows in grey scale too, a
// light rule, a shade that dims the world behind a menu, and near black.
constexpr uint8_t kColours[][4] = {
    {14, 16, 22, 200}, {46, 92, 170, 240}, {235, 235, 225, 255}, {0, 0, 0, 110}, {8, 8, 10, 230}};
static_assert(sizeof kColours / sizeof kColours[0] == static_cast<size_t>(MenuPanel::Fill::Count));
}  // namespace

void MenuPanel::init(GLuint guiProgram) {
  uint8_t pixels[kSide * kSide * 4];
  for (size_t f = 0; f < fills.size(); ++f) {
    for (int i = 0; i < kSide * kSide; ++i)
      for (int c = 0; c < 4; ++c) pixels[i * 4 + c] = kColours[f][c];
    fills[f].create(kSide, kSide, pixels, false);
  }
  positions.create();
  uvs.create();
  shader.attach(guiProgram);
}

void MenuPanel::release() {
  for (GpuTexture& t : fills) t.release();
  positions.release();
  uvs.release();
  shader.forget();
}

void MenuPanel::rect(Fill fill, float left, float top, float right, float bottom, const float* mvp) {
  const GpuTexture& texture = fills[static_cast<size_t>(fill)];
  if (!shader.usable || texture.name() == 0 || right <= left || bottom <= top) return;
  const glm::vec2 corners[6] = {{left, top},  {right, top},    {left, bottom},
                                {right, top}, {left, bottom}, {right, bottom}};
  const glm::vec2 uv[6] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 1}};
  OverlayDraw draw{shader.program, shader.mvp, shader.sampler, texture.name(), positions.name(),
                   uvs.name()};
  draw.triangles(corners, uv, 6, mvp);
}

void MenuPanel::frame(Fill fill, float left, float top, float right, float bottom, float t,
                      const float* mvp) {
  rect(fill, left, top, right, top + t, mvp);
  rect(fill, left, bottom - t, right, bottom, mvp);
  rect(fill, left, top + t, left + t, bottom - t, mvp);
  rect(fill, right - t, top + t, right, bottom - t, mvp);
}
