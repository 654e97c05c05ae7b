#pragma once

union ALLEGRO_EVENT;
class Game;

// A screen of the game's window other than play: the title menu, the maze
// editor. Play is the game with no screen; a screen is a part with a file of
// its own, which the event loop hands every event first, and which takes
// the ticks and the frames while it is up. It changes the game only
// through the game's own operations (a level asked for, a setting kept),
// and a level change it asks for is carried out by the loop, as any other.
class GameScreen {
 public:
  GameScreen() = default;
  virtual ~GameScreen() = default;
  GameScreen(const GameScreen&) = delete;
  GameScreen& operator=(const GameScreen&) = delete;

  // An event: true when the screen took it, false to leave it to the game
  // (the window's close, focus and size, which play handles alike).
  virtual bool onEvent(Game& game, const ALLEGRO_EVENT& event) = 0;
  // A tick of the 60-a-second timer.
  virtual void tick(Game& game) = 0;
  // The frame, drawn into the back buffer (the game flips it).
  virtual void draw(Game& game) = 0;
};
