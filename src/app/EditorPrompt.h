#pragma once
#include <cstddef>
#include <string>

// The maze editor's one line of typing: a file name to save as, or the
// size of a new maze. Typed characters come as Allegro gives them (code
// points); the line holds them as UTF-8, at most kLongest bytes, so no
// paste or held key can grow it without bound.
struct EditorPrompt {
  enum class Asks { Nothing, SaveAs, NewMaze };
  static constexpr size_t kLongest = 4096;

  Asks asks = Asks::Nothing;
  std::string text;

  bool open() const { return asks != Asks::Nothing; }
  void ask(Asks what, std::string initial) {
    asks = what;
    text = std::move(initial);
    if (text.size() > kLongest) text.resize(kLongest);
  }
  void close() {
    asks = Asks::Nothing;
    text.clear();
  }
  // A typed character; control characters (below 32, and 127) are not
  // text and are left out, and so is anything past kLongest.
  void type(int codePoint);
  // Backspace: the last character, all of its bytes.
  void erase();
  // What the line says in the editor: its question, the text and a caret.
  std::string shown() const;
};

// The size of a new maze as typed: "41 x 41", "41x41" or "41 41", each side
// from kNewMazeSmallest, at most kMaxMazeCells cells in all. False with the
// reason, a phrase for "New maze: <reason>.", otherwise.
bool parseMazeSize(const std::string& text, int& width, int& height, std::string& why);
