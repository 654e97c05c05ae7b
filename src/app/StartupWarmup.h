#pragma once
#include <vector>

#include "gfx/ShaderWarmup.h"

// What the game's first frames draw, as the renderer compiles it: each of
// the four programs in each state the world, the overlay, the loading
// screen and the particles draw it in (gfx/ShaderWarmup.h rehearses them
// while the window opens). The first frame's draws come first.
std::vector<WarmupProgram> startupPrograms();
std::vector<WarmupDraw> startupDraws();
