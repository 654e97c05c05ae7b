#pragma once
#include <cstdint>

#include "app/LevelLoad.h"
#include "app/LevelSource.h"
#include "app/LevelWatcher.h"
#include "overlay/LoadingScreen.h"

// A change of level: asked for by a key or by the watcher, carried out by
// the event loop between events (Game::carryOutLevelChange), never inside
// the handler or the tick that asked.
enum class LevelChange : uint8_t {
  None,
  Next,    // after escaping a random maze: the same size, the next seed
  Reload,  // the maze image played was saved over
  Open,    // a maze chosen in a menu (app/MenuPlay.h: Game::menu.asked)
  Edited,  // the editor's maze, its cells handed over in the source: played from its start
};

// The level being played: what it is made from, the image watched for
// saves over it, the change asked for and not yet carried out, the work
// that makes a level ready on a second thread and the loading screen shown
// meanwhile. Game's recipe in app/Level.cpp reads them top to bottom: read,
// scan, upload in pieces, install, place the player, start the run. It is
// the only writer of the game's sceneStack and mazeGrid.
struct Level {
  // The shipped maze, a maze image named on the command line, or a random
  // maze; read ahead before the window opens when it is named.
  LevelSource source;
  // The maze image played, watched for saves over it (not a random maze).
  LevelWatcher watcher;
  LevelLoad load;
  LoadingScreen screen;
  // False for a level that is simulated and never drawn (no window, no
  // OpenGL): scanned for its layout alone, no models.
  bool drawn = true;
  // A level for a tool (a run verified): nothing said about it.
  bool quiet = false;

  // Asks for a change. Asked again before it is carried out, it is still
  // one change: two presses of N make one next maze.
  void ask(LevelChange change) { asked = change; }
  bool changeAsked() const { return asked != LevelChange::None; }
  // The change asked for, and none from then on.
  LevelChange takeChange() {
    LevelChange change = asked;
    asked = LevelChange::None;
    return change;
  }

 private:
  LevelChange asked = LevelChange::None;
};
