#pragma once
#include <string>

#include <vector>

#include "app/KeyBindings.h"
#include "base/Palette.h"
#include "base/Screen.h"

// What a player can set, in one plain-text file:
//
//   $XDG_CONFIG_HOME/tarvish/settings.ini (else ~/.config/tarvish/...),
//   or the file named by --settings FILE.
//
// The file is INI text, read line by line (app/SettingsText.h):
//
//   [mouse]   sensitivity (radians a pixel), invert_y (true / false)
//   [view]    field_of_view (degrees at the start), show_fps, particles,
//             palette (standard / safe: the colour-blind-safe marks),
//             text_size (100 to 200, per cent: the overlay's and menus' text)
//   [window]  width, height, fullscreen
//   [audio]   volume (0 to 1; 0 is no sound at all)
//   [ghost]   show (the best run's ghost: true / false)
//   [keys]    forward, back, left, right, run, camera, restart, minimap,
//             pause, next_maze, ghost: up to three key names each,
//             separated by commas
//
// Every value is untrusted text. A value that is not a number, is out of
// its range, names no key, or a setting that does not exist, gets one line
// naming the file, the setting and the value, and that one setting keeps
// its default; everything else in the file still counts. A missing file
// means the defaults, which are the game as it has always played (and
// sound). The game writes a file of the defaults, with a comment for every
// setting, only when asked (tarvish --write-settings); when the window's
// size or fullscreen state was changed in play, it remembers them in the
// file at the end (changing those two settings only, comments kept).
struct Settings {
  static constexpr float kMinSensitivity = 0.0001f, kMaxSensitivity = 0.1f;
  static constexpr float kMinFieldOfView = 20.0f, kMaxFieldOfView = 120.0f;
  static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;
  static constexpr int kMinTextSize = 100, kMaxTextSize = 200;

  float mouseSensitivity = 0.003f;
  bool invertLook = false;
  float fieldOfView = 45.0f;
  bool showFrameRate = true;
  bool showParticles = true;
  int windowWidth = screen::kDefaultWidth;
  int windowHeight = screen::kDefaultHeight;
  bool fullscreen = false;
  float volume = 1.0f;
  bool showGhost = true;
  // The colours of the start, goals, exits and water on the minimap, the
  // lights and the checker's picture (base/Palette.h).
  Palette palette = Palette::Standard;
  // The overlay's, panels' and menus' text, in per cent of its size.
  int textSize = 100;
  KeyBindings keys;

  // The lines said about the file when it was read (a value refused, a
  // setting that does not exist), as printed: the game shows them in the
  // window too, for a few seconds.
  std::vector<std::string> complaints;

  // The file they are read from and the window kept in; "" when neither
  // XDG_CONFIG_HOME nor HOME names a folder for it.
  std::string path;
};

// $XDG_CONFIG_HOME/tarvish/settings.ini, else ~/.config/tarvish/settings.ini;
// "" when neither names an absolute folder.
std::string defaultSettingsPath();

// Reads the settings at `path` over the defaults, printing one line for
// every value it cannot take. A missing file is silent unless `named` (the
// player named it with --settings), when it gets its line too. Returns the
// settings, with path set.
Settings loadSettings(const std::string& path, bool named);

// The commented file of the defaults.
std::string defaultSettingsText();

// Writes defaultSettingsText() to `path`, never over a file that is there.
// "" on success, else the reason.
std::string writeDefaultSettings(const std::string& path);

// Keeps the window's size (clamped to what a start accepts) and fullscreen
// state in the file at `path`: only those values' bytes change, every other
// byte of the file stays (app/SettingsText.h); a missing file is made with
// just these. "" on success, else the reason.
std::string rememberWindow(const std::string& path, int width, int height, bool fullscreen);

// The [view] palette setting's value alone, read without a word (for the
// checker's picture, which reads no other setting): the standard palette
// when the file has none or a value that is not one.
Palette paletteSetting(const std::string& path);

// At the end of a game: the window's size and fullscreen state kept in the
// settings' file when they differ from what was read, a line on standard
// error (naming the file and the reason) when they cannot be.
void keepWindowInSettings(const Settings& settings, int width, int height, bool fullscreen);
