#pragma once
#include <cstdint>

// Reads and clears OpenGL's error flags, printing one line for each error
// ("OpenGL error 0x0502 after frame 12"), at most 20 lines in a run. Returns
// how many errors it found. Needs a current context.
int reportOpenGlErrors(const char* where, uint64_t frame);
