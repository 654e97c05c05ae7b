#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/GameScreen.h"
#include "app/MenuModel.h"
#include "app/MenuView.h"

union ALLEGRO_EVENT;
class Game;
class MenuScreen;

// One page of the menus: its lines (a MenuModel), its heading and foot, and
// what choosing or changing a line does. The pages are the title screen's
// main menu, the campaign's list, the random maze, the maze browser, the
// recent mazes, the settings, the keys and the controls (app/MenuPages.h).
class MenuPage {
 public:
  virtual ~MenuPage() = default;
  MenuModel menu;
  std::vector<std::string> heading;
  std::vector<std::string> foot;
  // A line the page says (a refusal, a reason), shown under its foot until
  // the next key.
  std::string said;

  // The page comes up: first, and again when a page above it goes.
  virtual void enter(Game& game, MenuScreen& screen) { (void)game, (void)screen; }
  // A tick while it is the page up (results found meanwhile taken).
  virtual void tick(Game& game, MenuScreen& screen) { (void)game, (void)screen; }
  // Enter, or a click, on a line.
  virtual void choose(Game& game, MenuScreen& screen, const MenuItem& item) = 0;
  // Left (-1) or Right (+1) on an adjustable line.
  virtual void adjust(Game& game, MenuScreen& screen, const MenuItem& item, int direction) {
    (void)game, (void)screen, (void)item, (void)direction;
  }
  // A key before the menu sees it (digits typed, a key to bind): true when
  // the page took it.
  virtual bool key(Game& game, MenuScreen& screen, const ALLEGRO_EVENT& event) {
    (void)game, (void)screen, (void)event;
    return false;
  }
  // Escape: true when the page used it itself (a key capture cancelled);
  // else the screen goes back a page.
  virtual bool back(Game& game, MenuScreen& screen) {
    (void)game, (void)screen;
    return false;
  }
};

// The menus as a screen (app/GameScreen.h): a stack of pages, the top one
// shown and driven by the keys (arrows, Enter, Escape on its release, as
// in play), the pointer (hover and click) and the wheel. Over the title's
// backdrop (the game's name over a slow flight above the maze the game
// holds, drawn live by the game's own renderer) or over the paused game
// (the settings and controls opened from the pause menu).
class MenuScreen : public GameScreen {
 public:
  enum class Backdrop { Title, Play };
  MenuScreen(Game& game, Backdrop backdrop, std::unique_ptr<MenuPage> first);

  bool onEvent(Game& game, const ALLEGRO_EVENT& event) override;
  void tick(Game& game) override;
  void draw(Game& game) override;

  void push(Game& game, std::unique_ptr<MenuPage> page);
  // Back a page; from the last one over play, back to the paused game.
  void pop(Game& game);
  MenuPage& top() { return *pages.back(); }
  Backdrop backdrop() const { return kind; }
  // Where the top page stands in the window now.
  MenuGeometry geometry(const Game& game) const;

 private:
  Backdrop kind;
  std::vector<std::unique_ptr<MenuPage>> pages;
  std::vector<std::unique_ptr<MenuPage>> gone;  // popped while their own handler ran
  uint64_t ticks = 0;  // the backdrop's flight
  bool escapeDown = false;  // Escape went down while this screen was up
  // Where the pointer was last reported: only its motion chooses a line, so
  // a pointer that merely rests on the menu (or comes into the window)
  // never takes the choice from the keys. Unknown (-1) until its first report.
  int pointerX = -1, pointerY = -1;
  void act(Game& game, MenuAction action);
  void drawTitleBackdrop(Game& game);
  float listTop(const Game& game) const;
};

// The title screen (tarvish --menu), on its main page; the first made in
// a game reads the packs, the progress and the menu's state.
std::unique_ptr<GameScreen> makeTitleScreen(Game& game);
// The settings page over the paused game (the pause menu's Settings).
std::unique_ptr<GameScreen> makeSettingsScreen(Game& game);

// The maze editor's way in from the title screen (another part of the
// game): once a maker is set, the main menu lists "Edit a maze", which
// opens the maze browser and hands the image chosen to the maker; the
// screen it makes is put up in the menu's place (Game::showScreen). Null:
// no such line.
using EditorScreenMaker = std::unique_ptr<GameScreen> (*)(Game& game, const std::string& mazePath);
void setEditorScreenMaker(EditorScreenMaker maker);
EditorScreenMaker editorScreenMaker();
