#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

// The keys the player can bind, and what is held down.
//
// Each action has up to kKeysPerAction keys; any of them does it, and a
// held action (moving, running) is held while any of its keys is. The
// defaults are the game's keys as they have always been, with the arrow
// keys as a second way to move and both Shift keys running. Escape (quit),
// F1 (the controls), F11 (fullscreen), Space and Ctrl (the free camera's
// up and down) and Alt (the free camera's hand-over) keep their meanings
// and cannot be bound.
enum class KeyAction : uint8_t {
  Forward, Back, Left, Right, Run, Camera, Restart, Minimap, Pause, NextMaze, Ghost, Editor, Count
};
constexpr int kKeyActions = static_cast<int>(KeyAction::Count);
constexpr int kKeysPerAction = 3;

// The name an action has in the settings file ("forward", ...) and what it
// does, for the controls' lines ("walk forward").
const char* actionName(KeyAction action);
const char* actionText(KeyAction action);

// Key names as the settings file writes them: "W", "UP", "LSHIFT", "F5",
// "PAD_8"; read in any case. 0 for a name that is not a key.
int keyCodeOf(const std::string& name);
// The name of an Allegro key code; "" for a code without one.
const char* keyNameOf(int keycode);
// Keys no action may take (their meanings are fixed).
bool keyIsReserved(int keycode);

class KeyBindings {
 public:
  // The defaults.
  KeyBindings();

  // The keys of an action, 0 where none; the first is the main one.
  const std::array<int, kKeysPerAction>& keys(KeyAction action) const {
    return bound[static_cast<size_t>(action)];
  }
  void bind(KeyAction action, const std::array<int, kKeysPerAction>& keys);
  // The action a key does, or Count for none.
  KeyAction actionOf(int keycode) const;

  // A key went down or up. Returns the action it belongs to (Count for
  // none). Held-ness is per key, so of two keys held for one action,
  // letting go of one keeps the action held.
  KeyAction press(int keycode);
  KeyAction release(int keycode);
  bool held(KeyAction action) const;
  // Lets go of every key (the focus went elsewhere).
  void releaseAll() { down.reset(); }

  // "W / UP" for the controls' lines.
  std::string keysText(KeyAction action) const;

 private:
  std::array<std::array<int, kKeysPerAction>, kKeyActions> bound{};
  static constexpr int kMaxKeyCode = 256;
  std::bitset<kMaxKeyCode> down;
};
