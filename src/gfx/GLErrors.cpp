#include "gfx/GLErrors.h"

#include <cstdio>

#include "gfx/GL.h"

int reportOpenGlErrors(const char* where, uint64_t frame) {
  static int printed = 0;
  int found = 0;
  // A context can hold several error flags; a few reads clear them all.
  for (int i = 0; i < 16; ++i) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    ++found;
    if (printed < 20) {
      std::printf("OpenGL error 0x%04X %s %llu\n", error, where,
                  static_cast<unsigned long long>(frame));
      if (++printed == 20) std::printf("Further OpenGL errors are not shown.\n");
    }
  }
  return found;
}
