/*
 * Reads a pack, judges its mazes one after another and ends with a verdict and an exit status.
 * Problems with a maze gather in its own list, which is printed on its line and then copied, with
 * the maze's number and name, into the list for the whole pack. That second list decides between
 * success and failure at the end. Hashes of the mazes read so far carry over from maze to maze, so
 * a repeat is reported at the later one.
 */
#include "app/PackCheckCommand.h"

#include <cstdio>
#include <vector>

#include "app/MazePack.h"
#include "base/PrintablePath.h"
#include "cli/CheckCommand.h"
#include "world/MazeCheck.h"
#include "world/MazeImage.h"
#include "world/MazeRun.h"

namespace {

std::string timeText(double seconds) {
  char text[24];
  // Rounds to the nearest tick at 60 a second: 12.34 s is 740.4, plus 0.5 and cut gives 740.
  formatRunTime(static_cast<uint32_t>(seconds * 60.0 + 0.5), text, sizeof text);
  return text;
}

// "Verdict: 1 problem: no exit can be reached.\n" -> "1 problem: no exit can be reached"
std::string verdictBody(const MazeReport& report) {
  std::string v = formatVerdict(report);
  const std::string lead = "Verdict: ";
  // Searching back from position 0 can match only at the very start, so the same words further in
  // are left alone.
  if (v.rfind(lead, 0) == 0) v = v.substr(lead.size());
  while (!v.empty() && (v.back() == '\n' || v.back() == '.')) v.pop_back();
  return v;
}

}  // namespace

int runCheckPackCommand(const std::string& folder) {
  std::printf("Checking pack: %s\n", printablePath(folder).c_str());
  MazePack pack;
  std::string why;
  if (!readMazePack(folder, pack, why)) {
    std::printf("%s.\nVerdict: the game cannot read this pack.\n", why.c_str());
    return 2;
  }
  std::printf("Title: %s; %zu %s.\n", printablePath(pack.title).c_str(), pack.mazes.size(),
              pack.mazes.size() == 1 ? "maze" : "mazes");
  std::vector<std::string> problems;
  // These do not stop the check: the pack could be read, so its mazes are still looked at.
  for (const std::string& p : pack.problems) {
    std::printf("pack.ini %s.\n", p.c_str());
    problems.push_back("pack.ini " + p);
  }
  if (pack.mazes.empty()) problems.push_back("pack.ini lists no maze");
  bool unreadable = false;
  // Each hash goes with its maze's index in the pack, since unreadable mazes add no entry and
  // positions here can differ.
  std::vector<std::pair<uint64_t, size_t>> hashes;
  for (size_t i = 0; i < pack.mazes.size(); ++i) {
    const PackMaze& m = pack.mazes[i];
    const std::string name = std::to_string(i + 1) + ". " + printablePath(m.name);
    std::printf("%s (%s): ", name.c_str(), printablePath(m.file).c_str());
    std::vector<MazeCell> cells;
    LoadedImage read = loadMazeCells(m.path.c_str(), cells);
    if (read.result != ImageLoadResult::Loaded) {
      const std::string reason = describeMazeLoadFailure(read);
      std::printf("cannot be read: %s.\n", reason.c_str());
      problems.push_back(name + " cannot be read (" + reason + ")");
      // Kept apart from the problems because it raises the exit status from 1 to 2, whatever else
      // is found.
      unreadable = true;
      continue;
    }
    const int w = read.size.width, h = read.size.height;
    MazeReport report = checkMaze(cells, w, h, read.size.format);
    std::vector<std::string> mine;
    if (!report.playable()) mine.push_back(verdictBody(report));
    long long steps = -1;
    // The path counts the start cell too: 9 cells are 8 steps. -1 stays for no way out.
    if (report.exitReachable()) steps = static_cast<long long>(report.pathToExit.size()) - 1;
    if (report.goalReachable()) {
      long long g = static_cast<long long>(report.pathToGoal.size()) - 1;
      // With both an exit and a goal in reach, the shorter way sets the fastest run.
      steps = steps < 0 ? g : std::min(steps, g);
    }
    if (steps < 0) mine.push_back("no exit and no goal cell that the start reaches");
    const uint64_t hash = mazeContentHash(cells, w, h);
    for (const auto& [other, at] : hashes)
      if (other == hash)
        mine.push_back("the same maze as " + std::to_string(at + 1) + ". " + printablePath(pack.mazes[at].name));
    hashes.emplace_back(hash, i);
    if (steps >= 0) {
      const double fastest = fastestRunTicks(steps) / 60.0;
      // The small allowance keeps a par equal to the fastest run from failing by rounding. Ten
      // steps take 60 ticks, 1 s: a par of 1 passes, 0.9 does not.
      if (m.parSeconds + 1e-9 < fastest)
        mine.push_back("par " + timeText(m.parSeconds) + " is under the fastest run the shortest way allows (" +
                       timeText(fastest) + ")");
    }
    std::printf("%d x %d cells, ", w, h);
    if (mine.empty()) {
      std::printf("playable, the nearest way out %lld %s from the start; par %s.\n", steps,
                  steps == 1 ? "step" : "steps", timeText(m.parSeconds).c_str());
    } else {
      std::string joined;
      for (const std::string& p : mine) joined += (joined.empty() ? "" : "; ") + p;
      std::printf("%s.\n", joined.c_str());
      for (const std::string& p : mine) problems.push_back(name + ": " + p);
    }
  }
  if (problems.empty()) {
    std::printf("Verdict: playable: %zu %s, each with a way out the start reaches, none twice, every "
                "par time one that can be beaten.\n", pack.mazes.size(),
                pack.mazes.size() == 1 ? "maze" : "mazes");
    return 0;
  }
  std::string all;
  for (const std::string& p : problems) all += (all.empty() ? "" : "; ") + p;
  std::printf("Verdict: %zu %s: %s.\n", problems.size(), problems.size() == 1 ? "problem" : "problems",
              all.c_str());
  return unreadable ? 2 : 1;
}
