#include "app/StartupWarmup.h"

#include "base/AssetPaths.h"

namespace {

// The programs' places in startupPrograms.
enum Program { kStandard, kTexture, kGui, kParticle };

WarmupDraw drawOf(int program, WarmupVertices vertices, WarmupBlend blend, bool repeat, int side) {
  WarmupDraw draw;
  draw.program = program;
  draw.vertices = vertices;
  draw.blend = blend;
  draw.repeat = repeat;
  draw.textureWidth = draw.textureHeight = side;
  return draw;
}

// An overlay draw: no depth, no culling, blended by alpha.
WarmupDraw overlayDraw(bool repeat, bool smooth, bool mipmaps, int side) {
  WarmupDraw draw = drawOf(kGui, WarmupVertices::Overlay, WarmupBlend::Alpha, repeat, side);
  draw.depthTest = false;
  draw.depthWrite = true;
  draw.cullFaces = false;
  draw.smooth = smooth;
  draw.mipmaps = mipmaps;
  return draw;
}

}  // namespace

std::vector<WarmupProgram> startupPrograms() {
  // In the order Game::initializeGraphics loads them.
  return {{assetPath(asset::kStandardVertex), assetPath(asset::kStandardFragment)},
          {assetPath(asset::kTextureVertex), assetPath(asset::kTextureFragment)},
          {assetPath(asset::kGuiVertex), assetPath(asset::kGuiFragment)},
          {assetPath(asset::kParticleVertex), assetPath(asset::kParticleFragment)}};
}

std::vector<WarmupDraw> startupDraws(bool largeLevel) {
  std::vector<WarmupDraw> draws;
  if (largeLevel) {
    // The loading screen: its panel's crisp fill and its text.
    draws.push_back(overlayDraw(false, false, false, 16));
    draws.push_back(overlayDraw(true, true, true, 512));
    return draws;
  }
  // The first frame's draws from its last to its first: the game's thread
  // compiles the first of them itself meanwhile, and finds the others
  // ready when it gets to them. The overlay's text (the font, mipmapped):
  draws.push_back(overlayDraw(true, true, true, 512));
  // the lights over the exits: added, no depth written, both sides;
  WarmupDraw markers = drawOf(kTexture, WarmupVertices::Markers, WarmupBlend::Add, false, 64);
  markers.depthWrite = false;
  markers.cullFaces = false;
  draws.push_back(markers);
  // the player's model, whole; the sky (clamped); the maze's walls and
  // floors (repeating textures).
  draws.push_back(drawOf(kStandard, WarmupVertices::Model, WarmupBlend::Opaque, true, 128));
  draws.push_back(drawOf(kTexture, WarmupVertices::Model, WarmupBlend::Opaque, false, 512));
  draws.push_back(drawOf(kTexture, WarmupVertices::Model, WarmupBlend::Opaque, true, 256));
  // Then what later frames and the loading screen add: the panels' crisp
  // fill, the player's model faded near the camera, the particles into
  // their half-resolution layer and the layer over the frame (of the
  // default window's half, 400 x 300: a side that is no power of two).
  draws.push_back(overlayDraw(false, false, false, 16));
  draws.push_back(drawOf(kStandard, WarmupVertices::Model, WarmupBlend::Alpha, true, 128));
  WarmupDraw particles =
      drawOf(kParticle, WarmupVertices::Particles, WarmupBlend::Premultiplied, true, 64);
  particles.intoLayer = true;
  draws.push_back(particles);
  WarmupDraw layer = overlayDraw(false, true, false, 0);
  layer.blend = WarmupBlend::Premultiplied;
  layer.textureWidth = 400;
  layer.textureHeight = 300;
  draws.push_back(layer);
  return draws;
}
