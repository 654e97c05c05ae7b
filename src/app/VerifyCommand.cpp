/*
 * Judges a recorded run by replaying its inputs through a Game without a window and comparing the
 * checksums, the ending and the clock with what the file claims. A single file goes through
 * verifyRunFile, which reads it, and then verifyRun, which has mazeOf supply the cells and stops
 * at the first disagreement. The outcome travels in a RunVerdict, whose kind picks both the
 * printed line and the exit status. A folder sends each file found down the same path, and sorts
 * and ranks the verdicts once the last replay is done.
 */
#include "app/VerifyCommand.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/Game.h"
#include "base/PrintablePath.h"
#include "world/MazeImage.h"
#include "world/MazeRun.h"
#include "world/RandomMaze.h"

namespace {

// How many run files a folder's table takes at most, and how deep it looks.
constexpr size_t kMaxRunsInFolder = 10000;
constexpr int kMaxFolderDepth = 4;

// The maze a run is played again on: the one named, else the run's own.
bool mazeOf(const RunFile& run, const std::string& named, std::vector<MazeCell>& cells,
            LoadedImage& read, RunVerdict& verdict) {
  // A named maze takes precedence even over a run's random size and seed; those count only when no
  // name is given.
  if (named.empty() && run.randomSize > 0) {
    // The size is an unsigned 32-bit value from the file, so it is capped before the cast:
    // 3,000,000,000 does not fit an int. The check below turns away anything above 2^30 first, so
    // the later casts see only sizes that fit.
    verdict.maze = randomMazeLine(static_cast<int>(std::min<uint32_t>(run.randomSize, 1u << 30)),
                                  run.randomSeed);
    if (run.randomSize > 1u << 30 || !randomMazeSizeAllowed(static_cast<int>(run.randomSize))) {
      verdict.why = "it names a random maze of a size no game plays";
      return false;
    }
    cells = mazeCellsOf(generateRandomMaze(static_cast<int>(run.randomSize), run.randomSeed));
    // No image was read here, so the result and size are filled in by hand: verifyRun then treats
    // a generated maze and a loaded one alike.
    read = LoadedImage{};
    read.result = ImageLoadResult::Loaded;
    read.size.width = read.size.height = static_cast<int>(run.randomSize);
    return true;
  }
  const std::string& path = named.empty() ? run.mazePath : named;
  verdict.maze = printablePath(path);
  if (path.empty()) {
    verdict.why = "it does not say which maze it was played on; name the maze after it";
    return false;
  }
  read = loadMazeCells(path.c_str(), cells);
  if (read.result != ImageLoadResult::Loaded) {
    verdict.why = "its maze " + printablePath(path) + " cannot be read: " + describeMazeLoadFailure(read);
    return false;
  }
  return true;
}

std::string timeOf(uint32_t ticks) {
  char time[24];
  formatRunTime(ticks, time, sizeof time);
  return time;
}

const char* resultText(RunResult result) {
  switch (result) {
    case RunResult::Escaped: return "escaped";
    case RunResult::ReachedGoal: return "reached the goal";
    case RunResult::Unfinished: break;
  }
  return "not finished";
}

// The one line of a verdict, after the file's name.
std::string verdictLine(const RunVerdict& v) {
  switch (v.kind) {
    case RunVerdict::Kind::Holds:
      return v.maze + ": " + resultText(v.result) + " in " + timeOf(v.clockTicks) + ", holds";
    case RunVerdict::Kind::DoesNotHold:
      return v.maze + ": " + resultText(v.result) + " in " + timeOf(v.clockTicks) +
             ", does not hold: " + v.why;
    case RunVerdict::Kind::MazeChanged:
      return v.maze + ": the maze has changed since this run";
    case RunVerdict::Kind::NotARun:
      return "not a run file: " + v.why;
    case RunVerdict::Kind::NoMaze:
      return "cannot be verified: " + v.why;
  }
  return "";
}

// A higher number is a worse outcome, which lets the folder's table combine its rows with
// std::max.
int statusOf(const RunVerdict& v) {
  switch (v.kind) {
    case RunVerdict::Kind::Holds: return 0;
    case RunVerdict::Kind::DoesNotHold:
    case RunVerdict::Kind::MazeChanged: return 1;
    case RunVerdict::Kind::NotARun:
    case RunVerdict::Kind::NoMaze: break;
  }
  return 2;
}

// The run files below `dir`, at most kMaxRunsInFolder, looked for no deeper
// than kMaxFolderDepth, links to folders not followed.
void findRunFiles(const std::filesystem::path& dir, int depth, std::vector<std::string>& out) {
  // A folder that cannot be opened, or an error part way through, ends this loop quietly and keeps
  // the files already found. The cap counts the whole of `out`, so it is shared by all the nested
  // calls.
  std::error_code ec;
  std::filesystem::directory_iterator it(dir, ec), end;
  for (; !ec && it != end && out.size() < kMaxRunsInFolder; it.increment(ec)) {
    const std::filesystem::directory_entry& e = *it;
    std::error_code kind;
    // Links are tested first because is_directory follows them, and a link back to a parent folder
    // would be walked again.
    if (e.is_symlink(kind)) {
      if (e.path().extension() == ".tvr") out.push_back(e.path().string());  // read as any file
    } else if (e.is_directory(kind)) {
      if (depth < kMaxFolderDepth) findRunFiles(e.path(), depth + 1, out);
    } else if (e.path().extension() == ".tvr") {
      out.push_back(e.path().string());
    }
  }
}

}  // namespace

RunVerdict verifyRun(const RunFile& run, const std::string& maze) {
  RunVerdict verdict;
  // The claimed result and time are copied before anything can fail, so the verdict's line shows
  // the file's claim; what the replay gave instead goes into `why`.
  verdict.result = run.result;
  verdict.clockTicks = run.clockTicks;
  std::vector<MazeCell> cells;
  LoadedImage read;
  if (!mazeOf(run, maze, cells, read, verdict)) {
    verdict.kind = RunVerdict::Kind::NoMaze;
    return verdict;
  }
  // A maze named by the caller must match too, so naming the wrong one ends here and not in a
  // replay that drifts apart.
  if (read.size.width != static_cast<int>(run.mazeWidth) ||
      read.size.height != static_cast<int>(run.mazeHeight) ||
      mazeContentHash(cells, read.size.width, read.size.height) != run.mazeHash) {
    verdict.kind = RunVerdict::Kind::MazeChanged;
    return verdict;
  }

  // The game without a window, on that maze, with the run's settings that
  // change play, from the run's start.
  Game game{NoRun{}};
  // Defaults come first, so that they cannot replace the run's own values set after them.
  game.setWindowDefaults();
  game.setCameraDefaults();
  game.setInputDefaults();
  game.mouseSensitivity = run.mouseSensitivity;
  game.settings.invertLook = run.invertLook;
  game.loadToolLevel(std::move(cells), read);
  game.beginRunAt(run.start);

  // Damaged inputs are played as far as they read.
  const uint32_t ticks = run.inputsDamage.empty() ? static_cast<uint32_t>(run.inputs.size()) : run.ticks;
  const uint32_t played = static_cast<uint32_t>(std::min<size_t>(run.inputs.size(), ticks));
  size_t next = 0;  // the next checksum kept
  for (uint32_t t = 0; t < played; ++t) {
    // Tested before the next input is applied, so a win on the last input passes. If the input of
    // tick 99 wins, a run of 100 inputs leaves the loop normally, while one of 101 is refused at t
    // = 100, naming tick 99.
    if (game.session.run.won()) {
      verdict.kind = RunVerdict::Kind::DoesNotHold;
      verdict.why = "it was won at tick " + std::to_string(t - 1) + ", before its end";
      return verdict;
    }
    game.simulate(run.inputs[t]);
    // `next` moves on only at ticks that keep a checksum, since && skips the right side otherwise;
    // this keeps the list in step with the replay.
    if (checksumKeptAfter(t, ticks) && game.simulationChecksum() != run.checksums[next++]) {
      verdict.kind = RunVerdict::Kind::DoesNotHold;
      verdict.why = "its state differs from the run's at tick " + std::to_string(t);
      return verdict;
    }
  }
  // Checked after the loop, so an early win or a differing checksum in the readable part is
  // reported ahead of the damage.
  if (!run.inputsDamage.empty()) {
    verdict.kind = RunVerdict::Kind::DoesNotHold;
    verdict.why = run.inputsDamage;
    return verdict;
  }
  const MazeRun& end = game.session.run;
  const RunResult arrived = end.escaped ? RunResult::Escaped
                            : end.reachedGoal ? RunResult::ReachedGoal
                                              : RunResult::Unfinished;
  // The clock must match as well as the ending, because the folder's table ranks runs by the
  // claimed clockTicks.
  if (arrived != run.result || end.ticks != run.clockTicks) {
    verdict.kind = RunVerdict::Kind::DoesNotHold;
    verdict.why = std::string("played again it ends ") + resultText(arrived) + " in " + timeOf(end.ticks);
    return verdict;
  }
  verdict.kind = RunVerdict::Kind::Holds;
  return verdict;
}

RunVerdict verifyRunFile(const std::string& path, const std::string& maze) {
  RunFile run;
  RunVerdict verdict;
  if (!readRunFile(path, run, verdict.why)) {
    verdict.kind = RunVerdict::Kind::NotARun;
    return verdict;
  }
  return verifyRun(run, maze);
}

// A path that does not exist also counts as no directory, and goes on to be read as a single file.
int runVerifyCommand(const std::string& target, const std::string& maze) {
  std::error_code ec;
  if (!std::filesystem::is_directory(target, ec)) {
    const RunVerdict v = verifyRunFile(target, maze);
    std::printf("%s: %s\n", printablePath(target).c_str(), verdictLine(v).c_str());
    return statusOf(v);
  }
  std::vector<std::string> files;
  findRunFiles(target, 0, files);
  // Directory iteration has no fixed order; sorting by path here gives the stable sort below its
  // order for ties.
  std::sort(files.begin(), files.end());
  struct Row {
    std::string file;
    RunVerdict verdict;
  };
  std::vector<Row> rows;
  for (const std::string& f : files) rows.push_back({f, verifyRunFile(f, maze)});
  // The runs that hold, fastest first; then the rest, by file.
  std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    const bool ha = a.verdict.kind == RunVerdict::Kind::Holds, hb = b.verdict.kind == RunVerdict::Kind::Holds;
    if (ha != hb) return ha;
    // Two runs that do not hold compare as equal, so they stay in path order, as do two that hold
    // with the same time.
    return ha && a.verdict.clockTicks < b.verdict.clockTicks;
  });
  int status = 0, rank = 0;
  std::printf("%zu run file%s in %s\n", rows.size(), rows.size() == 1 ? "" : "s",
              printablePath(target).c_str());
  for (const Row& r : rows) {
    status = std::max(status, statusOf(r.verdict));
    const bool holds = r.verdict.kind == RunVerdict::Kind::Holds;
    char place[16] = "   -";
    if (holds) std::snprintf(place, sizeof place, "%4d", ++rank);
    std::printf("%s  %9s  %s  %s\n", place, holds ? timeOf(r.verdict.clockTicks).c_str() : "",
                printablePath(r.file).c_str(), verdictLine(r.verdict).c_str());
  }
  if (files.size() >= kMaxRunsInFolder)
    std::printf("(only the first %zu run files were looked at)\n", kMaxRunsInFolder);
  return status;
}
