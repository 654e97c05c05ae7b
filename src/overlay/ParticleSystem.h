#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/GL.h"
#include "gfx/GpuObjects.h"
#include "gfx/Texture.h"

// The particle colours a level gives the player: 51 records r, g, b, a on
// a 0 to 255 scale, from 256 draws of the random generator.
void fillParticleColors(std::vector<glm::vec4>& colors);

// One particle of the pool.
struct Particle {
  float cameraDistance = 0;  // squared distance from the camera; -1 when dead; the sort key
  float life = 0;            // seconds left: alive while > 0, free while < 0
  float size = 0;            // billboard size in world units
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 color{0.0f};     // r, g, b, a on a 0 to 255 scale
};

// The stream of soft sprites the player emits while the button is held: a
// fixed pool, aged and moved every tick, sorted far to near for blending,
// and drawn as camera-facing squares by one instanced draw.
class ParticleSystem {
 public:
  static constexpr int maxParticles = 3000;

  std::vector<Particle> particles;
  glm::vec3 emitterPosition{0.0f};
  glm::vec3 emitterVelocity{0.0f};
  std::vector<glm::vec4> colors;  // filled by the scene loader; may stay empty
  int32_t lastUsed = 0;
  int32_t liveCount = 0;
  float deltaTime = 0;
  float lastTime = 0;
  std::unique_ptr<float[]> positionSizeData;  // x, y, z, size per live particle
  std::unique_ptr<uint8_t[]> colorData;       // r, g, b, a per live particle
  glm::mat4 projection{1.0f};
  glm::mat4 view{1.0f};
  ProgramUse shader;  // the particles' program, borrowed; a failed one is never drawn with
  GLint cameraRightLocation = -1;
  GLint cameraUpLocation = -1;
  GLint vpLocation = -1;
  GLint eyeLocation = -1;
  GLint nearFadeLocation = -1;
  // Particles fade out as they come near the eye, as the player's model
  // does (world/FollowCamera.h): whole from fadeWithin away, not drawn
  // within hideWithin. A particle at the eye would cover the whole view
  // many times over, the stream's costliest pixels, and show nothing but
  // a blur.
  float hideWithin = 0.5f;
  float fadeWithin = 2.0f;
  Texture texture;
  GpuVertexArray vertexArray;
  GpuBuffer billboardBuffer;
  GpuBuffer positionSizeBuffer;
  GpuBuffer colorBuffer;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  ~ParticleSystem();

  // The pool, the instance arrays and the GPU objects.
  void init(GLuint particleProgram);
  // The pool and the instance arrays alone, all particles free, the clock
  // read: the part of init that needs no OpenGL.
  void initPool();
  // One step: spawn while the button is held, age, move, fill the instance
  // arrays and sort the pool far to near from the camera.
  void update(glm::vec3 cameraPosition, bool spawnHeld);
  // The next update measures its time from now: after a pause, no time
  // passed for the particles.
  void restartClock();
  void setMatrices(const glm::mat4& projectionMatrix, const glm::mat4& viewMatrix);
  void draw();
  // Frees the arrays and the GPU objects. Safe to repeat.
  void release();

  void spawn();
  int findFreeParticle();
  glm::vec4 pickColor();
};
