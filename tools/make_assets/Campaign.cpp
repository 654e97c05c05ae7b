// The campaign: a pack of twelve mazes shipped with the game
// (assets/packs/campaign/, read by src/app/MazePack.h), from a first
// corridor that teaches the goal to a labyrinth of a hundred cells a side,
// using what the game has: goal cells, exits, water (blue floor), long
// corridors, dead ends and open halls. Every maze is made here from fixed
// seeds and rules, and its par time from its shortest way out: the fastest
// run (a cell is 6 units, running covers one a tick) half as long again,
// and three seconds more, rounded up to whole seconds.
#include "Makers.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "base/AssetPaths.h"
#include "world/MazeGenerator.h"
#include "world/RandomMaze.h"

namespace assets {

namespace {

struct Rgb8 {
  uint8_t r, g, b;
};
constexpr Rgb8 kWall{0, 0, 0}, kFloor{255, 255, 255}, kStart{255, 0, 0}, kWater{0, 0, 255},
    kGoal{255, 255, 0};

void paint(MazeImage& m, int x, int y, Rgb8 c) {
  uint8_t* p = m.pixel(x, y);
  p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
}

bool isColour(const MazeImage& m, int x, int y, Rgb8 c) {
  const uint8_t* p = m.pixel(x, y);
  return p[0] == c.r && p[1] == c.g && p[2] == c.b;
}

bool isFloor(const MazeImage& m, int x, int y) {
  return x >= 0 && y >= 0 && x < m.width && y < m.height && !isColour(m, x, y, kWall);
}

MazeImage blank(int w, int h, Rgb8 fill) {
  MazeImage m;
  m.width = w;
  m.height = h;
  m.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paint(m, x, y, fill);
  return m;
}

// A maze from rows of letters: # wall, . floor, R start, B water, Y goal.
MazeImage fromRows(const std::vector<std::string>& rows) {
  MazeImage m = blank(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), kWall);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      switch (rows[static_cast<size_t>(y)][static_cast<size_t>(x)]) {
        case '.': paint(m, x, y, kFloor); break;
        case 'R': paint(m, x, y, kStart); break;
        case 'B': paint(m, x, y, kWater); break;
        case 'Y': paint(m, x, y, kGoal); break;
        default: break;
      }
    }
  return m;
}

// Steps from (sx, sy) to every floor cell (-1: not reached).
std::vector<int> stepsFrom(const MazeImage& m, int sx, int sy) {
  std::vector<int> steps(static_cast<size_t>(m.width) * m.height, -1);
  std::deque<std::pair<int, int>> queue{{sx, sy}};
  steps[static_cast<size_t>(sy) * m.width + sx] = 0;
  const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      int nx = x + dx[d], ny = y + dy[d];
      if (!isFloor(m, nx, ny)) continue;
      int& s = steps[static_cast<size_t>(ny) * m.width + nx];
      if (s >= 0) continue;
      s = steps[static_cast<size_t>(y) * m.width + x] + 1;
      queue.emplace_back(nx, ny);
    }
  }
  return steps;
}

// The room (odd cell) farthest from the start along the corridors.
std::pair<int, int> farthestRoom(const MazeImage& m, int sx, int sy) {
  std::vector<int> steps = stepsFrom(m, sx, sy);
  std::pair<int, int> best{sx, sy};
  int most = -1;
  for (int y = 1; y < m.height; y += 2)
    for (int x = 1; x < m.width; x += 2) {
      int s = steps[static_cast<size_t>(y) * m.width + x];
      if (s > most) most = s, best = {x, y};
    }
  return best;
}

// The steps from the start to its nearest way out: a goal cell, or an exit
// (a floor cell on the border).
int stepsToWayOut(const MazeImage& m, int sx, int sy) {
  std::vector<int> steps = stepsFrom(m, sx, sy);
  int best = -1;
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) {
      int s = steps[static_cast<size_t>(y) * m.width + x];
      if (s < 0) continue;
      bool border = x == 0 || y == 0 || x == m.width - 1 || y == m.height - 1;
      if ((isColour(m, x, y, kGoal) || border) && (best < 0 || s < best)) best = s;
    }
  return best;
}

// A few straight stretches of corridor made water, away from the start and
// from each other: `count` of them, 3 to 6 cells long.
void addWater(MazeImage& m, uint64_t seed, int count) {
  MazeRng rng(seed);
  int made = 0;
  for (int attempt = 0; attempt < 20000 && made < count; ++attempt) {
    int x = 1 + static_cast<int>(rng.below(static_cast<uint32_t>(m.width - 2)));
    int y = 1 + static_cast<int>(rng.below(static_cast<uint32_t>(m.height - 2)));
    bool across = rng.below(2) == 0;
    int dx = across ? 1 : 0, dy = across ? 0 : 1;
    int len = 3 + static_cast<int>(rng.below(4));
    bool fits = x + y > 4 && x + dx * (len - 1) < m.width - 1 && y + dy * (len - 1) < m.height - 1;
    for (int i = 0; fits && i < len; ++i) fits = isColour(m, x + dx * i, y + dy * i, kFloor);
    for (int i = -1; fits && i <= len; ++i)
      for (int oy = -1; fits && oy <= 1; ++oy)
        for (int ox = -1; fits && ox <= 1; ++ox) {
          int cx = std::clamp(x + dx * i + ox, 0, m.width - 1), cy = std::clamp(y + dy * i + oy, 0, m.height - 1);
          if (isColour(m, cx, cy, kWater)) fits = false;
        }
    if (!fits) continue;
    for (int i = 0; i < len; ++i) paint(m, x + dx * i, y + dy * i, kWater);
    ++made;
  }
}

// Open halls: `count` squares of rooms of a perfect maze cleared of their
// inner walls (odd-aligned, `side` cells), which keeps every cell reachable.
void addHalls(MazeImage& m, uint64_t seed, int count, int side) {
  MazeRng rng(seed);
  for (int h = 0; h < count; ++h) {
    int rooms = (m.width - side - 1) / 2;
    int x0 = 1 + 2 * static_cast<int>(rng.below(static_cast<uint32_t>(std::max(1, rooms))));
    int y0 = 1 + 2 * static_cast<int>(rng.below(static_cast<uint32_t>(std::max(1, (m.height - side - 1) / 2))));
    for (int y = y0; y < y0 + side && y < m.height - 1; ++y)
      for (int x = x0; x < x0 + side && x < m.width - 1; ++x)
        if (isColour(m, x, y, kWall)) paint(m, x, y, kFloor);
    // A pillar in the middle of each hall, every other cell, keeps it a hall
    // and not a field.
    for (int y = y0 + 2; y < y0 + side - 2; y += 4)
      for (int x = x0 + 2; x < x0 + side - 2; x += 4) paint(m, x, y, kWall);
  }
}

MazeImage perfect(int size, uint64_t seed) {
  MazeImage m = generatePerfectMaze(size, size, seed);
  for (size_t i = 3; i < m.rgba.size(); i += 4) m.rgba[i] = 255;
  return m;
}

struct CampaignMaze {
  std::string file, name;
  MazeImage image;
  int startX = 1, startY = 1;
};

std::vector<CampaignMaze> campaignMazes() {
  std::vector<CampaignMaze> mazes;
  auto add = [&](const char* file, const char* name, MazeImage image) {
    CampaignMaze c;
    c.file = file;
    c.name = name;
    c.image = std::move(image);
    for (int y = 0; y < c.image.height; ++y)
      for (int x = 0; x < c.image.width; ++x)
        if (isColour(c.image, x, y, kStart)) c.startX = x, c.startY = y;
    mazes.push_back(std::move(c));
  };

  // 1. A corridor with a goal at its end: walk (W) onto the yellow cell.
  add("01-first-steps.png", "First steps",
      fromRows({"#############",
                "#R.........Y#",
                "###.#.#.#.###",
                "#############"}));
  // 2. An opening in the outer wall: walk out through it.
  add("02-through-the-wall.png", "Through the wall",
      fromRows({"###########",
                "#R....#...#",
                "#####.#.#.#",
                "#.....#.#..",
                "#.#####.###",
                "#.......###",
                "###########"}));
  // 3. A small maze with water.
  {
    MazeImage m = perfect(15, 301);
    openFarthestExit(m, 1, 1);
    paint(m, 1, 1, kStart);
    addWater(m, 302, 4);
    add("03-water.png", "Water", std::move(m));
  }
  // 4. One long corridor, there and back, with dead ends off it.
  {
    const int w = 41, h = 14;
    MazeImage m = blank(w, h, kWall);
    const int rows[] = {1, 4, 7, 10};
    for (size_t r = 0; r < std::size(rows); ++r) {
      const int row = rows[r];
      for (int x = 1; x < w - 1; ++x) paint(m, x, row, kFloor);
      // The turn down to the next row, at the right end and the left in turn.
      if (r + 1 < std::size(rows)) {
        const int col = r % 2 == 0 ? w - 2 : 1;
        paint(m, col, row + 1, kFloor);
        paint(m, col, row + 2, kFloor);
      }
    }
    // Dead ends: a cell down from a row into the wall below it, away from the turns.
    MazeRng rng(401);
    for (size_t r = 0; r < std::size(rows); ++r)
      for (int x = 4; x < w - 4; x += 4 + static_cast<int>(rng.below(4)))
        if (rng.below(3) != 0) paint(m, x, rows[r] + 1, kFloor);
    paint(m, 1, 1, kStart);
    paint(m, w - 2, rows[3], kGoal);
    addWater(m, 402, 3);
    add("04-the-long-corridor.png", "The long corridor", std::move(m));
  }
  // 5. Dead ends everywhere, and a goal at the farthest room.
  {
    MazeImage m = perfect(21, 501);
    auto [gx, gy] = farthestRoom(m, 1, 1);
    paint(m, gx, gy, kGoal);
    paint(m, 1, 1, kStart);
    add("05-dead-ends.png", "Dead ends", std::move(m));
  }
  // 6. An open hall of pillars, the goal in its far corner.
  {
    const int s = 27;
    MazeImage m = blank(s, s, kFloor);
    for (int i = 0; i < s; ++i) {
      paint(m, i, 0, kWall), paint(m, i, s - 1, kWall), paint(m, 0, i, kWall), paint(m, s - 1, i, kWall);
    }
    for (int y = 3; y < s - 3; y += 3)
      for (int x = 3; x < s - 3; x += 3) paint(m, x, y, kWall);
    // Screens across the hall, each with a gap, so it is not one straight run.
    for (int x = 1; x < s - 5; ++x) paint(m, x, 9, kWall);
    for (int x = 5; x < s - 1; ++x) paint(m, x, 18, kWall);
    paint(m, 1, 1, kStart);
    paint(m, s - 2, s - 2, kGoal);
    addWater(m, 601, 3);
    add("06-the-open-hall.png", "The open hall", std::move(m));
  }
  // 7. Corridors between halls.
  {
    MazeImage m = perfect(31, 701);
    addHalls(m, 702, 3, 7);
    openFarthestExit(m, 1, 1);
    paint(m, 1, 1, kStart);
    add("07-halls-and-corridors.png", "Halls and corridors", std::move(m));
  }
  // 8. Two ways out: an exit on two sides, one much nearer than it looks.
  {
    MazeImage m = perfect(35, 801);
    openFarthestExit(m, 1, 1);
    paint(m, 0, 17, kFloor);  // a second exit, on the left side
    if (!isFloor(m, 1, 17)) paint(m, 1, 17, kFloor);
    paint(m, 1, 1, kStart);
    addWater(m, 802, 5);
    add("08-two-ways-out.png", "Two ways out", std::move(m));
  }
  // 9. Flooded: water in every part of the maze, the goal in the middle.
  {
    MazeImage m = perfect(41, 901);
    paint(m, 21, 21, kGoal);
    paint(m, 1, 1, kStart);
    addWater(m, 902, 40);
    add("09-flooded.png", "Flooded", std::move(m));
  }
  // 10. A spiral in to the goal at its heart, with dead ends off it.
  {
    const int s = 41;
    MazeImage m = blank(s, s, kWall);
    // Square rings of corridor, joined one to the next through a gap.
    for (int r = 1; r < s / 2; r += 2) {
      int a = r, b = s - 1 - r;
      for (int i = a; i <= b; ++i) {
        paint(m, i, a, kFloor), paint(m, i, b, kFloor), paint(m, a, i, kFloor), paint(m, b, i, kFloor);
      }
      // The way in to the next ring: on a side that turns with each ring.
      if (r + 2 < s / 2) {
        const int side = (r / 2) % 4, mid = s / 2;
        int gx = side == 0 ? mid : side == 1 ? b - 1 : side == 2 ? mid : a + 1;
        int gy = side == 0 ? a + 1 : side == 1 ? mid : side == 2 ? b - 1 : mid;
        paint(m, gx, gy, kFloor);
      }
    }
    // Walls across each ring, beside its gap, so each is walked round one
    // way: a spiral, not rings.
    for (int r = 1; r + 2 < s / 2; r += 2) {
      int a = r, b = s - 1 - r, mid = s / 2;
      const int side = (r / 2) % 4;
      if (side == 0) paint(m, mid + 1, a, kWall);
      if (side == 1) paint(m, b, mid + 1, kWall);
      if (side == 2) paint(m, mid - 1, b, kWall);
      if (side == 3) paint(m, a, mid - 1, kWall);
    }
    paint(m, 1, 1, kStart);
    paint(m, s / 2, s / 2, kGoal);
    for (int y = s / 2 - 1; y <= s / 2 + 1; ++y)
      for (int x = s / 2 - 1; x <= s / 2 + 1; ++x)
        if (isColour(m, x, y, kWall)) paint(m, x, y, kFloor);
    addWater(m, 1002, 6);
    add("10-the-spiral.png", "The spiral", std::move(m));
  }
  // 11. Far and wide: a large maze with halls and water, out the far side.
  {
    MazeImage m = perfect(71, 1101);
    addHalls(m, 1102, 6, 9);
    openFarthestExit(m, 1, 1);
    paint(m, 1, 1, kStart);
    addWater(m, 1103, 30);
    add("11-far-and-wide.png", "Far and wide", std::move(m));
  }
  // 12. The labyrinth: a hundred cells a side, the goal at its centre.
  {
    MazeImage m = perfect(101, 1201);
    paint(m, 51, 51, kGoal);
    paint(m, 1, 1, kStart);
    addWater(m, 1202, 50);
    add("12-the-labyrinth.png", "The labyrinth", std::move(m));
  }
  return mazes;
}

}  // namespace

bool makeCampaign(AssetFolder& out) {
  bool ok = true;
  std::string ini =
      "# The campaign: the mazes in the order they are played, each with its par\n"
      "# time in seconds and its name. Made by tools/make_assets (Campaign.cpp).\n"
      "# A pack of your own: a folder like this one in $XDG_DATA_HOME/tarvish/packs/.\n"
      "[pack]\n"
      "title = The Tarvish campaign\n"
      "[mazes]\n"
      "# <image> = <par time in seconds>, <name>\n";
  const std::vector<CampaignMaze> mazes = campaignMazes();
  // The game names each file of the pack (base/AssetPaths.h): the same names.
  const std::string folder = std::string(asset::kCampaignFolder) + "/";
  if (std::size(asset::kCampaignFiles) != mazes.size() + 1 ||
      asset::kCampaignFiles[0] != folder + "pack.ini") {
    std::fprintf(stderr, "make_assets: the campaign's files are not the ones base/AssetPaths.h names\n");
    ok = false;
  }
  for (size_t i = 0; i < mazes.size() && i + 1 < std::size(asset::kCampaignFiles); ++i)
    if (asset::kCampaignFiles[i + 1] != folder + mazes[i].file) {
      std::fprintf(stderr, "make_assets: campaign maze %s is not named in base/AssetPaths.h\n",
                   mazes[i].file.c_str());
      ok = false;
    }
  for (const CampaignMaze& c : mazes) {
    // Every floor cell reachable from the start: the checker's rule.
    const std::vector<int> reach = stepsFrom(c.image, c.startX, c.startY);
    int unreached = 0;
    for (int y = 0; y < c.image.height; ++y)
      for (int x = 0; x < c.image.width; ++x)
        if (isFloor(c.image, x, y) && reach[static_cast<size_t>(y) * c.image.width + x] < 0) ++unreached;
    if (unreached > 0) {
      std::fprintf(stderr, "make_assets: campaign maze %s has %d floor cells out of reach\n",
                   c.file.c_str(), unreached);
      ok = false;
    }
    const int steps = stepsToWayOut(c.image, c.startX, c.startY);
    if (steps < 0) {
      std::fprintf(stderr, "make_assets: campaign maze %s has no way out\n", c.file.c_str());
      ok = false;
      continue;
    }
    // The fastest run half as long again, and three seconds, in whole seconds.
    const int par = (steps * 6 * 3 / 2 + 59) / 60 + 3;
    Image img(c.image.width, c.image.height);
    img.px = c.image.rgba;
    ok = out.saveImage(img, "packs/campaign/" + c.file) && ok;
    ini += c.file + " = " + std::to_string(par) + ", " + c.name + "\n";
  }
  ok = out.saveText(ini, "packs/campaign/pack.ini") && ok;
  return ok;
}

}  // namespace assets
