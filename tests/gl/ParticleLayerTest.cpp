#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "GlTestMain.h"
#include "base/Seams.h"

namespace {

// The particles' spawn fixed: a clock that moves one tick a call and a
// generator of our own, so every run throws the same stream.
double tickNow = 0.0;
double tickClock() { return tickNow += 1.0 / 60.0; }
unsigned randomState = 1;
int fixedRand() {
  randomState = randomState * 1103515245u + 12345u;
  return static_cast<int>((randomState >> 16) & 0x7fff);
}

// A 9 x 9 level of floor, with a wall across row `wallRow` (none for -1),
// the sky, the particles and their layer; the camera placed by each test.
struct ParticleLayerTest : testing::Test {
  Game& game = testGame();
  void build(int wallRow) {
    std::vector<MazeCell> cells(9 * 9, MazeCell{255, 255, 255, 255});
    if (wallRow >= 0)
      for (int x = 0; x < 9; ++x) cells[static_cast<size_t>(wallRow * 9 + x)] = MazeCell{0, 0, 0, 255};
    captureStdout([&] {
      game.sceneStack.resize(9);
      game.sceneStack[1] = std::make_unique<Scene>();
      game.mazeGrid = game.sceneStack[1]->buildFromCells(cells, 9, 9, 8.0f, 6.0f, game.textureProgram).grid;
      game.buildSkybox(500.0f);
      game.particles.init(game.particleProgram);
      game.particleLayer.init(game.guiProgram);
      game.gui.init(game.guiProgram);
    });
    game.firstPerson = false;
    game.freeCamera = false;
    game.zoom = 0;
    game.cameraUp = glm::vec3(0, 1, 0);
  }
  void TearDown() override {
    setGameClock(nullptr);
    setGameRand(nullptr);
    game.particleLayer.halfResolution = true;
    game.particleLayer.release();
    releaseLevel(game);
  }
  // The stream as the held button makes it, from `emitter` along `throwAt`,
  // for `ticks` updates seen from the camera.
  void throwParticles(glm::vec3 emitter, glm::vec3 throwAt, int ticks) {
    tickNow = 0.0;
    randomState = 1;
    setGameClock(tickClock);
    setGameRand(fixedRand);
    game.particles.colors.clear();
    fillParticleColors(game.particles.colors);
    game.particles.restartClock();
    game.particles.emitterPosition = emitter;
    game.particles.emitterVelocity = throwAt;
    for (int i = 0; i < ticks; ++i) game.particles.update(game.cameraPosition, true);
  }
  // The world with the particles as drawn now, read back, rows bottom first.
  std::vector<unsigned char> frame(bool halfResolution, bool withParticles) {
    game.particleLayer.halfResolution = halfResolution;
    const int live = game.particles.liveCount;
    if (!withParticles) game.particles.liveCount = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    game.drawWorld();
    game.particles.liveCount = live;
    std::vector<unsigned char> pixels(800 * 600 * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 800, 600, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return pixels;
  }
};

int channelDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                      size_t pixel) {
  int most = 0;
  for (size_t c = 0; c < 3; ++c)
    most = std::max(most, std::abs(static_cast<int>(a[3 * pixel + c]) - static_cast<int>(b[3 * pixel + c])));
  return most;
}

// The pixels of the view's middle (300 x 200) more than 2 levels apart.
int changedInTheMiddle(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int changed = 0;
  for (int y = 200; y < 400; ++y)
    for (int x = 250; x < 550; ++x) changed += channelDifference(a, b, static_cast<size_t>(y * 800 + x)) > 2;
  return changed;
}

}  // namespace

// The stream thrown ahead of the player, seen from behind and above as the
// game starts: drawn at half resolution it looks as drawn straight into the
// window, within a small tolerance, over the thousands of pixels it covers.
TEST_F(ParticleLayerTest, HalfResolutionLooksAsFullResolution) {
  build(-1);
  game.player.position = glm::vec3(24, 0, 12);
  game.cameraPosition = glm::vec3(24, 6, 4);
  game.cameraDirection = glm::normalize(glm::vec3(0, -0.5f, 1));
  throwParticles(glm::vec3(24, 1, 12), glm::vec3(0, 3, 10), 200);
  ASSERT_GT(game.particles.liveCount, 2000);
  // None is near enough the eye to be faded: the look is the one of before.
  for (const Particle& p : game.particles.particles) {
    if (p.life > 0.0f) {
      ASSERT_GT(glm::distance(p.position, game.cameraPosition), game.particles.fadeWithin);
    }
  }

  const std::vector<unsigned char> world = frame(true, false);
  const std::vector<unsigned char> full = frame(false, true);
  const std::vector<unsigned char> half = frame(true, true);
  size_t covered = 0, differences = 0, far = 0;
  for (size_t i = 0; i < 800 * 600; ++i) {
    if (channelDifference(full, world, i) <= 8) continue;  // no particle to be seen here
    ++covered;
    const int d = channelDifference(half, full, i);
    differences += static_cast<size_t>(d);
    if (d > 32) ++far;
  }
  ASSERT_GT(covered, 10000u) << "the stream covers much of the view";
  const double mean = static_cast<double>(differences) / static_cast<double>(covered);
  EXPECT_LT(mean, 4.0) << "mean difference over " << covered << " pixels";
  EXPECT_LT(far, covered / 100) << "pixels more than 32 levels off";
  EXPECT_TRUE(glErrors().empty());
}

// A wall between the eye and the stream hides it at half resolution as at
// full: the layer is drawn against the world's depth.
TEST_F(ParticleLayerTest, WallsHideTheParticlesBehindThem) {
  build(5);  // the wall across z = 30
  game.player.position = glm::vec3(24, 0, 12);
  game.cameraPosition = glm::vec3(24, 3, 12);
  game.cameraDirection = glm::vec3(0, 0, 1);
  throwParticles(glm::vec3(24, 3, 42), glm::vec3(0, 0, 0.5f), 120);
  ASSERT_GT(game.particles.liveCount, 1000);
  const std::vector<unsigned char> world = frame(true, false);
  const std::vector<unsigned char> half = frame(true, true);
  // The wall fills the middle of the view; away from its edges not a pixel
  // of it changes.
  EXPECT_EQ(changedInTheMiddle(half, world), 0);
  // Without the wall the same stream is seen there.
  game.particleLayer.release();
  releaseLevel(game);
  build(-1);
  game.player.position = glm::vec3(24, 0, 12);
  throwParticles(glm::vec3(24, 3, 42), glm::vec3(0, 0, 0.5f), 120);
  const std::vector<unsigned char> open = frame(true, false);
  const std::vector<unsigned char> seen = frame(true, true);
  EXPECT_GT(changedInTheMiddle(seen, open), 1000);
  EXPECT_TRUE(glErrors().empty());
}

// Particles at the eye (first person, the stream thrown from a unit below
// it) are not drawn: they would cover the view many times over. Two units
// and more away they are whole.
TEST_F(ParticleLayerTest, ParticlesAtTheEyeFadeOut) {
  build(-1);
  game.player.position = glm::vec3(24, 0, 24);
  game.cameraPosition = glm::vec3(24, 2, 24);
  game.cameraDirection = glm::vec3(0, 0, 1);
  throwParticles(glm::vec3(24, 2, 24.2f), glm::vec3(0, 0, 0), 1);
  ASSERT_GT(game.particles.liveCount, 0);
  for (bool half : {true, false}) {
    const std::vector<unsigned char> world = frame(half, false);
    const std::vector<unsigned char> atEye = frame(half, true);
    size_t changed = 0;
    for (size_t i = 0; i < 800 * 600; ++i) changed += channelDifference(atEye, world, i) > 1;
    EXPECT_EQ(changed, 0u) << (half ? "half" : "full") << " resolution";
  }
  throwParticles(glm::vec3(24, 2, 27), glm::vec3(0, 0, 0), 1);
  const std::vector<unsigned char> world = frame(true, false);
  const std::vector<unsigned char> away = frame(true, true);
  size_t changed = 0;
  for (size_t i = 0; i < 800 * 600; ++i) changed += channelDifference(away, world, i) > 8;
  EXPECT_GT(changed, 500u);
  EXPECT_TRUE(glErrors().empty());
}
