// The settings page and the keys page: every setting of the settings file
// changed in the game and written back changing only its lines
// (app/SettingsEdit.h), and the keys bound by pressing them (app/MenuPages.h).
#include <allegro5/allegro.h>

#include <cstdio>

#include "app/Game.h"
#include "app/MenuPages.h"
#include "app/MenuPlay.h"
#include "app/SettingsEdit.h"

namespace {

// The setting as the game plays it now, after a change.
void applySetting(Game& game, SettingId id) {
  // The settings must hold the new value before this is called, as it is read from there and not
  // passed in.
  const Settings& s = game.settings;
  switch (id) {
    case SettingId::Sensitivity: game.mouseSensitivity = s.mouseSensitivity; break;
    case SettingId::FieldOfView: game.fieldOfView = s.fieldOfView; break;
    case SettingId::Volume: game.sound.setVolume(s.volume); break;
    case SettingId::Ghost: game.ghost.shown = s.showGhost; break;
    case SettingId::Fullscreen:
      // The call only switches over, so it is made just when the window differs from the setting;
      // otherwise it would undo it.
      if (game.windowState.fullscreen != s.fullscreen) game.toggleFullscreen();
      break;
    case SettingId::WindowSize:
      // In fullscreen the size waits for the window to come back.
      game.windowState.windowedWidth = s.windowWidth;
      game.windowState.windowedHeight = s.windowHeight;
      // Resizing is skipped when the display already has this size, and the null check comes
      // before the display is asked for it.
      if (!game.windowState.fullscreen && game.display != nullptr &&
          (al_get_display_width(game.display) != s.windowWidth ||
           al_get_display_height(game.display) != s.windowHeight)) {
        al_resize_display(game.display, s.windowWidth, s.windowHeight);
        game.onResize();
      }
      break;
    case SettingId::Palette:
      // The palette goes to the second scene of the stack, which need not be there.
      if (game.sceneStack.size() > 1 && game.sceneStack[1] != nullptr)
        game.sceneStack[1]->markers.setPalette(s.palette);
      break;
    case SettingId::InvertY:  // these the game reads from the settings as it goes
    case SettingId::ShowFps:
    case SettingId::Particles:
    case SettingId::TextSize:
    case SettingId::Count:
      break;
  }
  game.redraw = true;
}

// Writes the lines; a failure is said on the page and on standard output.
void keep(Game& game, MenuPage& page, const std::vector<SettingLine>& lines) {
  // An empty text means the lines were written. On a failure the change still holds for this run;
  // only the file lacks it.
  std::string failure = writeSettingLines(game.settings.path, lines);
  if (failure.empty()) return;
  page.said = "Not kept: " + failure + ".";
  std::printf("Settings: the change could not be kept: %s.\n", failure.c_str());
}

// Above the ids of the settings' rows, which are the SettingId numbers from 0.
constexpr int kKeys = 100, kDefaults = 101, kBack = 102;

// Each change goes the same way: the value in game.settings is changed, applySetting brings it
// into the running game, keep writes its lines to the file, and build shows the result.
class SettingsPage : public MenuPage {
 public:
  void enter(Game& game, MenuScreen&) override {
    heading = {"Settings"};
    foot = {"Left and Right change a setting; it is kept at once. Escape: back"};
    build(game);
  }

  void adjust(Game& game, MenuScreen&, const MenuItem& item, int direction) override {
    // The Keys, defaults and Back rows also carry ids; the range check keeps them from being cast
    // to a setting.
    if (item.id < 0 || item.id >= static_cast<int>(SettingId::Count)) return;
    const SettingId id = static_cast<SettingId>(item.id);
    // When the step changes nothing, the file is not written.
    if (!stepSetting(game.settings, id, direction)) return;
    applySetting(game, id);
    keep(game, *this, settingLines(game.settings, id));
    build(game);
  }

  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kBack) return screen.pop(game);
    if (item.id == kKeys) return screen.push(game, makeKeysPage());
    if (item.id == kDefaults) {
      // Every setting back to its default; the lines that differ rewritten.
      const Settings d;
      Settings& s = game.settings;
      std::vector<SettingLine> lines;
      for (int i = 0; i < static_cast<int>(SettingId::Count); ++i) {
        const SettingId id = static_cast<SettingId>(i);
        // Settings are compared by the lines they would write, so one that would read the same in
        // the file is left alone and not applied again.
        if (settingLines(s, id) == settingLines(d, id)) continue;
        Settings next = s;
        // Copy the one value over, through its lines.
        switch (id) {
          case SettingId::Sensitivity: next.mouseSensitivity = d.mouseSensitivity; break;
          case SettingId::InvertY: next.invertLook = d.invertLook; break;
          case SettingId::FieldOfView: next.fieldOfView = d.fieldOfView; break;
          case SettingId::Volume: next.volume = d.volume; break;
          case SettingId::ShowFps: next.showFrameRate = d.showFrameRate; break;
          case SettingId::Particles: next.showParticles = d.showParticles; break;
          case SettingId::Fullscreen: next.fullscreen = d.fullscreen; break;
          case SettingId::WindowSize:
            next.windowWidth = d.windowWidth;
            next.windowHeight = d.windowHeight;
            break;
          case SettingId::Ghost: next.showGhost = d.showGhost; break;
          case SettingId::Palette: next.palette = d.palette; break;
          case SettingId::TextSize: next.textSize = d.textSize; break;
          case SettingId::Count: break;
        }
        next.keys = s.keys;
        s = std::move(next);
        // Comes after the assignment to s, because applySetting reads the value from
        // game.settings.
        applySetting(game, id);
        for (const SettingLine& l : settingLines(s, id)) lines.push_back(l);
      }
      for (int a = 0; a < kKeyActions; ++a) {
        const KeyAction action = static_cast<KeyAction>(a);
        if (s.keys.keys(action) == d.keys.keys(action)) continue;
        s.keys.bind(action, d.keys.keys(action));
        // Taken after the bind, so the line holds the default keys.
        lines.push_back(keyLine(s.keys, action));
      }
      // Once, after all the keys are bound, so the controls text matches the final bindings.
      describeControls(game);
      // The lines of all the changes go to the file in one write.
      if (!lines.empty()) keep(game, *this, lines);
      // A failure reported by keep is not overwritten with a message of success.
      if (said.empty()) said = lines.empty() ? "Every setting is at its default already." : "Every setting is back to its default.";
      build(game);
      return;
    }
    // Enter on a setting: its next value (a switch turned over).
    adjust(game, screen, item, +1);
  }

 private:
  // A row's id is its SettingId as a number, which adjust casts back.
  void build(Game& game) {
    std::vector<MenuItem> items;
    for (int i = 0; i < static_cast<int>(SettingId::Count); ++i) {
      const SettingId id = static_cast<SettingId>(i);
      items.push_back({settingLabel(id), settingValueText(game.settings, id), i, true, true});
    }
    items.push_back({"Keys: choose an action, press a key", "", kKeys});
    items.push_back({"Everything back to the defaults", "", kDefaults});
    items.push_back({"Back", "", kBack});
    menu.setItems(std::move(items));
  }
};

constexpr int kKeyDefaults = 200, kKeyBack = 201;

// Choosing an action sets capturing, and the next key pressed goes to key, which binds it. That
// same press also brings a character and a release, which must not act on the menu, so swallowChar
// and cancelled hold them off.
class KeysPage : public MenuPage {
 public:
  void enter(Game& game, MenuScreen&) override {
    heading = {"Keys"};
    build(game);
  }

  // Returning true keeps an event from the menu. While an action waits for its key, characters are
  // held back too, and only a key going down is taken as the answer.
  bool key(Game& game, MenuScreen&, const ALLEGRO_EVENT& event) override {
    // The release ends the swallowing, so the same key works in the menu again the next time it is
    // pressed.
    if (event.type == ALLEGRO_EVENT_KEY_UP && event.keyboard.keycode == swallowChar) swallowChar = 0;
    if (event.type == ALLEGRO_EVENT_KEY_CHAR && swallowChar != 0 && event.keyboard.keycode == swallowChar)
      return true;  // the character of the key just bound
    if (capturing < 0 || event.type != ALLEGRO_EVENT_KEY_DOWN) return capturing >= 0 && event.type == ALLEGRO_EVENT_KEY_CHAR;
    const int code = event.keyboard.keycode;
    const KeyAction action = static_cast<KeyAction>(capturing);
    // Cleared before build, so the row shows the keys again instead of "press a key...".
    capturing = -1;
    // A held key can repeat its character, so the code is remembered until the key comes up, not
    // just for one event.
    swallowChar = code;
    if (code == ALLEGRO_KEY_ESCAPE) {
      cancelled = true;  // its release, which would go back, is this one's
      said = "Left as it was: " + game.settings.keys.keysText(action) + ".";
      build(game);
      return true;
    }
    // rebindKey works on a copy. If it refuses the key and returns a reason, the game's bindings
    // have not been touched.
    KeyBindings keys = game.settings.keys;
    const std::string refused = rebindKey(keys, action, code);
    if (!refused.empty()) {
      said = refused;
      std::printf("Keys: %s\n", refused.c_str());
    } else {
      game.settings.keys = keys;
      // A key held across the change could otherwise stay down for an action it no longer belongs
      // to.
      game.settings.keys.releaseAll();
      describeControls(game);
      said = std::string(actionText(action)) + ": " + game.settings.keys.keysText(action) + ".";
      // Only this action's line is written, from the bindings just stored.
      keep(game, *this, {keyLine(game.settings.keys, action)});
    }
    build(game);
    return true;
  }

  // Returning true means the going back is used up here. After Escape has ended a capture,
  // cancelled absorbs one call; a capture still waiting is dropped instead of leaving the page.
  // Otherwise false lets the page close.
  bool back(Game& game, MenuScreen&) override {
    if (cancelled) {
      cancelled = false;
      return true;
    }
    if (capturing >= 0) {
      capturing = -1;
      build(game);
      return true;
    }
    return false;
  }

  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kKeyBack) return screen.pop(game);
    // Only actions whose keys differ from the defaults are bound again and written, so an
    // unchanged set of keys leaves the file untouched.
    if (item.id == kKeyDefaults) {
      const KeyBindings d;
      std::vector<SettingLine> lines;
      for (int a = 0; a < kKeyActions; ++a) {
        const KeyAction action = static_cast<KeyAction>(a);
        if (game.settings.keys.keys(action) == d.keys(action)) continue;
        game.settings.keys.bind(action, d.keys(action));
        lines.push_back(keyLine(game.settings.keys, action));
      }
      game.settings.keys.releaseAll();
      describeControls(game);
      if (!lines.empty()) keep(game, *this, lines);
      // Said only when keep has left no failure on the page.
      if (said.empty()) said = lines.empty() ? "The keys are the defaults already." : "The keys are back to the defaults.";
      build(game);
      return;
    }
    // An action's row has the action's number as its id. Choosing it only starts the wait; the
    // binding is done in key.
    if (item.id >= 0 && item.id < kKeyActions) {
      capturing = item.id;
      build(game);
    }
  }

 private:
  int capturing = -1;  // the action waiting for its key, or -1
  // The code of the key just pressed for a capture, until it is released; 0 when there is none.
  int swallowChar = 0;
  // Set when Escape ends a capture and cleared by the next call of back.
  bool cancelled = false;

  // The foot and the waiting action's row both follow capturing, so each change of it must be
  // followed by a build.
  void build(Game& game) {
    if (capturing >= 0)
      foot = {"Press a key for: " + std::string(actionText(static_cast<KeyAction>(capturing))),
              "(Escape leaves it as it is)"};
    else
      foot = {"Enter, then press a key: it becomes the action's first key. Escape: back"};
    std::vector<MenuItem> items;
    for (int a = 0; a < kKeyActions; ++a) {
      const KeyAction action = static_cast<KeyAction>(a);
      std::string value = a == capturing ? "press a key..." : game.settings.keys.keysText(action);
      std::string label = actionText(action);
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which a plain char can hold.
      label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
      items.push_back({label, value, a});
    }
    items.push_back({"Keys back to the defaults", "", kKeyDefaults});
    items.push_back({"Back", "", kKeyBack});
    menu.setItems(std::move(items));
  }
};

}  // namespace

std::unique_ptr<MenuPage> makeSettingsPage() { return std::make_unique<SettingsPage>(); }
std::unique_ptr<MenuPage> makeKeysPage() { return std::make_unique<KeysPage>(); }
