/*
 * Turns the settings file into a Settings value, and writes such files. loadSettings() starts from
 * the defaults, parses the bytes with SettingsText and lets a Reader overwrite each field whose
 * text passes its check; a refused value leaves the field as it was and gives one line through
 * Complaints. Key bindings are settled together, since their lines can clash.
 * writeDefaultSettings() writes only where nothing exists yet, while rememberWindow() edits the
 * window's entries within the text already there. Both return an empty string on success, else the
 * reason.
 */
#include "app/Settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/SettingsText.h"
#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

namespace {

// A settings file is a few hundred bytes; anything much larger is not one.
constexpr long kMaxSettingsBytes = 64 * 1024;

// The cast to unsigned char matters: tolower is undefined for negative values other than EOF, and
// a byte above 127 is negative where char is signed.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Text of nothing but blanks gives "". For "  F2 " the first kept index is 2 and the last is 3, so
// two characters are taken.
std::string trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t\r\n");
  return text.substr(a, b - a + 1);
}

// A number as a person writes one: decimal digits with an optional sign,
// point and exponent. strtod alone would also take hexadecimal ("0x2d"),
// "inf", "nan" and whatever follows a NUL byte.
bool parseNumber(const std::string& text, double& out) {
  // `i` walks the text by the grammar and strtod runs only once the whole of it fits. `digits`
  // counts both sides of the point, so "5." and ".5" pass while "." and "-" do not.
  size_t i = 0, n = text.size();
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent;
    // An exponent mark needs at least one digit after it: "1e3" passes, "1e" and "1e+" do not.
    if (exponent == 0) return false;
  }
  // Anything left over refuses the text: "12px" stops at index 2 of 4. A NUL byte inside the text
  // stops the walk in the same way.
  if (i != n) return false;
  // strtod sets errno only on a range error and does not clear it, so an older ERANGE would
  // otherwise refuse a good number. A value too large for a double, such as "1e999", is refused
  // here.
  errno = 0;
  double value = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(value)) return false;
  out = value;
  return true;
}

// `out` is written only when a word matches. Reader::boolean() passes its target straight in and
// relies on this to keep the old value.
bool parseBool(const std::string& text, bool& out) {
  std::string t = lower(text);
  if (t == "true" || t == "yes" || t == "on" || t == "1") return out = true, true;
  if (t == "false" || t == "no" || t == "off" || t == "0") return out = false, true;
  return false;
}

// %g keeps six significant digits and drops trailing zeros, so 0.5 reads "0.5" and 120 reads "120"
// in messages and in the default file.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Reads the settings file's bytes; false with the reason when they cannot
// be had. Only a regular file is opened, and only a small one.
bool readSettingsFile(const std::string& path, std::string& bytes, FileOpenError& open,
                      std::string& why) {
  std::FILE* file = openRegularFile(path.c_str(), "rb", &open);
  if (file == nullptr) {
    why = open.describe();
    return false;
  }
  struct stat st {};
  // The size is asked of the open file, not of the path again, so it belongs to the very file
  // about to be read.
  if (fstat(fileno(file), &st) != 0 || st.st_size > kMaxSettingsBytes) {
    std::fclose(file);
    why = "it is over " + std::to_string(kMaxSettingsBytes / 1024) + " KiB, too large for settings";
    return false;
  }
  bytes.clear();
  char buffer[4096];
  size_t n = 0;
  // The size seen above may be out of date if the file is still growing, so the loop has its own
  // limit: `bytes` can pass 64 KiB by at most one buffer of 4096 bytes.
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 &&
         bytes.size() <= static_cast<size_t>(kMaxSettingsBytes))
    bytes.append(buffer, n);
  bool failed = std::ferror(file) != 0;
  // Taken before fclose, which may change errno and so the reason reported.
  int error = errno;
  std::fclose(file);
  if (failed) {
    why = std::string("it could not be read: ") + std::strerror(error);
    return false;
  }
  return true;
}

// "/a/b.ini" gives "/a", "/b.ini" gives "/" and not an empty name, and a bare "b.ini" gives ".",
// the current folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

// Says what is wrong with one setting, in one line.
struct Complaints {
  // Already passed through printablePath by the caller, so the lines below add it as it is.
  std::string shownPath;
  std::vector<std::string>* said = nullptr;  // each line, kept for the window
  void line(const std::string& text) const {
    std::printf("%s\n", text.c_str());
    if (said != nullptr) said->push_back(text);
  }
  // `keeping` is the text of the value that stays in force, which callers take from the field
  // itself. Section, key and value pass through printablePath because they can hold whatever bytes
  // the file has.
  void bad(const std::string& section, const std::string& key, const std::string& value,
           const std::string& problem, const std::string& keeping) const {
    line("Settings: " + shownPath + ": [" + printablePath(section) + "] " + printablePath(key) +
         " = \"" + printablePath(value) + "\" " + problem + "; keeping " + keeping + ".");
  }
};

// Checks one setting at a time against the parsed file. Each checking method leaves its target
// untouched when the setting is missing or refused, so the target must hold its default
// beforehand. Both members are references: the file and the complaints have to outlive the Reader.
struct Reader {
  const SettingsText& file;
  const Complaints& say;

  // The value of a known setting, when the file has it.
  bool value(const char* section, const char* key, std::string& out) const {
    // The entry belongs to the SettingsText; its value is copied out, so the caller's string does
    // not depend on it.
    const SettingsText::Entry* e = file.find(section, key);
    if (e == nullptr) return false;
    out = e->value;
    return true;
  }
  // Both ends of the range are allowed. With 0 to 1 for the volume, "1" is taken and "2" is
  // refused as "is not from 0 to 1". parseNumber() has already turned away NaN and infinity, so
  // the two comparisons decide every case.
  void number(const char* section, const char* key, double low, double high, float& target) const {
    std::string v;
    if (!value(section, key, v)) return;
    double d = 0;
    std::string keeping = numberText(target);
    if (!parseNumber(v, d))
      say.bad(section, key, v, "is not a number", keeping);
    else if (d < low || d > high)
      say.bad(section, key, v, "is not from " + numberText(low) + " to " + numberText(high), keeping);
    else
      target = static_cast<float>(d);
  }
  // Read as a double first, so "1e3" counts as 1000 while "800.5" is refused by the floor test.
  // The range is checked before the cast, because converting a double that does not fit an int is
  // undefined.
  void whole(const char* section, const char* key, int low, int high, int& target) const {
    std::string v;
    if (!value(section, key, v)) return;
    double d = 0;
    std::string keeping = std::to_string(target);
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

// loadSettings() checks entries against these two tables. A setting added to the Reader calls
// there must be added here as well, or its line is reported as not a setting although its value is
// used. The names under [keys] are not listed, since knownSetting() takes them from actionName().
const char* const kSections[] = {"mouse", "view", "window", "audio", "ghost", "keys"};
const char* const kKnown[][2] = {
    {"mouse", "sensitivity"}, {"mouse", "invert_y"},  {"view", "field_of_view"},
    {"view", "show_fps"},     {"view", "particles"},  {"window", "width"},    {"window", "height"},
    {"window", "fullscreen"}, {"audio", "volume"},    {"ghost", "show"},
    {"view", "palette"},      {"view", "text_size"},
};

// Case does not matter, and `out` keeps its value for an unknown name, which lets loadSettings()
// name the palette it keeps.
bool parsePalette(const std::string& text, Palette& out) {
  std::string t = lower(text);
  if (t == "standard") return out = Palette::Standard, true;
  if (t == "safe") return out = Palette::ColourBlindSafe, true;
  return false;
}

// Both names are compared exactly as given, with no change of case here.
bool knownSetting(const std::string& section, const std::string& key) {
  for (const auto& k : kKnown)
    if (section == k[0] && key == k[1]) return true;
  if (section == "keys")
    for (int a = 0; a < kKeyActions; ++a)
      if (key == actionName(static_cast<KeyAction>(a))) return true;
  return false;
}

// The keys a [keys] line names, or why they cannot be had.
std::string parseKeyNames(const std::string& v, std::array<int, kKeysPerAction>& wanted) {
  // Slots not filled stay 0, which means no key to readKeys() and to defaultSettingsText(). After
  // a refusal the array may be partly filled; readKeys() does not use it then, because the line
  // has a problem.
  wanted = {};
  int count = 0;
  size_t start = 0;
  // The test is <= so that an empty piece at the end is seen too: "A," has size 2, the second
  // round starts at 2, finds "" and refuses the line. An empty value is refused the same way. A
  // piece without a comma after it sets `start` past the size, which ends the loop.
  while (start <= v.size()) {
    size_t comma = v.find(',', start);
    std::string one = trim(v.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    start = comma == std::string::npos ? v.size() + 1 : comma + 1;
    int code = keyCodeOf(one);
    if (one.empty()) return "names no key";
    if (code == 0) return "names a key there is none of (" + printablePath(one) + ")";
    if (keyIsReserved(code)) return "takes " + std::string(keyNameOf(code)) + ", which keeps its own meaning";
    // Repeats are looked for before the count, so with three keys allowed "A, B, C, A" is told
    // that A is named twice, not that there are too many.
    for (int i = 0; i < count; ++i)
      if (wanted[static_cast<size_t>(i)] == code)
        return "names " + std::string(keyNameOf(code)) + " more than once";
    if (count == kKeysPerAction) return "names more than " + std::to_string(kKeysPerAction) + " keys";
    wanted[static_cast<size_t>(count++)] = code;
  }
  return "";
}

// The key bindings. Each action's line that counts (its last) is taken
// when its keys are free: a key no other action ends up with. An action
// without a line of its own, or whose line is refused, keeps its defaults,
// whole: no line ever takes a key from an action that does not give it up
// in a line of its own. Of two lines that want one key, the one asking for
// the other's default gives way, else the later in the file; either way
// with one line naming both actions. Refusing a line gives its action back
// its defaults, which may refuse another line in turn; each pass refuses
// one more line, so this settles.
void readKeys(const Reader& read, Settings& s) {
  // A fresh set of bindings, kept unchanged throughout: it is what a refused line falls back to
  // and what decides whose default a contested key is.
  const KeyBindings defaults;
  struct Wish {
    const SettingsText::Entry* entry = nullptr;  // the action's line, if it has one
    std::array<int, kKeysPerAction> keys{};
    std::string problem;  // why the line is refused; "" while it is taken
    bool taken() const { return entry != nullptr && problem.empty(); }
  };
  std::array<Wish, kKeyActions> wishes{};
  for (int a = 0; a < kKeyActions; ++a) {
    Wish& w = wishes[static_cast<size_t>(a)];
    // A pointer into the parsed file, used until the messages at the end, so the file must not be
    // edited while this runs. A line that parseKeyNames() refuses starts with a problem and takes
    // no part in the clashes as a wish.
    w.entry = read.file.find("keys", actionName(static_cast<KeyAction>(a)));
    if (w.entry != nullptr) w.problem = parseKeyNames(w.entry->value, w.keys);
  }
  auto has = [](const std::array<int, kKeysPerAction>& keys, int k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  // The answer follows `problem`: once a line is refused, its action holds its defaults again at
  // the next look, with nothing to copy back.
  auto keysOf = [&](int a) -> const std::array<int, kKeysPerAction>& {
    const Wish& w = wishes[static_cast<size_t>(a)];
    return w.taken() ? w.keys : defaults.keys(static_cast<KeyAction>(a));
  };
  // One clash at a time: find it, refuse one of its lines, look again.
  for (bool clash = true; clash;) {
    // A further pass is made only if this one refused a line that was still taken, so there are at
    // most kKeyActions refusals and then one pass that finds nothing.
    clash = false;
    for (int a = 0; a < kKeyActions && !clash; ++a) {
      Wish& w = wishes[static_cast<size_t>(a)];
      if (!w.taken()) continue;
      for (int b = 0; b < kKeyActions && !clash; ++b) {
        for (int k : w.keys) {
          // An unused slot is 0 in many actions at once; without the k == 0 test those would count
          // as clashes.
          if (b == a || k == 0 || !has(keysOf(b), k)) continue;
          // Defaults are never taken. Of two lines, the one that wants a
          // key of the other's defaults gives way (refusing the other would
          // only give the key back to it); else the later in the file.
          Wish& other = wishes[static_cast<size_t>(b)];
          bool ours = has(defaults.keys(static_cast<KeyAction>(a)), k);
          bool theirs = has(defaults.keys(static_cast<KeyAction>(b)), k);
          bool refuseOurs =
              !other.taken() || (ours != theirs ? theirs : other.entry->line < w.entry->line);
          int holder = refuseOurs ? b : a;
          (refuseOurs ? w : other).problem = "takes " + std::string(keyNameOf(k)) + ", which " +
                                             actionName(static_cast<KeyAction>(holder)) +
                                             " has already";
          // The break leaves only the loop over keys; the flag ends the two loops around it, so
          // the search restarts from the first action with the refusal in effect.
          clash = true;
          break;
        }
      }
    }
  }
  // Binding waits until the clashes are settled and covers all actions, with or without a line, so
  // no half-settled set reaches the settings.
  for (int a = 0; a < kKeyActions; ++a) s.keys.bind(static_cast<KeyAction>(a), keysOf(a));
  // The refused lines in the file's order, once every binding is settled.
  std::vector<int> refused;
  // Covers both kinds of refusal, lines whose names could not be read and lines that lost a clash.
  // Actions with no line at all are left out, as there is nothing to report.
  for (int a = 0; a < kKeyActions; ++a)
    if (wishes[static_cast<size_t>(a)].entry != nullptr && !wishes[static_cast<size_t>(a)].taken())
      refused.push_back(a);
  std::sort(refused.begin(), refused.end(), [&](int x, int y) {
    return wishes[static_cast<size_t>(x)].entry->line < wishes[static_cast<size_t>(y)].entry->line;
  });
  for (int a : refused) {
    const Wish& w = wishes[static_cast<size_t>(a)];
    // keysText() is asked after the binding above, so the message shows the keys the action really
    // ends up with.
    read.say.bad("keys", actionName(static_cast<KeyAction>(a)), w.entry->value, w.problem,
                 s.keys.keysText(static_cast<KeyAction>(a)));
  }
}

}  // namespace

// Only an absolute folder counts; an empty or relative XDG_CONFIG_HOME falls through to HOME. With
// HOME "/h" alone the path is "/h/.config/tarvish/settings.ini". The result is "" when neither
// will do, which the functions below take as having no file.
std::string defaultSettingsPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config != nullptr && config[0] == '/') {
    base = config;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return "";
    base = std::string(home) + "/.config";
  }
  return base + "/tarvish/settings.ini";
}

// `named` decides only whether a missing file is worth a line; other failures to read are said
// either way. In each case the defaults come back, with `path` set so the window can be kept there
// later.
Settings loadSettings(const std::string& path, bool named) {
  Settings s;
  s.path = path;
  if (path.empty()) return s;
  // Holds a pointer to the complaints inside `s`, so it is of use only until `s` is returned.
  Complaints say{printablePath(path), &s.complaints};
  FileOpenError open;
  std::string why, bytes;
  if (!readSettingsFile(path, bytes, open, why)) {
    if (named || open.kind != FileOpenError::Kind::Missing)
      say.line("Settings: " + say.shownPath + ": " + why + "; using the defaults.");
    return s;
  }
  const SettingsText file(std::move(bytes));

  // Anything the game does not know is said, a line each.
  for (const SettingsText::Entry& e : file.entries()) {
    // Unknown sections and unknown keys in known sections get the same line. This looks at names
    // only; values are checked by the Reader afterwards.
    bool knownSection = false;
    for (const char* k : kSections) knownSection = knownSection || e.section == k;
    if (knownSection && knownSetting(e.section, e.key)) continue;
    say.line("Settings: " + say.shownPath + ": [" + printablePath(e.section) + "] " +
             printablePath(e.key) + " = \"" + printablePath(e.value) + "\" is not a setting; ignored.");
  }

  Reader read{file, say};
  read.number("mouse", "sensitivity", Settings::kMinSensitivity, Settings::kMaxSensitivity,
              s.mouseSensitivity);
  read.boolean("mouse", "invert_y", s.invertLook);
  read.number("view", "field_of_view", Settings::kMinFieldOfView, Settings::kMaxFieldOfView,
              s.fieldOfView);
  read.boolean("view", "show_fps", s.showFrameRate);
  read.boolean("view", "particles", s.showParticles);
  read.whole("window", "width", Settings::kMinWidth, Settings::kMaxSide, s.windowWidth);
  read.whole("window", "height", Settings::kMinHeight, Settings::kMaxSide, s.windowHeight);
  read.boolean("window", "fullscreen", s.fullscreen);
  read.number("audio", "volume", 0.0, 1.0, s.volume);
  read.boolean("ghost", "show", s.showGhost);
  // The palette has no Reader method of its own, so the fetch and the complaint are done here in
  // the same pattern.
  std::string v;
  if (read.value("view", "palette", v) && !parsePalette(v, s.palette))
    say.bad("view", "palette", v, "is not standard or safe", paletteName(s.palette));
  read.whole("view", "text_size", Settings::kMinTextSize, Settings::kMaxTextSize, s.textSize);
  readKeys(read, s);
  return s;
}

// Reads the palette alone and says nothing: no path, an unreadable file, a missing entry or an
// unknown name each give the standard one.
Palette paletteSetting(const std::string& path) {
  Palette palette = Palette::Standard;
  FileOpenError open;
  std::string why, bytes;
  if (path.empty() || !readSettingsFile(path, bytes, open, why)) return palette;
  const SettingsText file(std::move(bytes));
  const SettingsText::Entry* e = file.find("view", "palette");
  if (e != nullptr && !parsePalette(e->value, palette)) palette = Palette::Standard;
  return palette;
}

std::string defaultSettingsText() {
  // Numbers and keys below come from a default Settings, but the true and false values, the
  // palette, the text size and the ranges in the remarks are written out. A change to one of those
  // in Settings has to be made here too.
  const Settings d;
  std::string keys;
  for (int a = 0; a < kKeyActions; ++a) {
    KeyAction action = static_cast<KeyAction>(a);
    std::string names;
    // Empty slots are skipped, and the separator goes in only before a second or later name,
    // giving "A, B" in the form parseKeyNames() reads.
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
         "# The particles the left button throws (false: the button throws none).\n"
         "particles = true\n"
         "# The colours of the start, the goals, the exits and the water on the\n"
         "# minimap, the lights and the checker's picture: standard, or safe (a\n"
         "# colour-blind-safe set). Each has a shape of its own either way.\n"
         "palette = standard\n"
         "# The size of the text of the overlay, the panels and the menus, in per\n"
         "# cent (100 to 200).\n"
         "text_size = 100\n"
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
         "[ghost]\n"
         "# Show the ghost of this maze's best run, racing the player (the key\n"
         "# below shows and hides it in play).\n"
         "show = true\n"
         "\n"
         "[keys]\n"
         "# Up to three keys each, separated by commas: A to Z, 0 to 9, F2 to F10,\n"
         "# F12, UP, DOWN, LEFT, RIGHT, LSHIFT, RSHIFT, TAB, ENTER, PAD_0 to PAD_9,\n"
         "# HOME, END, PGUP, PGDN, INSERT, DELETE, ... Escape, F1, F11, Space, Ctrl\n"
         "# and Alt keep their own meanings.\n" +
         keys;
}

std::string writeDefaultSettings(const std::string& path) {
  if (path.empty())
    return "there is no folder for it (neither XDG_CONFIG_HOME nor HOME names an absolute folder)";
  struct stat st {};
  // lstat looks at a link itself. With stat, a link to nothing would look like a free path.
  if (lstat(path.c_str(), &st) == 0) {
    // Whatever is there stays; the line says what it is.
    struct stat target {};
    // For a link this call also fills `target`, which the mode below relies on; for anything else
    // stat is not called and `st` is used.
    if (S_ISLNK(st.st_mode) && stat(path.c_str(), &target) != 0)
      return "a link to nothing is there; it is not written over";
    mode_t mode = S_ISLNK(st.st_mode) ? target.st_mode : st.st_mode;
    const char* kind = S_ISDIR(mode)                      ? "a folder"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISFIFO(mode)                   ? "a named pipe"
                       : S_ISSOCK(mode)                   ? "a socket"
                                                          : nullptr;
    // No special kind was recognised, so it is reported as a file, a link to a file included.
    if (kind == nullptr) return "a file is there already; it is not written over";
    return std::string(S_ISLNK(st.st_mode) ? "a link to " : "") + kind +
           " is there, not a file; nothing is written";
  }
  if (!makeFolders(folderOf(path))) return "its folder could not be made";
  return writeFileAtomically(path, defaultSettingsText());
}

std::string rememberWindow(const std::string& path, int width, int height, bool fullscreen) {
  if (path.empty())
    return "there is no settings file to keep them in (neither XDG_CONFIG_HOME nor HOME names an "
           "absolute folder)";
  FileOpenError open;
  std::string why, bytes;
  if (!readSettingsFile(path, bytes, open, why)) {
    // Only a missing file may be started afresh. One that is too large or cannot be read returns
    // its reason before anything is written.
    if (open.kind != FileOpenError::Kind::Missing) return why;  // never lose what is there
    if (!makeFolders(folderOf(path))) return "its folder could not be made";
    bytes = "# Tarvish settings: the window as it was left. tarvish --write-settings writes\n"
            "# every setting with its default.\n";
  }
  // What the next start accepts, so a window shrunk to nothing or grown
  // past any screen in play starts as the nearest size it takes.
  width = std::clamp(width, Settings::kMinWidth, Settings::kMaxSide);
  height = std::clamp(height, Settings::kMinHeight, Settings::kMaxSide);
  // Built from a copy, so `bytes` still holds the text as read for the comparison below. Only the
  // three window entries are set; the player's other settings go back with them.
  SettingsText file(bytes);
  file.set("window", "width", std::to_string(width));
  file.set("window", "height", std::to_string(height));
  file.set("window", "fullscreen", fullscreen ? "true" : "false");
  // An existing file that already says the same is not written again, and that counts as success.
  if (file.bytes() == bytes && open.kind != FileOpenError::Kind::Missing) return "";
  return writeFileAtomically(path, file.bytes());
}

// The comparison is with the settings as loaded, not with the file: a window that ends as it began
// writes nothing, even when there is no file yet. A failure is told on standard error and goes no
// further, as nothing is returned.
void keepWindowInSettings(const Settings& settings, int width, int height, bool fullscreen) {
  if (width == settings.windowWidth && height == settings.windowHeight &&
      fullscreen == settings.fullscreen)
    return;
  std::string failure = rememberWindow(settings.path, width, height, fullscreen);
  if (failure.empty()) return;
  // An empty path has no name to show, and the reason from rememberWindow() already says why there
  // is none.
  if (settings.path.empty())
    std::fprintf(stderr, "Settings: the window's size could not be kept: %s.\n", failure.c_str());
  else
    std::fprintf(stderr, "Settings: the window's size could not be kept in %s: %s.\n",
                 printablePath(settings.path).c_str(), failure.c_str());
}
