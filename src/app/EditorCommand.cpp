/*
 * Reads the maze to edit, or makes a new one in memory, then starts the game with the editor on
 * top of a level built from the same cells. A maze that cannot be used ends the command with
 * status 2 before Game is constructed.
 */
#include "app/EditorCommand.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/EditorScreen.h"
#include "app/Game.h"
#include "base/PrintablePath.h"
#include "world/MazeImage.h"

int runEditCommand(const CommandLine& command, Settings settings) {
  const std::string& path = command.maze;
  const std::string shown = printablePath(path);
  EditorScreen::Opening opening;
  opening.path = path;
  LoadedImage read = loadMazeCells(path.c_str(), opening.cells);
  if (read.result == ImageLoadResult::Missing) {
    opening.width = command.sizeGiven ? command.newWidth : kNewMazeWidth;
    opening.height = command.sizeGiven ? command.newHeight : kNewMazeHeight;
    opening.cells = MazeEdit::newMazeCells(opening.width, opening.height);
    // The failed read is replaced by one that looks loaded, with the new size, because the level
    // below is handed this result as its own.
    read = LoadedImage{};
    read.result = ImageLoadResult::Loaded;
    read.size.width = opening.width;
    read.size.height = opening.height;
    read.size.format = ImageFormat::Png;
    std::printf("New maze %s: %d x %d cells, not saved yet.\n", shown.c_str(), opening.width,
                opening.height);
  } else if (read.result != ImageLoadResult::Loaded) {
    std::fprintf(stderr, "tarvish: maze image %s: %s\n", shown.c_str(), describeMazeLoadFailure(read).c_str());
    return 2;
  } else if (command.sizeGiven) {
    std::fprintf(stderr, "tarvish: option '--size' makes a new maze, and %s is there already\n", shown.c_str());
    return 2;
  } else {
    opening.width = read.size.width;
    opening.height = read.size.height;
    opening.fromJpeg = isLossyFormat(read.size.format);
    std::printf("Editing %s: %d x %d cells.\n", shown.c_str(), opening.width, opening.height);
  }

  // The level behind the editor is the same maze, its cells read once.
  LevelSource level;
  level.path = path;
  // Copied, not moved: the opening still needs its cells when it goes to the editor screen.
  level.cells = opening.cells;
  level.preloaded = read;
  level.hasPreloaded = true;
  // No separate call runs the game; once the constructor returns, only the exit status is left to
  // settle.
  Game game(std::move(level), std::move(settings), std::make_unique<EditorScreen>(std::move(opening)));
  if (!game.counters.started) return 1;  // start-up has printed why
  std::printf("Game successfully ended\n");
  std::fflush(stdout);
  return 0;
}
