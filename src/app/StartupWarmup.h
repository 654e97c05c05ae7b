#pragma once
#include <vector>

#include "gfx/ShaderWarmup.h"

// What the game's first frames draw, as the renderer compiles it: each of
// the four programs in each state the world, the overlay, the loading
// screen and the particles draw it in (gfx/ShaderWarmup.h rehearses them
// while the window opens). The first frame's draws come first.
// A large level shows the loading screen first, for a second or more: only
// its draws (the text and the panel) are rehearsed, so the rehearsal takes
// nothing from the level's own reading and scanning meanwhile.
std::vector<WarmupProgram> startupPrograms();
std::vector<WarmupDraw> startupDraws(bool largeLevel);
