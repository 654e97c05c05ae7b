#pragma once
#include <string>
#include <vector>

struct WarmupDraw;

// A program's two sources, as the shader loader assembles them.
struct WarmupSource {
  std::string vertex;
  std::string fragment;
};

// Opens an X connection and an OpenGL context of its own, links the
// programs and makes each of the draws once with them; false when the
// context could not be had. For the warm-up's thread (gfx/ShaderWarmup.h).
bool rehearseDraws(const std::vector<WarmupSource>& programs, const std::vector<WarmupDraw>& draws);
