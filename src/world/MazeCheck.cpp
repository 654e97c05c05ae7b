#include "world/MazeCheck.h"

#include <algorithm>
#include <cstdlib>

#include "base/CellKind.h"

namespace {

constexpr int kDx[4] = {1, -1, 0, 0};
constexpr int kDy[4] = {0, 0, 1, -1};

// The meaningful colour nearest to a stray one, if it is a near miss.
void findNearMiss(StrayColour& s) {
  for (const CellColour& c : kCellColours) {
    int steps = std::max({std::abs(s.red - c.red), std::abs(s.green - c.green),
                          std::abs(s.blue - c.blue)});
    if (steps <= kNearMissSteps && (s.nearMiss == nullptr || steps < s.nearMissSteps)) {
      s.nearMiss = &c;
      s.nearMissSteps = steps;
    }
  }
}

// Groups the empty cells by colour. Each key is the colour above the cell's
// index, so one sort puts every colour's cells together in reading order;
// the colours with the most cells are kept, ties going to the one seen first.
void collectStrayColours(const std::vector<MazeCell>& cells, const std::vector<uint8_t>& kinds,
                         int width, MazeReport& report) {
  std::vector<uint64_t> keys;
  keys.reserve(static_cast<size_t>(report.count(CellKind::Empty)));
  for (size_t i = 0; i < cells.size(); ++i)
    if (kinds[i] == static_cast<uint8_t>(CellKind::Empty)) {
      const MazeCell& c = cells[i];
      // As the game reads it: alpha does not count.
      keys.push_back(uint64_t(packRgba(c.red, c.green, c.blue, 255)) << 32 | i);
    }
  std::sort(keys.begin(), keys.end());
  report.strayCellCount = static_cast<int64_t>(keys.size());

  struct Run {
    size_t begin, end;
  };
  auto before = [&](const Run& a, const Run& b) {  // more cells first, then seen first
    size_t na = a.end - a.begin, nb = b.end - b.begin;
    if (na != nb) return na > nb;
    return uint32_t(keys[a.begin]) < uint32_t(keys[b.begin]);
  };
  std::vector<Run> kept;  // at most kListedColours, in order
  for (size_t begin = 0; begin < keys.size();) {
    size_t end = begin + 1;
    while (end < keys.size() && keys[end] >> 32 == keys[begin] >> 32) ++end;
    ++report.strayColourCount;
    Run run{begin, end};
    if (kept.size() < kListedColours || before(run, kept.back())) {
      kept.insert(std::upper_bound(kept.begin(), kept.end(), run, before), run);
      if (kept.size() > kListedColours) kept.pop_back();
    }
    begin = end;
  }

  for (const Run& run : kept) {
    StrayColour s;
    uint32_t rgba = uint32_t(keys[run.begin] >> 32);
    s.red = uint8_t(rgba), s.green = uint8_t(rgba >> 8), s.blue = uint8_t(rgba >> 16);
    for (size_t k = run.begin; k < run.end; ++k) {
      uint32_t i = uint32_t(keys[k]);
      s.cells.add(int(i % uint32_t(width)), int(i / uint32_t(width)));
    }
    findNearMiss(s);
    report.strayColours.push_back(s);
  }
}

// Walks back from `end` to the start along the directions the flood came
// by, marking the cells, and returns the path from the start.
std::vector<CellPos> tracePath(uint32_t end, uint32_t start, int width,
                               const std::vector<uint8_t>& cameFrom, MazeReport& report) {
  std::vector<CellPos> path;
  for (uint32_t i = end;;) {
    int x = int(i % uint32_t(width)), y = int(i / uint32_t(width));
    path.push_back({x, y});
    report.cellMarks[i] |= kCellOnPath;
    if (i == start) break;
    int d = cameFrom[i];
    i = uint32_t(y - kDy[d]) * uint32_t(width) + uint32_t(x - kDx[d]);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

// Breadth-first flood over floor cells from the start, marking what it
// reaches, and the shortest paths to the first exit and the first goal
// cell it meets.
void floodFromStart(const std::vector<uint8_t>& kinds, int width, int height,
                    MazeReport& report) {
  if (report.start.kind == MazeStart::Kind::None) return;  // no floor at all
  const size_t n = kinds.size();
  auto floor = [&](size_t i) { return isFloorKind(static_cast<CellKind>(kinds[i])); };
  std::vector<uint8_t> cameFrom(n, 0);  // the direction taken into a reached cell
  std::vector<uint32_t> queue;
  queue.reserve(static_cast<size_t>(report.floorCount));

  const uint32_t start = uint32_t(report.start.y) * uint32_t(width) + uint32_t(report.start.x);
  int64_t nearestExit = -1, nearestGoal = -1;
  auto isGoal = [&](uint32_t i) { return kinds[i] == static_cast<uint8_t>(CellKind::Goal); };
  report.cellMarks[start] |= kCellReached;
  queue.push_back(start);
  if (isExitCell(true, report.start.x, report.start.y, width, height)) nearestExit = start;
  if (isGoal(start)) nearestGoal = start;
  for (size_t head = 0; head < queue.size(); ++head) {
    uint32_t i = queue[head];
    int x = int(i % uint32_t(width)), y = int(i / uint32_t(width));
    for (int d = 0; d < 4; ++d) {
      int nx = x + kDx[d], ny = y + kDy[d];
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      uint32_t j = uint32_t(ny) * uint32_t(width) + uint32_t(nx);
      if (!floor(j) || (report.cellMarks[j] & kCellReached)) continue;
      report.cellMarks[j] |= kCellReached;
      cameFrom[j] = uint8_t(d);
      queue.push_back(j);
      // Cells join the queue in order of distance, so the first exit to
      // join is a nearest one.
      if (nearestExit < 0 && isExitCell(true, nx, ny, width, height)) nearestExit = j;
      if (nearestGoal < 0 && isGoal(j)) nearestGoal = j;
    }
  }

  if (nearestExit >= 0)
    report.pathToExit = tracePath(uint32_t(nearestExit), start, width, cameFrom, report);
  if (nearestGoal >= 0)
    report.pathToGoal = tracePath(uint32_t(nearestGoal), start, width, cameFrom, report);

  for (size_t i = 0; i < n; ++i)
    if (floor(i) && !(report.cellMarks[i] & kCellReached))
      report.unreachable.add(int(i % size_t(width)), int(i / size_t(width)));
}

}  // namespace

MazeReport checkMaze(const std::vector<MazeCell>& cells, int width, int height) {
  MazeReport report;
  report.width = width;
  report.height = height;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Cells are numbered in 32 bits: far beyond the largest maze the game builds.
  if (width <= 0 || height <= 0 || cells.size() != n || n > UINT32_MAX) return report;
  report.cellMarks.assign(n, 0);

  // One pass in reading order: kinds, counts, red cells, exits, alpha.
  std::vector<uint8_t> kinds(n);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      const MazeCell& c = cells[i];
      CellKind kind = classifyCell(c);
      kinds[i] = static_cast<uint8_t>(kind);
      ++report.kindCounts[static_cast<int>(kind)];
      if (kind == CellKind::Start) report.reds.add(x, y);
      if (isExitCell(kind, x, y, width, height)) report.exits.add(x, y);
      if (kind == CellKind::Goal) report.goals.add(x, y);
      if (c.alpha < 255) {
        if (report.translucentCount++ < kListedCells)
          report.firstTranslucent.push_back({{x, y}, c.alpha, c.red, c.green, c.blue, kind});
      }
    }
  report.floorCount = report.count(CellKind::Grass) + report.count(CellKind::Start) +
                      report.count(CellKind::Blue) + report.count(CellKind::Goal);

  report.start = findMazeStart(cells, width, height);
  collectStrayColours(cells, kinds, width, report);
  floodFromStart(kinds, width, height, report);
  return report;
}

std::vector<MazeProblem> MazeReport::problems() const {
  std::vector<MazeProblem> found;
  if (start.kind != MazeStart::Kind::Red) found.push_back(MazeProblem::NoRedStart);
  if (unreachable.count > 0) found.push_back(MazeProblem::UnreachableFloor);
  if (strayColourCount > 0) found.push_back(MazeProblem::MeaninglessColours);
  if (exits.count > 0 && !exitReachable()) found.push_back(MazeProblem::NoReachableExit);
  if (goals.count > 0 && !goalReachable()) found.push_back(MazeProblem::NoReachableGoal);
  return found;
}

std::vector<MazeWarning> MazeReport::warnings() const {
  std::vector<MazeWarning> found;
  if (exits.count == 0 && goals.count == 0) found.push_back(MazeWarning::NoExit);
  if (reds.count > 1) found.push_back(MazeWarning::SeveralReds);
  if (translucentCount > 0) found.push_back(MazeWarning::Translucent);
  return found;
}
