#pragma once
#include <glm/glm.hpp>

#include "gfx/GpuObjects.h"

class TextRenderer;

// A dark, translucent box with lines of text centred in it, in the middle
// of the overlay: the result of a won run, the notice of a maze without a
// goal. One draw for the box, one per line of text.
class OverlayPanel {
 public:
  static constexpr float kLineHeight = 26.0f;  // a text line is 20 pixels high
  static constexpr float kPadding = 16.0f;

  OverlayPanel() = default;
  OverlayPanel(const OverlayPanel&) = delete;
  OverlayPanel& operator=(const OverlayPanel&) = delete;

  void init(GLuint guiProgram);
  void release();
  // The box around `count` lines, centred on (centerX, centerY) in overlay
  // pixels, with each line centred in it. Allocates nothing.
  void draw(TextRenderer& text, const char* const* lines, int count, float centerX, float centerY,
            const float* mvp);

 private:
  GpuTexture fill;
  GpuBuffer positions, uvs;
  ProgramUse shader;
};

// The box's corners (left, top, right, bottom) for lines of these widths:
// as wide as the widest line and as high as the lines, with the padding
// around, centred on the point.
glm::vec4 panelBox(const float* lineWidths, int count, float centerX, float centerY);
