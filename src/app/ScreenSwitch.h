#pragma once
#include <memory>
#include <utility>

#include "app/GameScreen.h"

// Which screen is up instead of play (the title menu, the editor; none for
// play), and the one asked for next. A handler only asks (Game::showScreen);
// the event loop puts the screen up once the event is done
// (Game::carryOutScreenChange), so a screen is never let go of while one
// of its own handlers runs.
class ScreenSwitch {
 public:
  using Maker = std::unique_ptr<GameScreen> (*)(Game& game);

  GameScreen* up() const { return current.get(); }
  void ask(std::unique_ptr<GameScreen> screen) {
    next = std::move(screen);
    asked = true;
  }
  bool changeAsked() const { return asked; }
  // The screen asked for put up (none: play), the one before let go of;
  // false when nothing was asked for.
  bool carryOut() {
    if (!asked) return false;
    asked = false;
    current = std::move(next);
    return true;
  }

  // The screen put up at the start, if any (the title screen of --menu).
  Maker first = nullptr;

 private:
  std::unique_ptr<GameScreen> current, next;
  bool asked = false;
};
