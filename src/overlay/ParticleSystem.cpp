#include "overlay/ParticleSystem.h"

#include <algorithm>
#include <cassert>

#include "base/AssetPaths.h"
#include "base/Seams.h"
#include "gfx/ShaderLoader.h"

namespace {
const float kBillboard[12] = {-0.5f, -0.5f, 0.0f, 0.5f,  -0.5f, 0.0f,
                              -0.5f, 0.5f,  0.0f, 0.5f,  0.5f,  0.0f};
constexpr GLsizeiptr kPositionSizeBytes = 4 * sizeof(float) * ParticleSystem::maxParticles;
constexpr GLsizeiptr kColorBytes = 4 * ParticleSystem::maxParticles;

// A random offset from -0.7 to 0.7 * 999/1000.
float spread() { return static_cast<float>(gameRand() % 2000 - 1000) / 1000.0f * 0.7f; }
}  // namespace

ParticleSystem::~ParticleSystem() { release(); }

void ParticleSystem::initPool() {
  particles.assign(maxParticles, Particle{});
  positionSizeData = std::make_unique<float[]>(4 * maxParticles);
  colorData = std::make_unique<uint8_t[]>(4 * maxParticles);
  for (Particle& p : particles) {
    p.life = -1.0f;
    p.cameraDistance = -1.0f;
  }
  // The first update measures its step from here, not from nothing.
  lastTime = static_cast<float>(gameClock());
}

void ParticleSystem::init(GLuint particleProgram) {
  initPool();
  vertexArray.create();
  texture.load(assetPath(asset::kParticleImage).c_str(), false);

  billboardBuffer.create();
  billboardBuffer.upload(kBillboard, sizeof kBillboard);
  positionSizeBuffer.create();
  positionSizeBuffer.upload(nullptr, kPositionSizeBytes, GL_STREAM_DRAW);
  colorBuffer.create();
  colorBuffer.upload(nullptr, kColorBytes, GL_STREAM_DRAW);

  shader.attach(particleProgram);
  cameraRightLocation = shader.find("varCameraRight");
  cameraUpLocation = shader.find("varCameraUp");
  vpLocation = shader.find("varVP");
  eyeLocation = shader.find("varEye");
  nearFadeLocation = shader.find("varNearFade");
  texture.samplerLocation = shader.sampler;
}

void ParticleSystem::restartClock() { lastTime = static_cast<float>(gameClock()); }

void ParticleSystem::update(glm::vec3 cameraPosition, bool spawnHeld) {
  if (particles.empty()) return;  // never set up
  float now = static_cast<float>(gameClock());
  deltaTime = now - lastTime;
  lastTime = now;

  if (spawnHeld) spawn();

  // New particles are aged and moved in the same step that made them.
  liveCount = 0;
  for (Particle& p : particles) {
    if (!(p.life > 0.0f)) {
      // A particle that ran out at exactly 0 is neither live nor free for
      // one step; then it is freed, or such particles would pile up until
      // the pool was full of them.
      if (p.life == 0.0f) p.life = -1.0f;
      continue;
    }
    p.life -= deltaTime;
    if (p.life <= 0.0f) {
      p.cameraDistance = -1.0f;
      continue;
    }
    // Half of 9.81: the particles fall gently.
    p.velocity += glm::vec3(0.0f, -9.81f, 0.0f) * deltaTime * 0.5f;
    p.position += p.velocity * deltaTime;
    glm::vec3 d = p.position - cameraPosition;
    p.cameraDistance = glm::dot(d, d);

    float* ps = &positionSizeData[4 * liveCount];
    ps[0] = p.position.x;
    ps[1] = p.position.y;
    ps[2] = p.position.z;
    ps[3] = p.size;
    uint8_t* c = &colorData[4 * liveCount];
    for (int k = 0; k < 4; ++k) c[k] = static_cast<uint8_t>(static_cast<int>(p.color[k]));
    ++liveCount;
  }
  assert(liveCount <= maxParticles && "more live particles than the instance arrays hold");
  // Farthest first, the dead (-1) last. The instance data above keep the
  // order of the previous sort.
  std::sort(particles.begin(), particles.end(), [](const Particle& a, const Particle& b) {
    return a.cameraDistance > b.cameraDistance;
  });
}

void ParticleSystem::spawn() {
  // 800 a second, but no more than 12 in one step: at 60 ticks a second
  // that is 12 a tick, 2160 alive at once, short of the pool of 3000.
  double wanted = static_cast<double>(deltaTime) * 800.0;
  int n = wanted >= 12.0 ? 12 : wanted > 0.0 ? static_cast<int>(wanted) : 0;
  for (int k = 0; k < n; ++k) {
    int slot = findFreeParticle();
    assert(slot >= 0 && slot < maxParticles && "a spawn must land in the pool");
    Particle& p = particles[static_cast<size_t>(slot)];
    p.life = 3.0f;
    p.position = emitterPosition;
    float z = spread();
    float y = spread();
    float x = spread();
    p.velocity = emitterVelocity + glm::vec3(x, y, z);
    p.color = pickColor();
    p.size = static_cast<float>(gameRand() % 1000) / 2000.0f + 0.5f;
  }
}

void fillParticleColors(std::vector<glm::vec4>& colors) {
  // 256 draws of the generator every time, though only 51 records are kept:
  // blues of the first fifty shades and one of shade 230.
  for (int i = 0; i < 256; ++i) {
    int r = i;
    int g = static_cast<int>(static_cast<float>(i) / 1.5f + 40.0f);
    int a = gameRand() % 256 / 3;
    if (i < 50 || i == 230)
      colors.emplace_back(static_cast<float>(r), static_cast<float>(g), 150.0f, static_cast<float>(a));
  }
}

int ParticleSystem::findFreeParticle() {
  for (int i = lastUsed; i < maxParticles; ++i)
    if (particles[i].life < 0.0f) {
      lastUsed = i;
      return i;
    }
  for (int i = 0; i < lastUsed; ++i)
    if (particles[i].life < 0.0f) {
      lastUsed = i;
      return i;
    }
  return 0;  // a full pool: the first record is taken over
}

glm::vec4 ParticleSystem::pickColor() {
  if (colors.empty()) {
    float r = static_cast<float>(gameRand() % 256);
    float g = static_cast<float>(gameRand() % 256);
    float b = static_cast<float>(gameRand() % 256);
    float a = static_cast<float>(gameRand() % 256 / 3);
    return glm::vec4(r, g, b, a);
  }
  return colors[static_cast<size_t>(gameRand()) % colors.size()];
}

void ParticleSystem::setMatrices(const glm::mat4& projectionMatrix, const glm::mat4& viewMatrix) {
  projection = projectionMatrix;
  view = viewMatrix;
}

void ParticleSystem::draw() {
  if (liveCount == 0 || !shader.usable) return;

  // Orphan the buffers, then fill only the live part.
  positionSizeBuffer.upload(nullptr, kPositionSizeBytes, GL_DYNAMIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, liveCount * 4 * sizeof(float), positionSizeData.get());
  colorBuffer.upload(nullptr, kColorBytes, GL_DYNAMIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, liveCount * 4, colorData.get());

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(shader.program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.glTexture);
  glUniform1i(texture.samplerLocation, 0);

  // The camera's axes in the world are the view matrix's first two rows.
  glUniform3f(cameraRightLocation, view[0][0], view[1][0], view[2][0]);
  glUniform3f(cameraUpLocation, view[0][1], view[1][1], view[2][1]);
  glm::mat4 vp = projection * view;
  glUniformMatrix4fv(vpLocation, 1, GL_FALSE, &vp[0][0]);
  const glm::vec3 eye(glm::inverse(view)[3]);
  glUniform3f(eyeLocation, eye.x, eye.y, eye.z);
  glUniform2f(nearFadeLocation, hideWithin, fadeWithin);

  glEnableVertexAttribArray(3);
  glBindBuffer(GL_ARRAY_BUFFER, billboardBuffer.name());
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(3, 0);
  glEnableVertexAttribArray(4);
  glBindBuffer(GL_ARRAY_BUFFER, positionSizeBuffer.name());
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(4, 1);
  glEnableVertexAttribArray(5);
  glBindBuffer(GL_ARRAY_BUFFER, colorBuffer.name());
  glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
  glVertexAttribDivisor(5, 1);

  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, liveCount);

  glDisable(GL_BLEND);
  glDisableVertexAttribArray(3);
  glDisableVertexAttribArray(4);
  glDisableVertexAttribArray(5);
}

void ParticleSystem::release() {
  positionSizeData.reset();
  colorData.reset();
  positionSizeBuffer.release();
  billboardBuffer.release();
  colorBuffer.release();
  shader.forget();  // borrowed from the Game, which deletes it
  vertexArray.release();
  texture.release();
  std::vector<Particle>().swap(particles);
  std::vector<glm::vec4>().swap(colors);
  liveCount = 0;
}
