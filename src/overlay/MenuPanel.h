#pragma once
#include <array>

#include "gfx/GpuObjects.h"

// Flat rectangles for the menus, in overlay units with the overlay's
// matrix: the dark box a menu stands in, the bar behind the line chosen,
// thin light rules (frames, the minimap's edges), and a shade over the
// whole window behind a menu. Each is one draw of two triangles through the
// overlay's program, blended over the frame; allocates nothing.
class MenuPanel {
 public:
  enum class Fill { Box, Bar, Rule, Shade, Dark, Count };

  MenuPanel() = default;
  MenuPanel(const MenuPanel&) = delete;
  MenuPanel& operator=(const MenuPanel&) = delete;
  ~MenuPanel() { release(); }

  // Made at the first draw that finds it missing.
  void init(GLuint guiProgram);
  bool ready() const { return shader.program != 0; }
  void release();
  // The rectangle from (left, top) to (right, bottom).
  void rect(Fill fill, float left, float top, float right, float bottom, const float* mvp);
  // A frame `thickness` units wide just inside the rectangle.
  void frame(Fill fill, float left, float top, float right, float bottom, float thickness,
             const float* mvp);

 private:
  std::array<GpuTexture, static_cast<size_t>(Fill::Count)> fills;
  GpuBuffer positions, uvs;
  ProgramUse shader;
};
