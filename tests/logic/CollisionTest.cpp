#include <gtest/gtest.h>

#include <random>

#include "world/Collision.h"

// The game's probe looks only at nearby cells; it must agree with the full
// scan of every cell on every input.
TEST(Collision, NearbyProbeAgreesWithTheFullScan) {
  std::mt19937 rng(12345);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const float cellSizes[] = {6.0f, 1.0f, 0.37f, 13.5f};
  int hits = 0, cases = 0;
  for (int g = 0; g < 300; ++g) {
    CollisionGrid grid(static_cast<size_t>(pick(12)));
    for (auto& column : grid) {  // ragged: every column its own length
      column.resize(static_cast<size_t>(pick(12)));
      for (auto& cell : column) cell = pick(3) == 0 ? 0 : 1;
    }
    float cellSize = cellSizes[pick(4)];
    float extent = 14.0f * cellSize;
    for (int b = 0; b < 200; ++b) {
      auto coordinate = [&] {
        switch (pick(4)) {
          case 0: return uniform(-extent, extent);                         // anywhere, outside too
          case 1: return (pick(14) - 1) * cellSize + cellSize * 0.5f;      // on a cell edge
          case 2: return (pick(14) - 1) * cellSize + cellSize * 0.5f + uniform(-1e-4f, 1e-4f);
          default: return pick(14) * cellSize;                             // a cell centre
        }
      };
      ProbeBox x{coordinate(), coordinate(), uniform(0.0f, cellSize), uniform(0.0f, cellSize)};
      ProbeBox z{coordinate(), coordinate(), uniform(0.0f, 2.0f * cellSize), pick(5) == 0 ? 0.0f : 0.5f};
      // Boxes whose far edge lands exactly on a cell edge.
      if (pick(3) == 0) x.centerX = (pick(14) - 1) * cellSize + cellSize * 0.5f - x.halfX;
      ProbeHits full = probeEveryCell(grid, cellSize, x, z);
      ProbeHits near = probeNearbyCells(grid, cellSize, x, z);
      ASSERT_EQ(full.hitX, near.hitX) << "grid " << g << " box " << b;
      ASSERT_EQ(full.hitZ, near.hitZ) << "grid " << g << " box " << b;
      hits += full.hitX + full.hitZ;
      ++cases;
    }
  }
  EXPECT_GT(hits, cases / 10);  // the cases do reach walls
  EXPECT_LT(hits, 2 * cases * 9 / 10);
}

TEST(Collision, TouchingAnEdgeOverlapsAndOddInputsAgree) {
  CollisionGrid grid = {{1}, {0}};  // solid cell (1, 0): x 3..9, z -3..3
  ProbeBox touching{2.5f, 0.0f, 0.5f, 0.5f};
  ProbeBox clear{2.4f, 0.0f, 0.5f, 0.5f};
  EXPECT_TRUE(probeNearbyCells(grid, 6.0f, touching, clear).hitX);
  EXPECT_FALSE(probeNearbyCells(grid, 6.0f, touching, clear).hitZ);
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ProbeBox odd[] = {{nan, 0, 0.5f, 0.5f}, {inf, 0, 0.5f, 0.5f}, {-inf, 0, 0.5f, 0.5f},
                    {6, 0, inf, 0.5f},    {1e30f, 0, 0.5f, 0.5f}, {6, 0, -1.0f, 0.5f}};
  for (const ProbeBox& b : odd)
    for (float cellSize : {6.0f, 0.0f, -6.0f}) {
      ProbeHits full = probeEveryCell(grid, cellSize, b, b);
      ProbeHits near = probeNearbyCells(grid, cellSize, b, b);
      EXPECT_EQ(full.hitX, near.hitX) << b.centerX << " " << b.halfX << " " << cellSize;
    }
}
