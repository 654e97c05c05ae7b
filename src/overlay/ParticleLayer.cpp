/*
 * Draws the live particles into an off-screen layer half the window's size, then blends that layer
 * over the frame as one textured quad. Each draw makes or reuses the layer, finds the rectangle
 * the particles can touch, copies the world's depth into it, lets the particle system draw there
 * and composites the result. It takes the framebuffer bound on entry as the window, so the world
 * must already be drawn into it, and the particles' instance array and matrices must be current.
 * When the layer can't be used, the particle system draws straight into the bound framebuffer.
 */
#include "overlay/ParticleLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "overlay/ParticleSystem.h"

namespace {

// The world camera's near plane (app/Camera.h): a particle nearer than it
// may straddle the eye, and its square has no bounded image.
constexpr float kNearPlane = 0.1f;

// The depth buffer format that a copy from the window's depth buffer
// accepts: the same bits as the window's own.
// A buffer the window lacks has no size to ask for (asking is an error).
GLint attachmentBits(GLenum attachment, GLenum size) {
  // Stays GL_NONE when the attachment is absent, so the size query is skipped and 0 bits are
  // returned.
  GLint type = GL_NONE, bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                        GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, size, &bits);
  return bits;
}

// Asks about whichever framebuffer is bound for drawing, so it must run before the layer's own is
// bound. A result of 0 means no listed format matches, and makeTargets then reports failure.
GLenum depthFormatOfWindow() {
  const GLint depthBits = attachmentBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
  const GLint stencilBits = attachmentBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
  if (depthBits == 24 && stencilBits == 8) return GL_DEPTH24_STENCIL8;
  if (stencilBits != 0) return 0;
  if (depthBits == 24) return GL_DEPTH_COMPONENT24;
  if (depthBits == 16) return GL_DEPTH_COMPONENT16;
  if (depthBits == 32) return GL_DEPTH_COMPONENT32;
  return 0;
}

}  // namespace

ParticleBounds particleBounds(const float* centreAndSize, int count, const glm::mat4& projection,
                              const glm::mat4& view, int width, int height) {
  // Starts inside out, so the first visible particle sets all four sides, and with none visible
  // the box stays empty.
  ParticleBounds box{width, height, 0, 0};
  const float halfWidth = 0.5f * static_cast<float>(width);
  const float halfHeight = 0.5f * static_cast<float>(height);
  for (int i = 0; i < count; ++i) {
    const float* p = centreAndSize + 4 * i;
    const glm::vec4 eye = view * glm::vec4(p[0], p[1], p[2], 1.0f);
    // The camera looks down -z, so -eye.z is the distance ahead, and it is negative behind the
    // eye. Returning here also keeps clip.w away from zero in the divisions below.
    if (-eye.z < kNearPlane) return ParticleBounds{0, 0, width, height};
    const glm::vec4 clip = projection * eye;
    // The square lies along the camera's right and up axes: its half side
    // in clip units is the size's half through the lens.
    const float extentX = std::fabs(projection[0][0]) * 0.5f * p[3] / clip.w;
    const float extentY = std::fabs(projection[1][1]) * 0.5f * p[3] / clip.w;
    const float x = clip.x / clip.w, y = clip.y / clip.w;
    // From -1..1 to pixels: in a window 800 wide, x = 0 with an extent of 0.1 spans 360 to 440,
    // which the margin widens to about 358 to 442.
    const float left = (x - extentX + 1.0f) * halfWidth, right = (x + extentX + 1.0f) * halfWidth;
    const float bottom = (y - extentY + 1.0f) * halfHeight, top = (y + extentY + 1.0f) * halfHeight;
    // Without this skip, a particle far off to the right would still pull x1 out to the window's
    // edge after the clipping below.
    if (right < 0.0f || left > static_cast<float>(width) || top < 0.0f ||
        bottom > static_cast<float>(height))
      continue;
    box.x0 = std::min(box.x0, static_cast<int>(std::floor(left)) - 2);
    box.y0 = std::min(box.y0, static_cast<int>(std::floor(bottom)) - 2);
    box.x1 = std::max(box.x1, static_cast<int>(std::ceil(right)) + 2);
    box.y1 = std::max(box.y1, static_cast<int>(std::ceil(top)) + 2);
  }
  box.x0 = std::max(box.x0, 0);
  box.y0 = std::max(box.y0, 0);
  box.x1 = std::min(box.x1, width);
  box.y1 = std::min(box.y1, height);
  return box;
}

// Makes no framebuffer yet; the first draw that needs one does, once it knows the window's size.
void ParticleLayer::init(GLuint guiProgram) {
  shader.attach(guiProgram);
  corners.create();
  uvs.create();
}

bool ParticleLayer::makeTargets(int width, int height) {
  // Rounded up so that an odd last column or row is covered: 801 pixels need 401.
  const int w = (width + 1) / 2, h = (height + 1) / 2;
  // The storage is rebuilt only when the halved size changes; the same object names are kept
  // through a resize.
  if (framebuffer != 0 && w == layerWidth && h == layerHeight) return true;
  GLint drawn = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  const GLenum depthFormat = depthFormatOfWindow();
  if (framebuffer == 0) glGenFramebuffers(1, &framebuffer);
  if (colour == 0) glGenTextures(1, &colour);
  if (depth == 0) glGenRenderbuffers(1, &depth);
  glBindTexture(GL_TEXTURE_2D, colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  applyTextureSampling(colour, TextureSampling{false, true, false});
  glBindRenderbuffer(GL_RENDERBUFFER, depth);
  if (depthFormat != 0) glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                            depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT
                                                               : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, depth);
  // With no matching format the depth buffer got no storage, so the layer counts as unusable
  // without asking the driver.
  const bool complete =
      depthFormat != 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // draw reads this binding again to learn which framebuffer is the window, so it has to be put
  // back even on failure.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawn));
  layerWidth = w;
  layerHeight = h;
  return complete;
}

void ParticleLayer::draw(ParticleSystem& particles, int width, int height) {
  if (particles.liveCount == 0 || !particles.shader.usable) return;
  if (!halfResolution || refused || !shader.usable || corners.name() == 0) {
    particles.draw();
    return;
  }
  bool ok = makeTargets(width, height);
  if (!ok) {
    // release leaves this flag set, so later calls go straight to full resolution instead of
    // trying and printing again.
    refused = true;
    release();
    std::printf("The particles' half-resolution layer could not be made; they are drawn at "
                "full resolution.\n");
    particles.draw();
    return;
  }
  const ParticleBounds box = particleBounds(particles.positionSizeData.get(), particles.liveCount,
                                            particles.projection, particles.view, width, height);
  if (box.empty()) return;
  // The box in the layer's pixels, and back in the window's: whole layer
  // pixels, each covering two window pixels a side.
  const int lx0 = box.x0 / 2, ly0 = box.y0 / 2;
  // The far edges round up and the near ones down, so nothing is cut off: window pixels 101 to 205
  // become layer pixels 50 to 103, which cover 100 to 206.
  const int lx1 = std::min((box.x1 + 1) / 2, layerWidth), ly1 = std::min((box.y1 + 1) / 2, layerHeight);
  const int wx0 = 2 * lx0, wy0 = 2 * ly0;
  const int wx1 = std::min(2 * lx1, width), wy1 = std::min(2 * ly1, height);

  GLint drawn = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
  GLfloat clearColour[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
  const GLuint window = static_cast<GLuint>(drawn);

  // The world's depth, one of each 2 x 2 block, into the layer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, window);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // A depth copy must use GL_NEAREST and needs matching formats on both sides, hence the format
  // taken from the window.
  glBlitFramebuffer(wx0, wy0, wx1, wy1, lx0, ly0, lx1, ly1, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, layerWidth, layerHeight);
  // glClear ignores the viewport but obeys the scissor, so this limits the clear to the box. Old
  // pixels outside it stay in the layer, and the quad below covers only the box.
  glEnable(GL_SCISSOR_TEST);
  glScissor(lx0, ly0, lx1 - lx0, ly1 - ly0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // The clear colour belongs to the caller and is put back at once.
  glClearColor(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
  particles.draw();

  // Laid over the frame: already multiplied by its coverage.
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  glViewport(0, 0, width, height);
  glScissor(wx0, wy0, wx1 - wx0, wy1 - wy0);
  const float fw = static_cast<float>(width), fh = static_cast<float>(height);
  // Divided by twice the layer's width, not the window's: at 801 pixels the layer spans 802, so
  // the right edge is at 801 / 802 and the image isn't stretched.
  const float u0 = static_cast<float>(wx0) / (2.0f * static_cast<float>(layerWidth));
  const float u1 = static_cast<float>(wx1) / (2.0f * static_cast<float>(layerWidth));
  const float v0 = static_cast<float>(wy0) / (2.0f * static_cast<float>(layerHeight));
  const float v1 = static_cast<float>(wy1) / (2.0f * static_cast<float>(layerHeight));
  // Window pixels to clip coordinates, which is why the matrix passed below is the identity.
  const float x0 = 2.0f * static_cast<float>(wx0) / fw - 1.0f, x1 = 2.0f * static_cast<float>(wx1) / fw - 1.0f;
  const float y0 = 2.0f * static_cast<float>(wy0) / fh - 1.0f, y1 = 2.0f * static_cast<float>(wy1) / fh - 1.0f;
  const glm::vec2 position[6] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y0}, {x1, y1}, {x0, y1}};
  const glm::vec2 uv[6] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v0}, {u1, v1}, {u0, v1}};
  corners.upload(position, sizeof position, GL_STREAM_DRAW);
  uvs.upload(uv, sizeof uv, GL_STREAM_DRAW);
  static const glm::mat4 identity(1.0f);
  glUseProgram(shader.program);
  glUniformMatrix4fv(shader.mvp, 1, GL_FALSE, &identity[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, colour);
  glUniform1i(shader.sampler, 0);
  glEnableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, corners.name());
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glEnableVertexAttribArray(1);
  glBindBuffer(GL_ARRAY_BUFFER, uvs.name());
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean culling = glIsEnabled(GL_CULL_FACE);
  // The walls already hid particles through the layer's own depth, so the flat quad must not be
  // tested again.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Where the layer's alpha is 0.25, its colour is added whole and 0.75 of the frame is kept.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // Blending and the scissor test are left off whatever they were before; only the depth test and
  // culling return to their earlier state.
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  if (culling) glEnable(GL_CULL_FACE);
  glUseProgram(0);
}

// Zeroed names make a second call delete nothing, which matters because the destructor calls this
// too. Names still held need a current OpenGL context to be deleted.
void ParticleLayer::release() {
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
  if (colour != 0) glDeleteTextures(1, &colour);
  if (depth != 0) glDeleteRenderbuffers(1, &depth);
  framebuffer = colour = depth = 0;
  layerWidth = layerHeight = 0;
  corners.release();
  uvs.release();
  shader.forget();
}
