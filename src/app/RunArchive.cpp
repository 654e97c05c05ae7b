/*
 * Stores won runs in one folder per maze, beside the best times' file, and finds the best one
 * again. Writing and reading both start from mazeRunsFolder, whose empty string ends either
 * quietly. Write failures are printed and not returned.
 */
#include "app/RunArchive.h"

#include <cinttypes>
#include <cstdio>

#include "app/BestTimes.h"
#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

std::string mazeRunsFolder(uint64_t mazeHash) {
  const std::string record = bestTimesPath();
  const size_t slash = record.rfind('/');
  if (record.empty() || slash == std::string::npos) return "";
  char name[17];
  std::snprintf(name, sizeof name, "%016" PRIx64, mazeHash);
  return record.substr(0, slash) + "/runs/" + name;
}

void keepWonRun(const RunFile& run, bool newBest) {
  const std::string folder = mazeRunsFolder(run.mazeHash);
  if (folder.empty()) return;  // the best times say there is nowhere to keep them
  if (!makeFolders(folder)) {
    std::printf("The run could not be kept: the folder %s could not be made.\n",
                printablePath(folder).c_str());
    return;
  }
  const std::string bytes = encodeRunFile(run);
  auto write = [&](const std::string& path) {
    const std::string failure = writeFileAtomically(path, bytes);
    if (!failure.empty())
      std::printf("The run could not be kept in %s: %s.\n", printablePath(path).c_str(), failure.c_str());
  };
  write(folder + "/last.tvr");
  if (!newBest) return;
  // Another game on the same record may have kept a better run since this
  // one's time was merged: that one stays.
  RunFile kept;
  std::string why;
  // Only a finished run of this maze with strictly fewer ticks holds its place; an equal time or
  // an unreadable file is written over.
  if (readRunFile(folder + "/best.tvr", kept, why) && kept.mazeHash == run.mazeHash &&
      kept.result != RunResult::Unfinished && kept.clockTicks < run.clockTicks)
    return;
  write(folder + "/best.tvr");
}

bool bestRunOf(uint64_t mazeHash, uint32_t bestTicks, RunFile& out) {
  const std::string folder = mazeRunsFolder(mazeHash);
  std::string why;
  // The file is read before its maze, result and time are compared, so `out` may be filled even
  // when this returns false.
  return !folder.empty() && readRunFile(folder + "/best.tvr", out, why) && out.mazeHash == mazeHash &&
         out.result != RunResult::Unfinished && out.clockTicks == bestTicks;
}
