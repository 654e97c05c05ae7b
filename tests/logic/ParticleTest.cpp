#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "overlay/ParticleLayer.h"
#include "world/FollowCamera.h"

#include "base/Seams.h"
#include "overlay/ParticleSystem.h"

namespace {

// A clock the test sets and a generator that counts its draws and returns
// a chosen value (or the count itself).
double fakeNow = 0.0;
int draws = 0;
int fixedDraw = -1;
double fakeClock() { return fakeNow; }
int fakeRand() {
  ++draws;
  return fixedDraw >= 0 ? fixedDraw : draws;
}

struct ParticleTest : testing::Test {
  ParticleSystem system;
  void SetUp() override {
    fakeNow = 10.0;
    draws = 0;
    fixedDraw = -1;
    setGameClock(fakeClock);
    setGameRand(fakeRand);
    system.initPool();
    system.emitterPosition = glm::vec3(1, 2, 3);
    system.emitterVelocity = glm::vec3(0, 3, 10);
  }
  void TearDown() override {
    setGameClock(nullptr);
    setGameRand(nullptr);
  }
  // Advances the clock by dt and updates, the camera at the origin.
  void step(double dt, bool spawn) {
    fakeNow += dt;
    system.update(glm::vec3(0.0f), spawn);
  }
  int alive() {
    int n = 0;
    for (const Particle& p : system.particles) n += p.life > 0.0f;
    return n;
  }
};

}  // namespace

TEST_F(ParticleTest, SpawnCountFollowsTheStep) {
  struct Case {
    double dt;
    int spawned;
  } cases[] = {{1.0 / 900.0, 0}, {1.0 / 800.0 * 0.999, 0}, {0.003, 2}, {1.0 / 60.0, 12}, {0.5, 12}};
  for (const Case& c : cases) {
    SetUp();
    step(c.dt, true);
    EXPECT_EQ(alive(), c.spawned) << c.dt;
    EXPECT_EQ(system.liveCount, c.spawned);
  }
}

TEST_F(ParticleTest, ANewParticleIsAgedAndMovedInItsFirstStep) {
  fixedDraw = 1500;  // every offset (1500 - 1000) / 1000 * 0.7 = 0.35; size 0.5 + 500/2000
  float dt = static_cast<float>(static_cast<float>(fakeNow + 1.0 / 60.0) - static_cast<float>(fakeNow));
  step(1.0 / 60.0, true);
  ASSERT_EQ(system.liveCount, 12);
  const Particle& p = system.particles[0];
  EXPECT_FLOAT_EQ(p.life, 3.0f - dt);
  glm::vec3 v = glm::vec3(0.35f, 3.35f, 10.35f) + glm::vec3(0, -9.81f, 0) * dt * 0.5f;
  EXPECT_NEAR(p.velocity.y, v.y, 1e-5);
  EXPECT_NEAR(p.position.z, 3.0f + v.z * dt, 1e-5);
  EXPECT_NEAR(p.position.y, 2.0f + v.y * dt, 1e-5);
  EXPECT_FLOAT_EQ(p.size, 0.75f);
  // the instance data: centre and size, then the colour bytes
  EXPECT_FLOAT_EQ(system.positionSizeData[0], p.position.x);
  EXPECT_FLOAT_EQ(system.positionSizeData[3], 0.75f);
  EXPECT_EQ(system.colorData[0], 1500 % 256);
  EXPECT_EQ(system.colorData[3], 1500 % 256 / 3);
}

TEST_F(ParticleTest, RandomColoursWhenTheListIsEmptyAndPickedOtherwise) {
  for (int i = 0; i < 300; ++i) {
    fixedDraw = i * 7919;
    glm::vec4 c = system.pickColor();
    EXPECT_LE(c.a, 85.0f);
    EXPECT_LE(c.r, 255.0f);
  }
  fixedDraw = 3;
  system.colors = {{1, 1, 1, 1}, {2, 2, 2, 2}};
  EXPECT_EQ(system.pickColor(), glm::vec4(2, 2, 2, 2));  // 3 mod 2
}

TEST_F(ParticleTest, LifeOfExactlyZeroIsNeitherLiveNorFree) {
  system.particles[5].life = 0.5f;
  system.lastTime = 0.0f;
  fakeNow = 0.5;  // a step of exactly 0.5
  system.update(glm::vec3(0.0f), false);
  EXPECT_EQ(system.liveCount, 0);
  const Particle* zero = nullptr;
  for (const Particle& p : system.particles)
    if (p.life == 0.0f) zero = &p;
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->cameraDistance, -1.0f);
  int index = static_cast<int>(zero - system.particles.data());
  system.lastUsed = index;
  EXPECT_NE(system.findFreeParticle(), index);  // not free: only life < 0 is
  // One step later it is free again.
  fakeNow += 1.0 / 60.0;
  system.update(glm::vec3(0.0f), false);
  EXPECT_EQ(system.particles[index].life, -1.0f);
  system.lastUsed = index;
  EXPECT_EQ(system.findFreeParticle(), index);
}

// Ten minutes into a session the clock, read as a float, moves in coarse
// steps, and lives often run out at exactly 0. Those particles must not be
// lost: a held button keeps its 2160 particles for good.
TEST_F(ParticleTest, TheStreamHoldsSteadyLateInASession) {
  fakeNow = 600.0;
  system.initPool();
  uint32_t seed = 1;
  for (int i = 0; i < 60 * 60; ++i) {
    seed = seed * 1664525u + 1013904223u;
    step(1.0 / 60.0 + (static_cast<int>(seed >> 22) - 512) * 2e-6, true);  // a millisecond of jitter
  }
  EXPECT_GE(system.liveCount, 2140);
  int stuck = 0;
  for (const Particle& p : system.particles) stuck += p.life == 0.0f;
  EXPECT_LE(stuck, 12);
}

TEST_F(ParticleTest, DeadParticlesSortLastAndThePoolRunsDryAfterThreeSeconds) {
  for (int i = 0; i < 30; ++i) step(1.0 / 60.0, true);
  int live = system.liveCount;
  EXPECT_EQ(live, 360);
  for (int i = 0; i < ParticleSystem::maxParticles; ++i) {
    if (i < live) EXPECT_GT(system.particles[i].cameraDistance, 0.0f);
    else EXPECT_EQ(system.particles[i].cameraDistance, -1.0f);
    if (i > 0) {
      EXPECT_GE(system.particles[i - 1].cameraDistance, system.particles[i].cameraDistance);
    }
  }
  for (int i = 0; i < 185; ++i) step(1.0 / 60.0, false);  // a little over three seconds
  EXPECT_EQ(system.liveCount, 0);
  EXPECT_EQ(alive(), 0);
}

TEST_F(ParticleTest, AFullPoolReusesTheFirstRecord) {
  for (Particle& p : system.particles) p.life = 1.0f;
  system.lastUsed = 17;
  EXPECT_EQ(system.findFreeParticle(), 0);
  EXPECT_EQ(system.lastUsed, 17);
  system.particles[3].life = -1.0f;  // searched from lastUsed, then wrapping round
  EXPECT_EQ(system.findFreeParticle(), 3);
  EXPECT_EQ(system.lastUsed, 3);
}

TEST(ParticleColors, FiftyOneRecordsFrom256Draws) {
  // The n-th draw returns n, so each record's alpha shows which draw it took.
  draws = 0;
  fixedDraw = -1;
  setGameRand(fakeRand);
  std::vector<glm::vec4> colors;
  fillParticleColors(colors);
  setGameRand(nullptr);
  EXPECT_EQ(draws, 256);
  ASSERT_EQ(colors.size(), 51u);
  EXPECT_EQ(colors[0], glm::vec4(0, 40, 150, 1 / 3));
  EXPECT_EQ(colors[1], glm::vec4(1, 40, 150, 2 / 3));
  EXPECT_EQ(colors[2], glm::vec4(2, 41, 150, 3 / 3));
  EXPECT_EQ(colors[3], glm::vec4(3, 42, 150, 4 / 3));
  EXPECT_EQ(colors[4], glm::vec4(4, 42, 150, 5 / 3));
  EXPECT_EQ(colors[49], glm::vec4(49, 72, 150, 50 / 3));
  EXPECT_EQ(colors[50], glm::vec4(230, 193, 150, 231 / 3));  // draw 231
}

// The rectangle the particles' layer is drawn in: round each particle's
// square as the lens shows it, clipped to the window; the whole window for
// a particle nearer than the near plane; nothing without a particle in view.
TEST(ParticleBoundsTest, TheSquaresAsTheLensShowsThem) {
  const glm::mat4 projection = glm::perspective(glm::radians(45.0f), 800.0f / 600.0f, 0.1f, 500.0f);
  const glm::mat4 view = glm::lookAt(glm::vec3(0, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
  // One particle of size 1 straight ahead, 10 away: 1 / (2 tan 22.5 * 10)
  // of the height, 72.4 pixels, centred.
  const float ahead[4] = {0, 0, -10, 1};
  ParticleBounds box = particleBounds(ahead, 1, projection, view, 800, 600);
  EXPECT_EQ(box.x0, 400 - 37 - 2);
  EXPECT_EQ(box.x1, 400 + 37 + 2);
  EXPECT_EQ(box.y0, 300 - 37 - 2);
  EXPECT_EQ(box.y1, 300 + 37 + 2);
  // Two: the rectangle round both; one off the window's side is clipped.
  const float two[8] = {0, 0, -10, 1, 6, 0, -10, 1};
  box = particleBounds(two, 2, projection, view, 800, 600);
  EXPECT_EQ(box.x0, 400 - 37 - 2);
  EXPECT_EQ(box.x1, 800);
  // Behind the eye, or nearer than the near plane: the whole window.
  const float behind[4] = {0, 0, 0.05f, 1};
  box = particleBounds(behind, 1, projection, view, 800, 600);
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.y0, 0);
  EXPECT_EQ(box.x1, 800);
  EXPECT_EQ(box.y1, 600);
  // Out of view to the side, or none at all: nothing.
  const float aside[4] = {100, 0, -10, 1};
  EXPECT_TRUE(particleBounds(aside, 1, projection, view, 800, 600).empty());
  EXPECT_TRUE(particleBounds(ahead, 0, projection, view, 800, 600).empty());
}

// The particles fade near the eye where the player's model does.
TEST(ParticleBoundsTest, ParticlesFadeWhereThePlayersModelDoes) {
  ParticleSystem particles;
  EXPECT_EQ(particles.hideWithin, FollowCamera::kHideDistance);
  EXPECT_EQ(particles.fadeWithin, FollowCamera::kFadeDistance);
}
