#pragma once
#include <string>
#include <vector>

#include "app/KeyBindings.h"
#include "app/Settings.h"

// Settings changed in the game (the settings screen): each change is a
// value of Settings and the line of the file that holds it. The file is
// written back changing the bytes of those values alone (app/SettingsText.h:
// comments, order, line ends and every other line stay), through the one
// atomic writer; a file that is not there yet is made with just them.

// One setting's line in the file.
struct SettingLine {
  std::string section, key, value;
  friend bool operator==(const SettingLine&, const SettingLine&) = default;
};

// The settings the screen changes, one value each (the window's size is
// two lines, width and height).
enum class SettingId {
  Sensitivity, InvertY, FieldOfView, Volume, ShowFps, Particles, Fullscreen, WindowSize, Ghost,
  Palette, TextSize, Count
};

// The lines that hold `id`'s value in `settings`, as the file writes them
// ("0.003", "true", "45", ...).
std::vector<SettingLine> settingLines(const Settings& settings, SettingId id);
// The [keys] line of one action ("forward", "I, UP").
SettingLine keyLine(const KeyBindings& keys, KeyAction action);

// What the screen shows as the value: "0.003", "on", "45 degrees", "80 %",
// "800 x 600", "standard", "colour-blind safe", "150 %".
std::string settingValueText(const Settings& settings, SettingId id);
const char* settingLabel(SettingId id);

// Left (-1) or Right (+1) on a setting: the next value within its range
// (numbers by steps, true and false turned over, the window through a list
// of common sizes). False when it is at its end already.
bool stepSetting(Settings& settings, SettingId id, int direction);

// The window sizes the screen offers, smallest first.
struct WindowSize {
  int width, height;
};
const std::vector<WindowSize>& offeredWindowSizes();

// Writes `lines` into the settings file at `path`. "" on success, else why
// not (the file named, the reason), for one line.
std::string writeSettingLines(const std::string& path, const std::vector<SettingLine>& lines);

// Binds `keycode` as the main (first) key of `action` in the place of the
// first key it had, its other keys kept (a key it had already among them
// moves to the front). Refused, by the
// settings file's own rule, when the key keeps its own meaning or another
// action has it: then `keys` is left as it was and the line says so,
// naming both actions ("forward cannot take Z, which camera has already;
// keeping W / UP."). "" when it is bound.
std::string rebindKey(KeyBindings& keys, KeyAction action, int keycode);
