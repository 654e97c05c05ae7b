/*
 * Translates between key names, Allegro key codes and actions, and tracks which keys are down. One
 * constant table serves name lookups in both directions, while KeyBindings keeps a row of key
 * codes per action, with 0 for an empty slot. Key events enter through press() and release(),
 * which update a bit per key and report the action the key belongs to. held() combines the two,
 * looking up an action's keys and then their bits, so rebinding needs no change to the held state.
 */
#include "app/KeyBindings.h"

#include <allegro5/keycodes.h>

#include <cctype>
#include <iterator>

namespace {

struct KeyName {
  const char* name;
  int code;
};

// Names must be in upper case here, because keyCodeOf() raises just the name it is given before
// comparing. Both lookups scan from the top, so the first match would win if an entry were
// repeated. Reserved keys such as ESCAPE are listed too: having a name does not mean a key may be
// bound.
constexpr KeyName kKeyNames[] = {
    {"A", ALLEGRO_KEY_A}, {"B", ALLEGRO_KEY_B}, {"C", ALLEGRO_KEY_C}, {"D", ALLEGRO_KEY_D},
    {"E", ALLEGRO_KEY_E}, {"F", ALLEGRO_KEY_F}, {"G", ALLEGRO_KEY_G}, {"H", ALLEGRO_KEY_H},
    {"I", ALLEGRO_KEY_I}, {"J", ALLEGRO_KEY_J}, {"K", ALLEGRO_KEY_K}, {"L", ALLEGRO_KEY_L},
    {"M", ALLEGRO_KEY_M}, {"N", ALLEGRO_KEY_N}, {"O", ALLEGRO_KEY_O}, {"P", ALLEGRO_KEY_P},
    {"Q", ALLEGRO_KEY_Q}, {"R", ALLEGRO_KEY_R}, {"S", ALLEGRO_KEY_S}, {"T", ALLEGRO_KEY_T},
    {"U", ALLEGRO_KEY_U}, {"V", ALLEGRO_KEY_V}, {"W", ALLEGRO_KEY_W}, {"X", ALLEGRO_KEY_X},
    {"Y", ALLEGRO_KEY_Y}, {"Z", ALLEGRO_KEY_Z},
    {"0", ALLEGRO_KEY_0}, {"1", ALLEGRO_KEY_1}, {"2", ALLEGRO_KEY_2}, {"3", ALLEGRO_KEY_3},
    {"4", ALLEGRO_KEY_4}, {"5", ALLEGRO_KEY_5}, {"6", ALLEGRO_KEY_6}, {"7", ALLEGRO_KEY_7},
    {"8", ALLEGRO_KEY_8}, {"9", ALLEGRO_KEY_9},
    {"PAD_0", ALLEGRO_KEY_PAD_0}, {"PAD_1", ALLEGRO_KEY_PAD_1}, {"PAD_2", ALLEGRO_KEY_PAD_2},
    {"PAD_3", ALLEGRO_KEY_PAD_3}, {"PAD_4", ALLEGRO_KEY_PAD_4}, {"PAD_5", ALLEGRO_KEY_PAD_5},
    {"PAD_6", ALLEGRO_KEY_PAD_6}, {"PAD_7", ALLEGRO_KEY_PAD_7}, {"PAD_8", ALLEGRO_KEY_PAD_8},
    {"PAD_9", ALLEGRO_KEY_PAD_9},
    {"F1", ALLEGRO_KEY_F1}, {"F2", ALLEGRO_KEY_F2}, {"F3", ALLEGRO_KEY_F3}, {"F4", ALLEGRO_KEY_F4},
    {"F5", ALLEGRO_KEY_F5}, {"F6", ALLEGRO_KEY_F6}, {"F7", ALLEGRO_KEY_F7}, {"F8", ALLEGRO_KEY_F8},
    {"F9", ALLEGRO_KEY_F9}, {"F10", ALLEGRO_KEY_F10}, {"F11", ALLEGRO_KEY_F11},
    {"F12", ALLEGRO_KEY_F12},
    {"ESCAPE", ALLEGRO_KEY_ESCAPE}, {"TILDE", ALLEGRO_KEY_TILDE}, {"MINUS", ALLEGRO_KEY_MINUS},
    {"EQUALS", ALLEGRO_KEY_EQUALS}, {"BACKSPACE", ALLEGRO_KEY_BACKSPACE}, {"TAB", ALLEGRO_KEY_TAB},
    {"OPENBRACE", ALLEGRO_KEY_OPENBRACE}, {"CLOSEBRACE", ALLEGRO_KEY_CLOSEBRACE},
    {"ENTER", ALLEGRO_KEY_ENTER}, {"SEMICOLON", ALLEGRO_KEY_SEMICOLON},
    {"QUOTE", ALLEGRO_KEY_QUOTE}, {"BACKSLASH", ALLEGRO_KEY_BACKSLASH},
    {"COMMA", ALLEGRO_KEY_COMMA}, {"FULLSTOP", ALLEGRO_KEY_FULLSTOP}, {"SLASH", ALLEGRO_KEY_SLASH},
    {"SPACE", ALLEGRO_KEY_SPACE}, {"INSERT", ALLEGRO_KEY_INSERT}, {"DELETE", ALLEGRO_KEY_DELETE},
    {"HOME", ALLEGRO_KEY_HOME}, {"END", ALLEGRO_KEY_END}, {"PGUP", ALLEGRO_KEY_PGUP},
    {"PGDN", ALLEGRO_KEY_PGDN}, {"LEFT", ALLEGRO_KEY_LEFT}, {"RIGHT", ALLEGRO_KEY_RIGHT},
    {"UP", ALLEGRO_KEY_UP}, {"DOWN", ALLEGRO_KEY_DOWN},
    {"PAD_SLASH", ALLEGRO_KEY_PAD_SLASH}, {"PAD_ASTERISK", ALLEGRO_KEY_PAD_ASTERISK},
    {"PAD_MINUS", ALLEGRO_KEY_PAD_MINUS}, {"PAD_PLUS", ALLEGRO_KEY_PAD_PLUS},
    {"PAD_DELETE", ALLEGRO_KEY_PAD_DELETE}, {"PAD_ENTER", ALLEGRO_KEY_PAD_ENTER},
    {"LSHIFT", ALLEGRO_KEY_LSHIFT}, {"RSHIFT", ALLEGRO_KEY_RSHIFT}, {"LCTRL", ALLEGRO_KEY_LCTRL},
    {"RCTRL", ALLEGRO_KEY_RCTRL}, {"ALT", ALLEGRO_KEY_ALT}, {"ALTGR", ALLEGRO_KEY_ALTGR},
    {"LWIN", ALLEGRO_KEY_LWIN}, {"RWIN", ALLEGRO_KEY_RWIN}, {"MENU", ALLEGRO_KEY_MENU},
    {"CAPSLOCK", ALLEGRO_KEY_CAPSLOCK},
};

// Indexed by KeyAction, so the order must follow the enum, here and in kActionTexts. An entry too
// many fails to compile, but one too few leaves a null pointer at the end.
constexpr const char* kActionNames[kKeyActions] = {
    "forward", "back", "left", "right", "run", "camera", "restart", "minimap", "pause",
    "next_maze", "ghost", "editor"};
constexpr const char* kActionTexts[kKeyActions] = {
    "walk forward", "walk back", "walk left", "walk right", "run (held)",
    "camera: third person, first person, free", "run again from the start",
    "show or hide the map", "pause", "after a random maze: the next one",
    "show or hide the ghost of the best run", "open the maze in the editor"};

}  // namespace

// KeyAction::Count is one past the last entry, so a result of actionOf() has to be checked against
// it before it is passed here.
const char* actionName(KeyAction action) { return kActionNames[static_cast<size_t>(action)]; }
const char* actionText(KeyAction action) { return kActionTexts[static_cast<size_t>(action)]; }

// "pad_8" becomes "PAD_8" and then matches the table. Spaces are not trimmed, so " W" is no key
// and gives 0, the same value that marks an empty slot in a binding.
int keyCodeOf(const std::string& name) {
  std::string upper;
  // toupper is undefined for negative values, which a plain char outside ASCII can have, hence the
  // cast through unsigned char.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const KeyName& k : kKeyNames)
    if (upper == k.name) return k.code;
  return 0;
}

// The result points at a string constant: it stays valid for the whole program and must not be
// freed.
const char* keyNameOf(int keycode) {
  for (const KeyName& k : kKeyNames)
    if (k.code == keycode) return k.name;
  return "";
}

// This only answers the question; bind() stores what it is given without asking here.
bool keyIsReserved(int keycode) {
  switch (keycode) {
    case ALLEGRO_KEY_ESCAPE:
    case ALLEGRO_KEY_F1:
    case ALLEGRO_KEY_F11:
    case ALLEGRO_KEY_SPACE:
    case ALLEGRO_KEY_LCTRL:
    case ALLEGRO_KEY_RCTRL:
    case ALLEGRO_KEY_ALT:
      return true;
    default:
      return false;
  }
}

// Each default key appears under one action and none is reserved, so the order of these calls does
// not matter. A new default should keep to that, since actionOf() reports a single action per key.
KeyBindings::KeyBindings() {
  bind(KeyAction::Forward, {ALLEGRO_KEY_W, ALLEGRO_KEY_UP, 0});
  bind(KeyAction::Back, {ALLEGRO_KEY_S, ALLEGRO_KEY_DOWN, 0});
  bind(KeyAction::Left, {ALLEGRO_KEY_A, ALLEGRO_KEY_LEFT, 0});
  bind(KeyAction::Right, {ALLEGRO_KEY_D, ALLEGRO_KEY_RIGHT, 0});
  bind(KeyAction::Run, {ALLEGRO_KEY_LSHIFT, ALLEGRO_KEY_RSHIFT, 0});
  bind(KeyAction::Camera, {ALLEGRO_KEY_Z, 0, 0});
  bind(KeyAction::Restart, {ALLEGRO_KEY_R, 0, 0});
  bind(KeyAction::Minimap, {ALLEGRO_KEY_M, 0, 0});
  bind(KeyAction::Pause, {ALLEGRO_KEY_P, 0, 0});
  bind(KeyAction::NextMaze, {ALLEGRO_KEY_N, 0, 0});
  bind(KeyAction::Ghost, {ALLEGRO_KEY_G, 0, 0});
  bind(KeyAction::Editor, {ALLEGRO_KEY_E, 0, 0});
}

// Replaces all the action's keys at once. The held bits are left alone, so a key that is already
// down counts for its new action straight away.
void KeyBindings::bind(KeyAction action, const std::array<int, kKeysPerAction>& keys) {
  bound[static_cast<size_t>(action)] = keys;
}

KeyAction KeyBindings::actionOf(int keycode) const {
  // Empty slots hold 0, so without this check code 0 would match the third slot of Forward.
  if (keycode <= 0) return KeyAction::Count;
  // Goes in enum order, so a key bound to both Forward and Run is reported as Forward, although
  // held() would be true for both.
  for (int a = 0; a < kKeyActions; ++a)
    for (int k : bound[static_cast<size_t>(a)])
      if (k == keycode) return static_cast<KeyAction>(a);
  return KeyAction::Count;
}

// The bit is set even for a key with no action, and setting it again on a repeated press changes
// nothing. Codes outside 1 to 255 have no bit but are still looked up.
KeyAction KeyBindings::press(int keycode) {
  if (keycode > 0 && keycode < kMaxKeyCode) down.set(static_cast<size_t>(keycode));
  return actionOf(keycode);
}

// The action returned may still be held: with W and UP both down, releasing W returns Forward
// while held(Forward) stays true through UP. Ask held() before stopping a movement.
KeyAction KeyBindings::release(int keycode) {
  if (keycode > 0 && keycode < kMaxKeyCode) down.reset(static_cast<size_t>(keycode));
  return actionOf(keycode);
}

bool KeyBindings::held(KeyAction action) const {
  // The range test skips empty slots and keeps test() from throwing on a code beyond the bitset.
  for (int k : keys(action))
    if (k > 0 && k < kMaxKeyCode && down.test(static_cast<size_t>(k))) return true;
  return false;
}

std::string KeyBindings::keysText(KeyAction action) const {
  std::string text;
  for (int k : keys(action)) {
    if (k == 0) continue;
    // The separator goes in before every name but the first, so empty slots leave no stray slash:
    // W, UP and 0 give "W / UP".
    if (!text.empty()) text += " / ";
    text += keyNameOf(k);
  }
  return text.empty() ? "(none)" : text;
}
