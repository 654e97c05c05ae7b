#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/EditorCommand.h"
#include "app/EditorScreen.h"
#include "app/Game.h"
#include "app/PackCheckCommand.h"
#include "app/Panels.h"
#include "app/TitleScreen.h"
#include "app/RunFile.h"
#include "app/Settings.h"
#include "app/VerifyCommand.h"
#include "base/AssetPaths.h"
#include "base/PrintablePath.h"
#include "cli/CheckCommand.h"
#include "cli/CommandLine.h"
#include "cli/RandomMazeCommand.h"
#include "world/RandomMaze.h"

namespace {

// The running program's own path, for finding its data folder.
std::string executablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// What a command that prints and ends (help, version, the check) returns:
// its status while everything it printed reached standard output, else
// `lost` with one line on standard error. A report lost to a full disk or a
// closed file must not pass for one that was read.
int finishOutput(int status, int lost) {
  int error = std::fflush(stdout) != 0 ? errno : 0;
  if (error == 0 && !std::ferror(stdout)) return status;
  if (error != 0)
    std::fprintf(stderr, "tarvish: standard output could not be written: %s.\n",
                 std::strerror(error));
  else
    std::fprintf(stderr, "tarvish: standard output could not be written.\n");
  return lost;
}

// The settings file: the one named with --settings, else the usual one.
std::string settingsPathOf(const CommandLine& command) {
  return command.settings.empty() ? defaultSettingsPath() : command.settings;
}

}  // namespace

namespace {

// A level of more than LevelSource::kReadBeforeWindowCells cells: a random
// maze that size, or a maze image whose header (read once, here) says so.
bool isLargeLevel(const CommandLine& command, const LoadedImage& header) {
  const int64_t limit = LevelSource::kReadBeforeWindowCells;
  if (command.randomSize > 0) return int64_t{command.randomSize} * command.randomSize > limit;
  return LevelSource::isLarge(header);
}

// A large maze's vertex arrays fill up to two gigabytes, the renderer's copy
// of them included, and on this kind of machine touching fresh memory costs
// far more in 4 KiB pages than in huge ones. The C library's allocator
// (which the renderer's copy comes from) asks for huge pages only when its
// tunable says so, and reads that only as a program starts: so the game
// starts itself once more with it set. If that fails it plays on as it is.
void restartWithHugePages(char** argv) {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr) return;
  std::string value = "glibc.malloc.hugetlb=1";
  if (tunables != nullptr && *tunables != '\0') value = std::string(tunables) + ":" + value;
  if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
  std::fflush(stdout);
  execv("/proc/self/exe", argv);
}

}  // namespace

namespace {

// --replay RUN [MAZE]: the run played in the window on its maze (or MAZE);
// with --screenshot, one frame written.
int playReplay(const CommandLine& command, const std::string& self) {
  Replay watched;
  std::string why;
  if (!readRunFile(command.run, watched.run, why)) {
    std::fprintf(stderr, "tarvish: %s is not a run that can be shown: %s\n",
                 printablePath(command.run).c_str(), why.c_str());
    return 2;
  }
  watched.requested = true;
  watched.screenshotPath = command.screenshot;
  watched.screenshotTick = command.seekGiven ? command.seek : watched.run.ticks;
  LevelSource level;
  if (!command.maze.empty()) {
    level.path = command.maze;
  } else if (watched.run.randomSize > 0) {
    if (!randomMazeSizeAllowed(static_cast<int>(std::min<uint32_t>(watched.run.randomSize, 1u << 20)))) {
      std::fprintf(stderr, "tarvish: %s names a random maze of a size no game plays\n",
                   printablePath(command.run).c_str());
      return 2;
    }
    level.randomSize = static_cast<int>(watched.run.randomSize);
    level.seed = watched.run.randomSeed;
  } else {
    level.path = watched.run.mazePath;
  }
  setAssetRoot(findAssetRoot(self));
  Settings settings = loadSettings(settingsPathOf(command), !command.settings.empty());
  if (!level.path.empty()) {
    std::string reason;
    LoadedImage header = readImageHeader(level.path.c_str(), mazeImageLimits());
    if (!level.preload(header, reason)) {
      std::fprintf(stderr, "tarvish: maze image %s: %s\n", printablePath(level.path).c_str(), reason.c_str());
      return 2;
    }
  }
  Game game(std::move(level), std::move(settings), std::move(watched));
  if (!game.counters.started) return 1;
  if (game.level.source.readFailed) return 2;
  if (game.replay.failed) return 1;
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Line by line, so a log piped to a file or another program keeps up.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);

  // The command line is read before anything of Allegro starts: help,
  // version and mistakes never open a window.
  CommandLine command = parseCommandLine(std::vector<std::string>(argv + (argc > 0), argv + argc));
  switch (command.action) {
    case CommandLine::Action::Help: {
      std::fputs(helpText(), stdout);
      // The controls as the settings bind them (a bad setting says so).
      Settings settings = loadSettings(settingsPathOf(command), !command.settings.empty());
      std::printf("\nControls:\n%s", controlsText(settings.keys).c_str());
      return finishOutput(0, 1);
    }
    case CommandLine::Action::WriteSettings: {
      std::string path = settingsPathOf(command);
      std::string failure = writeDefaultSettings(path);
      if (!failure.empty()) {
        if (path.empty())
          std::fprintf(stderr, "tarvish: the settings could not be written: %s.\n",
                       failure.c_str());
        else
          std::fprintf(stderr, "tarvish: the settings could not be written to %s: %s.\n",
                       printablePath(path).c_str(), failure.c_str());
        return 1;
      }
      std::printf("Wrote the default settings to %s.\n", printablePath(path).c_str());
      return finishOutput(0, 1);
    }
    case CommandLine::Action::Version:
      std::printf("tarvish %s\n", kTarvishVersion);
      return finishOutput(0, 1);
    case CommandLine::Action::Error:
      // The mistake quotes the arguments: escaped, so none can forge a line.
      std::fprintf(stderr, "tarvish: %s\n%s", printablePath(command.error).c_str(), usageText());
      return 2;
    case CommandLine::Action::Check:
      // Status 2, as for a picture that cannot be written. The picture in
      // the palette the settings ask for.
      return finishOutput(runCheckCommand(command.maze, command.picture, command.fix,
                                          paletteSetting(settingsPathOf(command))),
                          2);
    case CommandLine::Action::CheckPack:
      setAssetRoot(findAssetRoot(executablePath()));
      return finishOutput(runCheckPackCommand(command.pack), 2);
    case CommandLine::Action::Verify:
      return finishOutput(runVerifyCommand(command.run, command.maze), 2);
    case CommandLine::Action::Replay:
      return playReplay(command, executablePath());
    case CommandLine::Action::Edit:
      setAssetRoot(findAssetRoot(executablePath()));
      return runEditCommand(command, loadSettings(settingsPathOf(command), !command.settings.empty()));
    case CommandLine::Action::SaveRandom:
    case CommandLine::Action::Play:
    case CommandLine::Action::Menu:
      break;
  }

  // The header of the maze named, read once: whether it is large, and what
  // the level reads before the window opens.
  LoadedImage header;
  if (command.action == CommandLine::Action::Play && !command.maze.empty())
    header = readImageHeader(command.maze.c_str(), mazeImageLimits());
  // Before anything is drawn or read for good (the seed included).
  if (command.action == CommandLine::Action::Play && isLargeLevel(command, header))
    restartWithHugePages(argv);

  // A random maze: its seed as given, or drawn (and printed with the maze).
  LevelSource level;
  level.path = command.maze;
  level.randomSize = command.randomSize;
  if (level.isRandom()) level.seed = command.seedGiven ? command.seed : drawRandomSeed();
  if (command.action == CommandLine::Action::SaveRandom)  // 1 for a save not told
    return finishOutput(runSaveRandomCommand(level.randomSize, level.seed, command.save), 1);

  // The game's own files are found from its data folder; the maze named on
  // the command line is taken as given, relative to the working directory.
  setAssetRoot(findAssetRoot(executablePath()));
  // A maze named on the command line that cannot be read is a mistake:
  // said on standard error, and no window opens.
  Settings settings = loadSettings(settingsPathOf(command), !command.settings.empty());
  if (!level.path.empty()) {
    std::string reason;
    if (!level.preload(header, reason)) {
      std::fprintf(stderr, "tarvish: maze image %s: %s\n", printablePath(level.path).c_str(),
                   reason.c_str());
      return 2;
    }
  }
  if (command.action == CommandLine::Action::Menu) {
    // The title screen over the shipped maze, which it flies above; its
    // "Edit a maze" opens the editor.
    setEditorScreenMaker(makeEditorScreenForTitle);
    Game game(std::move(level), std::move(settings), makeTitleScreen);
    if (!game.counters.started) return 1;
    std::printf("Game successfully ended\n");
    std::fflush(stdout);
    return 0;
  }
  Game game(std::move(level), std::move(settings));  // runs the whole game
  if (!game.counters.started) return 1;  // start-up has printed why
  if (game.level.source.readFailed) return 2;  // said on standard error
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}
