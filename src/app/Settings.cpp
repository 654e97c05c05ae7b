/*
 * Turns an INI file into a Settings value and writes such files back. Loading starts from the
 * defaults, and a field is replaced only when the file's text passes its checks, so a refused
 * value costs one printed line and the rest still loads. Key bindings are settled action by
 * action, because a key held by an earlier action is denied to later ones. Writing goes two ways:
 * the default text is put only where no file stands, while the window's state is merged into a
 * config read afresh from disk. Writers return a reason, empty on success.
 */
#include "app/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <allegro5/allegro.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr long kMaxSettingsBytes = 64 * 1024;

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold when the file has bytes above 127.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Carriage returns are cut too, so lines ending in CR LF read the same: " 0.5\r" gives "0.5". Text
// of nothing but blanks gives "".
std::string trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

// Takes the text only if strtod used all of it: "45" passes, "45deg" stops at the d and fails.
// Overflow, infinity and NaN are refused as well, and `out` is written only on success.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool parseBool(const std::string& text, bool& out) {
  std::string t = lower(text);
  // The comma operator sets `out` and then returns true, meaning "understood"; the "false" words
  // below also return true. On anything else `out` is left alone, which Reader::boolean relies on
  // to name the value it keeps.
  if (t == "true" || t == "yes" || t == "on" || t == "1") return out = true, true;
  if (t == "false" || t == "no" || t == "off" || t == "0") return out = false, true;
  return false;
}

// Six significant digits hide the float's rounding: 0.003f widened to double is about
// 0.003000000026 and prints as "0.003".
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Reads the settings file as an Allegro config; null with the reason when
// it cannot be had. Only a regular file is opened, and only a small one.
ALLEGRO_CONFIG* readConfig(const std::string& path, FileOpenError& open, std::string& why) {
  std::FILE* file = openRegularFile(path.c_str(), "rb", &open);
  if (file == nullptr) {
    why = open.describe();
    return nullptr;
  }
  // The size is asked of the open file, not of the path, so it belongs to the very file that is
  // read next.
  struct stat st {};
  if (fstat(fileno(file), &st) != 0 || st.st_size > kMaxSettingsBytes) {
    std::fclose(file);
    why = "it is over " + std::to_string(kMaxSettingsBytes / 1024) + " KiB, too large for settings";
    return nullptr;
  }
  // fclose and al_fclose each close the descriptor they hold, so Allegro gets a duplicate of its
  // own. Nothing has been read yet, so the shared position is still at the beginning.
  int fd = dup(fileno(file));
  std::fclose(file);
  ALLEGRO_FILE* in = fd >= 0 ? al_fopen_fd(fd, "r") : nullptr;
  if (in == nullptr) {
    if (fd >= 0) close(fd);
    why = "it could not be read";
    return nullptr;
  }
  ALLEGRO_CONFIG* config = al_load_config_file_f(in);
  al_fclose(in);
  if (config == nullptr) why = "it could not be read";
  return config;
}

// Writes the config through the one safe writer.
std::string saveConfig(const std::string& path, const ALLEGRO_CONFIG* config) {
  AtomicFileWriter writer(path);
  if (writer.fd() < 0) return writer.failure();
  // A duplicate again: al_fclose below closes it, while the writer keeps its own descriptor for
  // commit.
  int fd = dup(writer.fd());
  ALLEGRO_FILE* out = fd >= 0 ? al_fopen_fd(fd, "w") : nullptr;
  if (out == nullptr) {
    if (fd >= 0) close(fd);
    return "its temporary could not be written";
  }
  bool written = al_save_config_file_f(out, config);
  // Closing flushes what is still buffered, so a full disk may show only here. al_fclose stands
  // first in the condition so that the file is closed even when the save failed. Both must succeed
  // before commit is reached.
  written = al_fclose(out) && written;
  if (!written) return "it could not be written";
  return writer.commit();
}

// "a/b.ini" gives "a", "b.ini" gives "." and "/b.ini" gives "/"; without the case for slash 0 the
// last would give an empty folder name.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Says what is wrong with one setting, in one line.
struct Complaints {
  std::string shownPath;
  // Section, key and value come from the file and are made printable here. `problem` is printed as
  // it is, so a caller that puts file text into it must pass that text through printablePath
  // first, as readKeys does.
  void bad(const std::string& section, const std::string& key, const std::string& value,
           const std::string& problem, const std::string& keeping) const {
    std::printf("Settings: %s: [%s] %s = \"%s\" %s; keeping %s.\n", shownPath.c_str(),
                printablePath(section).c_str(), printablePath(key).c_str(),
                printablePath(value).c_str(), problem.c_str(), keeping.c_str());
  }
};

// Reads single settings out of a config it only borrows: the config and the Complaints must
// outlive it. Each target must already hold its default on entry, since a missing or refused value
// leaves it unchanged and the complaint quotes it as the value kept.
struct Reader {
  const ALLEGRO_CONFIG* config;
  const Complaints& say;

  // The value of a known setting, when the file has it.
  bool value(const char* section, const char* key, std::string& out) const {
    // Null means the setting is absent, which is silent. A setting present but empty comes back as
    // "" and is then refused by the caller with a line.
    const char* v = al_get_config_value(config, section, key);
    if (v == nullptr) return false;
    out = trim(v);
    return true;
  }
  void number(const char* section, const char* key, double low, double high, float& target) const {
    std::string v;
    if (!value(section, key, v)) return;
    // The range is checked as a double, before narrowing. The limits are inclusive: 0.1 passes
    // against 0.1f, which widens to slightly more than 0.1.
    double d = 0;
    std::string keeping = numberText(target);
    if (!parseNumber(v, d))
      say.bad(section, key, v, "is not a number", keeping);
    else if (d < low || d > high)
      say.bad(section, key, v, "is not from " + numberText(low) + " to " + numberText(high), keeping);
    else
      target = static_cast<float>(d);
  }
  void whole(const char* section, const char* key, int low, int high, int& target) const {
    std::string v;
    if (!value(section, key, v)) return;
    double d = 0;
    std::string keeping = std::to_string(target);
    // Any spelling of a whole number will do: "1e3" is 1000 and "640.0" is 640, but "640.5" is
    // refused. Checking the range before the cast keeps a huge number from overflowing int.
    if (!parseNumber(v, d) || d != std::floor(d))
      say.bad(section, key, v, "is not a whole number", keeping);
    else if (d < low || d > high)
      say.bad(section, key, v, "is not from " + std::to_string(low) + " to " + std::to_string(high),
              keeping);
    else
      target = static_cast<int>(d);
  }
  void boolean(const char* section, const char* key, bool& target) const {
    std::string v;
    if (!value(section, key, v)) return;
    if (!parseBool(v, target))
      say.bad(section, key, v, "is not true or false", target ? "true" : "false");
  }
};

const char* const kSections[] = {"mouse", "view", "window", "audio", "keys"};
// Decides only which entries are reported as unknown; the reading itself is in loadSettings. A new
// setting needs an entry here and a read there, and a new section a place in kSections too. Key
// actions are not listed, as knownSetting asks actionName for them.
const char* const kKnown[][2] = {
    {"mouse", "sensitivity"}, {"mouse", "invert_y"},  {"view", "field_of_view"},
    {"view", "show_fps"},     {"window", "width"},    {"window", "height"},
    {"window", "fullscreen"}, {"audio", "volume"},
};

bool knownSetting(const std::string& section, const std::string& key) {
  for (const auto& k : kKnown)
    if (section == k[0] && key == k[1]) return true;
  if (section == "keys")
    for (int a = 0; a < kKeyActions; ++a)
      if (key == actionName(static_cast<KeyAction>(a))) return true;
  return false;
}

// The key bindings: each action's names, checked, then every key used by
// an earlier action taken from a later one.
void readKeys(const Reader& read, Settings& s) {
  const KeyBindings defaults;
  // Keys bound so far. Actions are handled in KeyAction order, whatever their order in the file,
  // so the lower action wins a contested key.
  std::vector<int> taken;
  for (int a = 0; a < kKeyActions; ++a) {
    const KeyAction action = static_cast<KeyAction>(a);
    const char* name = actionName(action);
    std::array<int, kKeysPerAction> keys = defaults.keys(action);
    std::string v;
    if (read.value("keys", name, v)) {
      std::array<int, kKeysPerAction> wanted{};
      std::string problem;
      int count = 0;
      size_t start = 0;
      // Runs once per comma-separated name and stops at the first problem. For "W, UP" the names
      // start at 0 and 2, then `start` becomes 6, past the size of 5. The `<=` gives "W," a
      // second, empty name, so a trailing comma is refused, as is an empty value.
      while (problem.empty() && start <= v.size()) {
        size_t comma = v.find(',', start);
        std::string one = trim(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        start = comma == std::string::npos ? v.size() + 1 : comma + 1;
        int code = keyCodeOf(one);
        if (one.empty())
          problem = "names no key";
        else if (code == 0)
          problem = "names a key there is none of (" + printablePath(one) + ")";
        else if (keyIsReserved(code))
          problem = "takes " + std::string(keyNameOf(code)) + ", which keeps its own meaning";
        else if (count == kKeysPerAction)
          problem = "names more than " + std::to_string(kKeysPerAction) + " keys";
        else
          wanted[static_cast<size_t>(count++)] = code;
      }
      for (int i = 0; problem.empty() && i < count; ++i)
        for (int t : taken)
          if (wanted[static_cast<size_t>(i)] == t)
            problem = "takes " + std::string(keyNameOf(t)) + ", which " +
                      actionName(s.keys.actionOf(t)) + " has already";
      // The list is taken whole or not at all. An accepted one replaces all the defaults: naming
      // one key leaves the other slots 0, meaning no key.
      if (problem.empty())
        keys = wanted;
      else
        read.say.bad("keys", name, v, problem, defaults.keysText(action));
    }
    // A default that an earlier action took over is left out.
    for (int& k : keys)
      for (int t : taken)
        if (k == t) k = 0;
    // An accepted list holds no taken key, so the clearing above affects only defaults. An action
    // whose defaults were all taken ends up with no key.
    s.keys.bind(action, keys);
    for (int k : keys)
      if (k != 0) taken.push_back(k);
  }
}

}  // namespace

std::string defaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  // An unset, empty or relative XDG_CONFIG_HOME is passed over in favour of HOME, which must be
  // absolute too.
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    base = std::string(home) + "/.config";
  }
  return base + "/tarvish/settings.ini";
}

Settings loadSettings(const std::string& path, bool named) {
  Settings s;
  s.path = path;
  if (path.empty()) return s;
  Complaints say{printablePath(path)};
  FileOpenError open;
  std::string why;
  ALLEGRO_CONFIG* config = readConfig(path, open, why);
  if (config == nullptr) {
    // A missing file keeps s.path, so that the window's state can create it later; any other
    // failure clears the path.
    if (named || open.kind != FileOpenError::Kind::Missing)
      std::printf("Settings: %s: %s; using the defaults.\n", say.shownPath.c_str(), why.c_str());
    if (open.kind != FileOpenError::Kind::Missing) s.path.clear();  // never written over
    return s;
  }

  // Anything the game does not know is said, once each.
  ALLEGRO_CONFIG_SECTION* sections = nullptr;
  for (const char* section = al_get_first_config_section(config, &sections); section != nullptr;
       section = al_get_next_config_section(&sections)) {
    bool knownSection = false;
    // Section and key names are compared exactly, so "Mouse" is reported as unknown although
    // "mouse" is known.
    for (const char* k : kSections) knownSection = knownSection || std::strcmp(k, section) == 0;
    ALLEGRO_CONFIG_ENTRY* entries = nullptr;
    for (const char* key = al_get_first_config_entry(config, section, &entries); key != nullptr;
         key = al_get_next_config_entry(&entries)) {
      if (knownSection && knownSetting(section, key)) continue;
      const char* v = al_get_config_value(config, section, key);
      std::printf("Settings: %s: [%s] %s = \"%s\" is not a setting; ignored.\n",
                  say.shownPath.c_str(), printablePath(section).c_str(), printablePath(key).c_str(),
                  printablePath(v ? trim(v) : "").c_str());
    }
  }

  Reader read{config, say};
  read.number("mouse", "sensitivity", Settings::kMinSensitivity, Settings::kMaxSensitivity,
              s.mouseSensitivity);
  read.boolean("mouse", "invert_y", s.invertLook);
  read.number("view", "field_of_view", Settings::kMinFieldOfView, Settings::kMaxFieldOfView,
              s.fieldOfView);
  read.boolean("view", "show_fps", s.showFrameRate);
  read.whole("window", "width", Settings::kMinWidth, Settings::kMaxSide, s.windowWidth);
  read.whole("window", "height", Settings::kMinHeight, Settings::kMaxSide, s.windowHeight);
  read.boolean("window", "fullscreen", s.fullscreen);
  read.number("audio", "volume", 0.0, 1.0, s.volume);
  readKeys(read, s);
  // Safe to free only now: Reader copies each value into a string, and nothing in `s` points into
  // the config.
  al_destroy_config(config);
  return s;
}

// Numbers and key names come from a default Settings, but the three true/false values and the
// ranges in the remarks are literal text. Changing those defaults or limits in Settings means
// changing them here as well.
std::string defaultSettingsText() {
  const Settings d;
  std::string keys;
  for (int a = 0; a < kKeyActions; ++a) {
    KeyAction action = static_cast<KeyAction>(a);
    std::string names;
    // Empty slots are skipped, and the names are joined with ", ", the form readKeys splits again.
    for (int k : d.keys.keys(action))
      if (k != 0) names += std::string(names.empty() ? "" : ", ") + keyNameOf(k);
    keys += "# " + std::string(actionText(action)) + "\n" + actionName(action) + " = " + names + "\n";
  }
  return "# Tarvish settings. A missing setting (or file) means its default, as\n"
         "# written here. A value the game cannot take is named on one line when\n"
         "# the game starts, and that setting keeps its default.\n"
         "\n"
         "[mouse]\n"
         "# How far the view turns for a pixel of mouse motion, in radians\n"
         "# (0.0001 to 0.1).\n"
         "sensitivity = " + numberText(d.mouseSensitivity) + "\n"
         "# true: moving the mouse forward looks down.\n"
         "invert_y = false\n"
         "\n"
         "[view]\n"
         "# The field of view at the start, in degrees (20 to 120); the wheel zooms.\n"
         "field_of_view = " + numberText(d.fieldOfView) + "\n"
         "# Show the frame rate in the top-left corner.\n"
         "show_fps = true\n"
         "\n"
         "[window]\n"
         "# The window's size in pixels (320 x 240 up to 16384 a side), and whether\n"
         "# it fills the screen (F11). The game keeps these when they change in play.\n"
         "width = " + std::to_string(d.windowWidth) + "\n"
         "height = " + std::to_string(d.windowHeight) + "\n"
         "fullscreen = false\n"
         "\n"
         "[audio]\n"
         "# The master volume, 0 to 1; 0 is no sound at all.\n"
         "volume = " + numberText(d.volume) + "\n"
         "\n"
         "[keys]\n"
         "# Up to three keys each, separated by commas: A to Z, 0 to 9, F2 to F10,\n"
         "# F12, UP, DOWN, LEFT, RIGHT, LSHIFT, RSHIFT, TAB, ENTER, PAD_0 to PAD_9,\n"
         "# HOME, END, PGUP, PGDN, INSERT, DELETE, ... Escape, F1, F11, Space, Ctrl\n"
         "# and Alt keep their own meanings.\n" +
         keys;
}

std::string writeDefaultSettings(const std::string& path) {
  if (path.empty()) return "there is no folder for it (neither XDG_CONFIG_HOME nor HOME is set)";
  struct stat st {};
  // lstat does not follow links, so even a symbolic link that leads nowhere counts as a file
  // already there.
  if (lstat(path.c_str(), &st) == 0) return "a file is there already; it is not written over";
  if (!makeFolders(folderOf(path))) return "its folder could not be made";
  return writeFileAtomically(path, defaultSettingsText());
}

std::string rememberWindow(const std::string& path, int width, int height, bool fullscreen) {
  if (path.empty()) return "there is no settings file to keep them in";
  FileOpenError open;
  std::string why;
  // Read again from disk rather than rebuilt from the loaded Settings, so other entries, comments
  // and edits made during play survive.
  ALLEGRO_CONFIG* config = readConfig(path, open, why);
  if (config == nullptr) {
    // Only a missing file may be started afresh; one that is too large or unreadable is left
    // untouched and the reason returned.
    if (open.kind != FileOpenError::Kind::Missing) return why;  // never lose what is there
    if (!makeFolders(folderOf(path))) return "its folder could not be made";
    config = al_create_config();
    al_add_config_comment(config, nullptr,
                          "Tarvish settings: the window as it was left. tarvish --write-settings "
                          "writes every setting with its default.");
  }
  al_set_config_value(config, "window", "width", std::to_string(width).c_str());
  al_set_config_value(config, "window", "height", std::to_string(height).c_str());
  al_set_config_value(config, "window", "fullscreen", fullscreen ? "true" : "false");
  std::string failure = saveConfig(path, config);
  al_destroy_config(config);
  return failure;
}
