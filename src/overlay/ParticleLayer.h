#pragma once
#include <glm/glm.hpp>

#include "gfx/GL.h"
#include "gfx/GpuObjects.h"

class ParticleSystem;

// The rectangle of the window, in pixels from its bottom-left corner, that
// the live particles can touch; empty when none can.
struct ParticleBounds {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Where the particles' squares land in a window of width x height pixels
// seen through `projection` and `view`: the square round every live
// particle (its centre and size from the instance array, `count` of them),
// grown by two pixels for the filtering, clipped to the window. A particle
// nearer than the near plane makes it the whole window.
ParticleBounds particleBounds(const float* centreAndSize, int count, const glm::mat4& projection,
                              const glm::mat4& view, int width, int height);

// The particles drawn at half the window's resolution. Their soft sprites
// cover up to seven layers a pixel, and the renderer shades every layer:
// a quarter of the pixels is a quarter of that work, and the soft sprites
// look the same. The world's depth, halved, goes with them (a copy
// keeping one depth of each 2 x 2 block), so the walls still hide the
// particles behind them. They are blended, far to near, into a layer that
// starts transparent; the layer, colour already multiplied by its
// coverage, is then laid over the frame, which gives what blending each
// particle straight over it gives. Only the rectangle they can touch is
// copied, cleared, drawn and laid over.
//
// Without the layer's framebuffer (the renderer refusing it) the particles
// are drawn straight into the window, as they were before, once said.
class ParticleLayer {
 public:
  ParticleLayer() = default;
  ParticleLayer(const ParticleLayer&) = delete;
  ParticleLayer& operator=(const ParticleLayer&) = delete;
  ~ParticleLayer() { release(); }

  // `guiProgram` draws the layer over the frame: it passes a texture's
  // colour and alpha through as they are.
  void init(GLuint guiProgram);
  // Draws the live particles of `particles` (their matrices set) over the
  // frame of width x height pixels the world was just drawn into.
  void draw(ParticleSystem& particles, int width, int height);
  void release();

  // For tests and the benchmark: whether the half-resolution path is
  // taken (else the particles are drawn at full resolution).
  bool halfResolution = true;

 private:
  bool makeTargets(int width, int height);

  ProgramUse shader;
  GLuint framebuffer = 0;
  GLuint colour = 0;      // the layer's texture: premultiplied colour and coverage
  GLuint depth = 0;       // the world's depth, halved
  int layerWidth = 0, layerHeight = 0;
  bool refused = false;   // the framebuffer could not be made: full resolution from then on
  GpuBuffer corners;
  GpuBuffer uvs;
};
