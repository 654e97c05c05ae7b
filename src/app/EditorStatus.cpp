/*
 * Puts the maze check's report and single cells into the English lines of the editor's status bar.
 * The functions keep no state between calls, so they can be called in any order; each works only
 * from its arguments. The report's lines rest on counts and paths the check has already worked
 * out, and nothing is searched again here. Splitting a line is a separate step that needs its
 * measured width.
 */
#include "app/EditorStatus.h"

#include <cstdint>
#include <cstdio>

#include "cli/CheckCommand.h"
#include "overlay/TextLayout.h"
#include "world/CellColours.h"

namespace {

// Two 32-bit numbers at their longest make 26 characters, so 32 bytes hold the text and its end.
std::string cellName(CellPos c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", c.x, c.y);
  return text;
}

std::string count(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

WayOut nearestWayOut(const MazeReport& report) {
  WayOut way;
  const bool exit = report.exitReachable(), goal = report.goalReachable();
  if (!exit && !goal) return way;
  // A path lists both its ends: 24 cells are 23 steps. The one that can't be reached counts as
  // INT64_MAX and so loses the comparison below. A reachable one must have a non-empty path, since
  // back() is called on it.
  const int64_t exitSteps = exit ? static_cast<int64_t>(report.pathToExit.size()) - 1 : INT64_MAX;
  const int64_t goalSteps = goal ? static_cast<int64_t>(report.pathToGoal.size()) - 1 : INT64_MAX;
  way.reachable = true;
  way.goal = goalSteps < exitSteps;
  way.steps = way.goal ? goalSteps : exitSteps;
  way.cell = way.goal ? report.pathToGoal.back() : report.pathToExit.back();
  return way;
}

std::string verdictText(const MazeReport& report) {
  std::string line = formatVerdict(report);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  return line;
}

std::string wayText(const MazeReport& report) {
  std::string text = "Way out: ";
  const WayOut way = nearestWayOut(report);
  // Asked first, so that a maze without floor gets this reason and not one about exits or the
  // start.
  if (report.floorCount == 0) {
    text += "none, there is no floor";
  } else if (way.reachable) {
    text += count(way.steps, "step", "steps") + " from the start to the " + (way.goal ? "goal " : "exit ") +
            cellName(way.cell);
  } else if (report.exits.count == 0 && report.goals.count == 0) {
    text += "none, no exit on the border and no goal cell";
  } else {
    text += "none can be reached from the start";
  }
  text += ". Out of reach: ";
  text += report.unreachable.count == 0 ? "none" : count(report.unreachable.count, "floor cell", "floor cells");
  return text + ".";
}

std::string startText(int64_t redCells) {
  if (redCells == 1) return "";
  if (redCells == 0) return "No start: the player would start on the first floor cell; 4 paints one.";
  return std::to_string(redCells) +
         " red cells: the last in reading order is the start; 4 paints one start in their place.";
}

std::string cellText(int x, int y, const MazeCell& cell) {
  std::string text = cellName({x, y}) + " ";
  const CellKind kind = classifyCell(cell);
  switch (kind) {
    case CellKind::Wall: text += "wall"; break;
    case CellKind::Grass: text += "floor"; break;
    case CellKind::Start: text += "start"; break;
    case CellKind::Blue: text += "water"; break;
    case CellKind::Goal: text += "goal"; break;
    case CellKind::Empty: {
      char colour[48];
      std::snprintf(colour, sizeof colour, "(%d, %d, %d)", cell.red, cell.green, cell.blue);
      text += colour;
      int steps = 0;
      // A null result means no colour is near; steps is read only when there is one.
      const CellColour* near = nearMissColour(cell.red, cell.green, cell.blue, &steps);
      if (near != nullptr)
        text += std::string(": nearly ") + near->colourName + ", " + count(steps, "step", "steps") + " off";
      else
        text += ": means nothing (empty, solid)";
      break;
    }
  }
  // Added to whatever kind was named: "(3, 4) wall, alpha 128 (ignored)".
  if (cell.alpha < 255) text += ", alpha " + std::to_string(cell.alpha) + " (ignored)";
  return text;
}

std::string mendText(const MazeReport& report) {
  if (report.nearMissCellCount == 0 && report.translucentCount == 0) return "";
  std::string what;
  if (report.nearMissCellCount > 0) what = count(report.nearMissCellCount, "near miss", "near misses");
  if (report.translucentCount > 0)
    what += (what.empty() ? "" : " and ") + count(report.translucentCount, "alpha", "alphas") + " below 255";
  return "M mends " + what + " as --check --fix does.";
}

// `line` must not be the same string as `head` or `tail`, which are overwritten while it is still
// being read. The tail is not measured and may itself be too wide.
void splitToFit(const std::string& line, float width, std::string& head, std::string& tail) {
  tail.clear();
  head = line;
  if (textWidth(line.c_str()) <= width) return;
  // From the right, so the first head that fits is the longest. Stopping at 0 keeps `space - 1`
  // from wrapping round and starting the search again.
  for (size_t space = line.rfind(' '); space != std::string::npos && space > 0; space = line.rfind(' ', space - 1)) {
    head.assign(line, 0, space);
    while (!head.empty() && head.back() == ' ') head.pop_back();
    if (!head.empty() && textWidth(head.c_str()) <= width) {
      const size_t next = line.find_first_not_of(' ', space);
      tail = "  " + line.substr(next == std::string::npos ? line.size() : next);
      return;
    }
  }
  // The tries above may have left a shortened head.
  head = line;
}
