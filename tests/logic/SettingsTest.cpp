// Settings that stay, keys that can be bound, the sounds' cues and the
// overlay's layout in any window.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <allegro5/keycodes.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/Camera.h"
#include "cli/CommandLine.h"
#include "app/KeyBindings.h"
#include "app/Panels.h"
#include "app/Settings.h"
#include "app/SoundCues.h"
#include "overlay/OverlayLayout.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
  fs::path path;
  Folder() {
    char templ[] = "/tmp/tarvish_settings_XXXXXX";
    path = mkdtemp(templ);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name) << text;
    return (path / name).string();
  }
};

std::string captured(const std::function<void()>& fn) {
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// The defaults are the game as it has always played, with the arrows and
// both Shift keys added; the commented file of them reads back as they are.
TEST(Settings, TheDefaultsAndTheirFileAgree) {
  Settings d;
  EXPECT_EQ(d.mouseSensitivity, 0.003f);
  EXPECT_EQ(d.fieldOfView, 45.0f);
  EXPECT_FALSE(d.invertLook);
  EXPECT_TRUE(d.showFrameRate);
  EXPECT_EQ(d.windowWidth, 800);
  EXPECT_EQ(d.windowHeight, 600);
  EXPECT_FALSE(d.fullscreen);
  EXPECT_EQ(d.keys.keysText(KeyAction::Forward), "W / UP");
  EXPECT_EQ(d.keys.keysText(KeyAction::Run), "LSHIFT / RSHIFT");
  EXPECT_EQ(d.keys.keysText(KeyAction::Camera), "Z");

  Folder f;
  std::string path = (f.path / "sub" / "settings.ini").string();
  EXPECT_EQ(writeDefaultSettings(path), "");
  std::string text = readAll(path);
  EXPECT_EQ(text, defaultSettingsText());
  EXPECT_NE(text.find("# How far the view turns"), std::string::npos);
  Settings back;
  EXPECT_EQ(captured([&] { back = loadSettings(path, true); }), "");
  EXPECT_EQ(back.mouseSensitivity, d.mouseSensitivity);
  EXPECT_EQ(back.fieldOfView, d.fieldOfView);
  EXPECT_EQ(back.volume, d.volume);
  for (int a = 0; a < kKeyActions; ++a)
    EXPECT_EQ(back.keys.keys(static_cast<KeyAction>(a)), d.keys.keys(static_cast<KeyAction>(a)));
  // Never over a file that is there, whatever it holds.
  f.write("mine.ini", "[mouse]\nsensitivity = 0.01\n");
  EXPECT_NE(writeDefaultSettings((f.path / "mine.ini").string()), "");
  EXPECT_EQ(readAll((f.path / "mine.ini").string()), "[mouse]\nsensitivity = 0.01\n");
}

// Good values are taken; every bad one gets one line naming the file, the
// setting and the value, and keeps its default; the rest of the file still
// counts.
TEST(Settings, BadValuesSayWhatAndKeepTheirDefaults) {
  Folder f;
  std::string path = f.write("s.ini",
                             "[mouse]\n"
                             "sensitivity = 0.009\n"
                             "invert_y = yes\n"
                             "[view]\n"
                             "field_of_view = wide\n"
                             "show_fps = off\n"
                             "[window]\n"
                             "width = 1280\n"
                             "height = 99999\n"
                             "fullscreen = maybe\n"
                             "[audio]\n"
                             "volume = 1.5\n"
                             "[keys]\n"
                             "forward = I, up\n"
                             "back = K\n"
                             "left = J, NOKEY\n"
                             "run = SPACE\n"
                             "pause = I\n"
                             "[sound]\n"
                             "loud = very\n");
  Settings s;
  std::string out = captured([&] { s = loadSettings(path, false); });
  EXPECT_EQ(s.mouseSensitivity, 0.009f);
  EXPECT_TRUE(s.invertLook);
  EXPECT_EQ(s.fieldOfView, 45.0f);
  EXPECT_FALSE(s.showFrameRate);
  EXPECT_EQ(s.windowWidth, 1280);
  EXPECT_EQ(s.windowHeight, 600);
  EXPECT_FALSE(s.fullscreen);
  EXPECT_EQ(s.volume, 1.0f);
  EXPECT_EQ(s.keys.keysText(KeyAction::Forward), "I / UP");
  EXPECT_EQ(s.keys.keysText(KeyAction::Back), "K");
  EXPECT_EQ(s.keys.keysText(KeyAction::Left), "A / LEFT");
  EXPECT_EQ(s.keys.keysText(KeyAction::Run), "LSHIFT / RSHIFT");
  EXPECT_EQ(s.keys.keysText(KeyAction::Pause), "P");
  const std::string lines[] = {
      "Settings: " + path + ": [sound] loud = \"very\" is not a setting; ignored.",
      "Settings: " + path + ": [view] field_of_view = \"wide\" is not a number; keeping 45.",
      "Settings: " + path + ": [window] height = \"99999\" is not from 240 to 16384; keeping 600.",
      "Settings: " + path + ": [window] fullscreen = \"maybe\" is not true or false; keeping false.",
      "Settings: " + path + ": [audio] volume = \"1.5\" is not from 0 to 1; keeping 1.",
      "Settings: " + path + ": [keys] left = \"J, NOKEY\" names a key there is none of (NOKEY); "
      "keeping A / LEFT.",
      "Settings: " + path + ": [keys] run = \"SPACE\" takes SPACE, which keeps its own meaning; "
      "keeping LSHIFT / RSHIFT.",
      "Settings: " + path + ": [keys] pause = \"I\" takes I, which forward has already; keeping P.",
  };
  for (const std::string& line : lines) EXPECT_NE(out.find(line + "\n"), std::string::npos) << line;
  EXPECT_EQ(static_cast<size_t>(std::count(out.begin(), out.end(), '\n')), std::size(lines)) << out;

}

// A line never takes a key from another action: it is refused with one
// line naming both, whichever comes first in the file, and no action is
// left without its keys by another's line. A key an action gives up in its
// own line is free for others, in any order (a swap too).
TEST(Settings, BindingsNeverTakeAnotherActionsKey) {
  struct Case {
    const char* keys;
    std::vector<std::pair<KeyAction, const char*>> bound;
    std::vector<std::string> lines;  // after "[keys] "
  } cases[] = {
      {"forward = Z, P, M\n",
       {{KeyAction::Forward, "W / UP"}, {KeyAction::Camera, "Z"}, {KeyAction::Minimap, "M"},
        {KeyAction::Pause, "P"}},
       {"forward = \"Z, P, M\" takes Z, which camera has already; keeping W / UP."}},
      {"forward = N\n",
       {{KeyAction::Forward, "W / UP"}, {KeyAction::NextMaze, "N"}},
       {"forward = \"N\" takes N, which next_maze has already; keeping W / UP."}},
      {"forward = S\n",
       {{KeyAction::Forward, "W / UP"}, {KeyAction::Back, "S / DOWN"}},
       {"forward = \"S\" takes S, which back has already; keeping W / UP."}},
      {"left = Z\ncamera = Z\n",
       {{KeyAction::Left, "A / LEFT"}, {KeyAction::Camera, "Z"}},
       {"left = \"Z\" takes Z, which camera has already; keeping A / LEFT."}},
      {"camera = Z\nleft = Z\n",
       {{KeyAction::Left, "A / LEFT"}, {KeyAction::Camera, "Z"}},
       {"left = \"Z\" takes Z, which camera has already; keeping A / LEFT."}},
      {"minimap = Q\npause = Q\n",
       {{KeyAction::Minimap, "Q"}, {KeyAction::Pause, "P"}},
       {"pause = \"Q\" takes Q, which minimap has already; keeping P."}},
      {"pause = Q\nminimap = Q\n",
       {{KeyAction::Minimap, "M"}, {KeyAction::Pause, "Q"}},
       {"minimap = \"Q\" takes Q, which pause has already; keeping M."}},
      {"camera = Q\nleft = Z\n", {{KeyAction::Left, "Z"}, {KeyAction::Camera, "Q"}}, {}},
      {"left = Z\ncamera = Q\n", {{KeyAction::Left, "Z"}, {KeyAction::Camera, "Q"}}, {}},
      {"forward = S, DOWN\nback = W, UP\n",
       {{KeyAction::Forward, "S / DOWN"}, {KeyAction::Back, "W / UP"}}, {}},
      // Refused, camera keeps Z, which then refuses left's line too.
      {"left = Z\ncamera = Z, P\n",
       {{KeyAction::Left, "A / LEFT"}, {KeyAction::Camera, "Z"}, {KeyAction::Pause, "P"}},
       {"left = \"Z\" takes Z, which camera has already; keeping A / LEFT.",
        "camera = \"Z, P\" takes P, which pause has already; keeping Z."}},
      {"forward = W, W, W\n", {{KeyAction::Forward, "W / UP"}},
       {"forward = \"W, W, W\" names W more than once; keeping W / UP."}},
  };
  Folder f;
  for (const Case& c : cases) {
    std::string path = f.write("k.ini", std::string("[keys]\n") + c.keys);
    Settings s;
    std::string out = captured([&] { s = loadSettings(path, false); });
    std::string expected;
    for (const std::string& line : c.lines) expected += "Settings: " + path + ": [keys] " + line + "\n";
    EXPECT_EQ(out, expected) << c.keys;
    for (const auto& [action, text] : c.bound)
      EXPECT_EQ(s.keys.keysText(action), text) << c.keys << actionName(action);
    // Every action keeps a key, and no key does two things.
    for (int a = 0; a < kKeyActions; ++a) {
      EXPECT_NE(s.keys.keysText(static_cast<KeyAction>(a)), "(none)") << c.keys;
      for (int k : s.keys.keys(static_cast<KeyAction>(a))) {
        if (k == 0) continue;
        EXPECT_EQ(s.keys.actionOf(k), static_cast<KeyAction>(a)) << c.keys;
      }
    }
  }
}

// Numbers are plain decimal: no other base, and nothing after a NUL.
TEST(Settings, NumbersArePlainDecimal) {
  struct Case {
    std::string value;
    float taken;  // 45: refused
  } cases[] = {{"60", 60}, {"+60.5", 60.5f}, {"6e1", 60}, {" 90 ", 90}, {"0x2d", 45},
               {"inf", 45}, {"nan", 45},     {"60.", 60},  {".5e2", 50}, {"1e", 45},
               {std::string("60\0junk", 8), 45}, {"--60", 45}};
  Folder f;
  for (const Case& c : cases) {
    std::string path = f.write("n.ini", "[view]\nfield_of_view = " + c.value + "\n");
    Settings s;
    std::string out = captured([&] { s = loadSettings(path, false); });
    EXPECT_EQ(s.fieldOfView, c.taken) << c.value;
    EXPECT_EQ(out.empty(), c.taken != 45) << c.value << ": " << out;
  }
}

// Missing, not a regular file, too large, not text: the defaults, and a
// line for anything but the usual file being absent.
TEST(Settings, FilesThatCannotBeReadMeanTheDefaults) {
  Folder f;
  Settings s;
  EXPECT_EQ(captured([&] { s = loadSettings((f.path / "none.ini").string(), false); }), "");
  EXPECT_EQ(s.path, (f.path / "none.ini").string());  // where a size would be kept
  std::string out = captured([&] { s = loadSettings((f.path / "none.ini").string(), true); });
  EXPECT_EQ(out, "Settings: " + (f.path / "none.ini").string() + ": no such file; using the defaults.\n");
  fs::create_directory(f.path / "dir.ini");
  out = captured([&] { s = loadSettings((f.path / "dir.ini").string(), false); });
  EXPECT_NE(out.find("a folder, not a file; using the defaults."), std::string::npos) << out;
  // Never written over: keeping the window there says why not, naming it.
  EXPECT_EQ(rememberWindow(s.path, 640, 480, false), "a folder, not a file");
  ASSERT_EQ(mkfifo((f.path / "pipe.ini").c_str(), 0600), 0);
  out = captured([&] { s = loadSettings((f.path / "pipe.ini").string(), false); });
  EXPECT_NE(out.find("not a regular file; using the defaults."), std::string::npos) << out;
  std::string big = f.write("big.ini", std::string(70 * 1024, '#'));
  out = captured([&] { s = loadSettings(big, false); });
  EXPECT_NE(out.find("too large for settings; using the defaults."), std::string::npos) << out;
  std::string junk = f.write("junk.ini", std::string("\x00\x01\xff[\n=\n\x1b[2J=x\n", 14));
  out = captured([&] { s = loadSettings(junk, false); });
  EXPECT_EQ(s.mouseSensitivity, 0.003f);
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << "control bytes are escaped";
}

// The window's size and fullscreen are kept in the file by changing only
// their values' bytes: every other byte stays, comments, duplicates, a
// byte-order mark, CRLF line ends and NUL bytes included. A size the next
// start would refuse is kept as the nearest one it takes.
TEST(Settings, KeepingTheWindowChangesOnlyItsValues) {
  const std::string bom = "\xEF\xBB\xBF", nul("\0", 1);
  struct Case {
    const char* what;
    std::string before;
    int width, height;
    bool fullscreen;
    std::string after;
  } cases[] = {
      {"every kind of line, CRLF",
       bom + "; comment\r\n[mouse]\r\nsensitivity = 0.01\r\nsensitivity = 0.02\r\nname = a" + nul +
           "b\r\n[window]\r\nwidth=800\r\n\r\n[keys]\r\n",
       1280, 720, true,
       bom + "; comment\r\n[mouse]\r\nsensitivity = 0.01\r\nsensitivity = 0.02\r\nname = a" + nul +
           "b\r\n[window]\r\nwidth=1280\r\nheight = 720\r\nfullscreen = true\r\n\r\n[keys]\r\n"},
      {"no window section, no last line end", "# mine\n[mouse]\ninvert_y = yes", 640, 900, false,
       "# mine\n[mouse]\ninvert_y = yes\n\n[window]\nwidth = 640\nheight = 900\nfullscreen = false\n"},
      {"the value that counts is the last", "[window]\nwidth = 1\nwidth = 2 \nheight = 3\nfullscreen = no\n",
       1024, 768, false, "[window]\nwidth = 1\nwidth = 1024 \nheight = 768\nfullscreen = false\n"},
      {"shrunk to 1 x 1", "[window]\n", 1, 1, false,
       "[window]\nwidth = 320\nheight = 240\nfullscreen = false\n"},
      {"grown to 20000 x 20000", "[window]\n", 20000, 20000, false,
       "[window]\nwidth = 16384\nheight = 16384\nfullscreen = false\n"},
  };
  Folder f;
  for (const Case& c : cases) {
    std::string path = f.write("s.ini", c.before);
    EXPECT_EQ(rememberWindow(path, c.width, c.height, c.fullscreen), "") << c.what;
    EXPECT_EQ(readAll(path), c.after) << c.what;
    // What was kept is what the next start takes, without a word.
    Settings s;
    std::string out = captured([&] { s = loadSettings(path, true); });
    EXPECT_EQ(out.find("[window]"), std::string::npos) << c.what << ": " << out;
    EXPECT_EQ(s.windowWidth, std::clamp(c.width, 320, 16384)) << c.what;
    EXPECT_EQ(s.fullscreen, c.fullscreen) << c.what;
  }
  // A missing file is made with just these, in a folder made for it.
  std::string fresh = (f.path / "new" / "settings.ini").string();
  EXPECT_EQ(rememberWindow(fresh, 640, 900, false), "");
  Settings n = loadSettings(fresh, true);
  EXPECT_EQ(n.windowWidth, 640);
  EXPECT_EQ(n.windowHeight, 900);
}

// A write that fails says the system's reason: here a file size limit,
// which fails a write as a full disk does.
TEST(Settings, AFailedWriteSaysWhy) {
  Folder f;
  std::string path = f.write("s.ini", "[window]\nwidth = 800\n");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why = rememberWindow(path, 1280, 720, true);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(why, std::strerror(EFBIG));
  EXPECT_EQ(readAll(path), "[window]\nwidth = 800\n");
}

// A byte-order mark and CRLF line ends, as some editors write, read as the
// text they carry; ";" begins a comment as "#" does.
TEST(Settings, EditorsBytesReadAsTheirText) {
  Folder f;
  std::string path = f.write("s.ini", "\xEF\xBB\xBF[mouse]\r\nsensitivity = 0.01\r\n; fast\r\n"
                                      "[view]\r\nfield_of_view = 60\r\n");
  Settings s;
  EXPECT_EQ(captured([&] { s = loadSettings(path, true); }), "");
  EXPECT_EQ(s.mouseSensitivity, 0.01f);
  EXPECT_EQ(s.fieldOfView, 60.0f);
}

TEST(Settings, TheUsualFileFollowsXdg) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  std::string savedConfig = config ? config : "", savedHome = home ? home : "";
  setenv("XDG_CONFIG_HOME", "/cfg", 1);
  EXPECT_EQ(defaultSettingsPath(), "/cfg/tarvish/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(defaultSettingsPath(), "/home/p/.config/tarvish/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_EQ(defaultSettingsPath(), "");
  if (config) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST(KeyBindings, AnyOfAnActionsKeysHoldsIt) {
  KeyBindings keys;
  EXPECT_EQ(keys.press(ALLEGRO_KEY_W), KeyAction::Forward);
  EXPECT_EQ(keys.press(ALLEGRO_KEY_UP), KeyAction::Forward);
  EXPECT_EQ(keys.release(ALLEGRO_KEY_W), KeyAction::Forward);
  EXPECT_TRUE(keys.held(KeyAction::Forward));  // UP still down
  keys.release(ALLEGRO_KEY_UP);
  EXPECT_FALSE(keys.held(KeyAction::Forward));
  EXPECT_EQ(keys.press(ALLEGRO_KEY_F1), KeyAction::Count);
  EXPECT_EQ(keys.press(0), KeyAction::Count);
  EXPECT_EQ(keys.press(100000), KeyAction::Count);  // no such key: nothing held
  keys.press(ALLEGRO_KEY_RSHIFT);
  keys.releaseAll();
  EXPECT_FALSE(keys.held(KeyAction::Run));
  struct Case {
    const char* name;
    int code;
  } names[] = {{"w", ALLEGRO_KEY_W}, {"Up", ALLEGRO_KEY_UP}, {"pad_8", ALLEGRO_KEY_PAD_8},
               {"F12", ALLEGRO_KEY_F12}, {"", 0}, {"W ", 0}, {"SHIFT", 0}};
  for (const Case& c : names) EXPECT_EQ(keyCodeOf(c.name), c.code) << c.name;
  for (int code : {ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_F1, ALLEGRO_KEY_F11, ALLEGRO_KEY_SPACE})
    EXPECT_TRUE(keyIsReserved(code));
  EXPECT_FALSE(keyIsReserved(ALLEGRO_KEY_W));
  // The controls, as F1 and --help show them, follow the bindings.
  keys.bind(KeyAction::Pause, {ALLEGRO_KEY_TAB, 0, 0});
  std::string text = controlsText(keys);
  EXPECT_NE(text.find("  W / UP: walk forward\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  TAB: pause\n"), std::string::npos) << text;
}

// Footsteps paced by the motion, a bump when a wall first stops it, the
// loop while emitting, the chime on the win.
TEST(SoundCues, FollowWhatTheTickDid) {
  SoundCues cues;
  auto ticks = [&](int n, TickMotion m) {
    int steps = 0, bumps = 0;
    for (int i = 0; i < n; ++i) {
      SoundEvents e = cues.update(m);
      steps += e.step;
      bumps += e.bump;
    }
    return std::pair{steps, bumps};
  };
  EXPECT_EQ(ticks(100, TickMotion{}), (std::pair{0, 0}));  // standing: silent
  TickMotion walk;
  walk.distance = 0.1f;
  EXPECT_EQ(ticks(1, walk).first, 1);  // the first step at once
  EXPECT_EQ(ticks(SoundCues::kWalkStepTicks - 1, walk).first, 0);
  EXPECT_EQ(ticks(1, walk).first, 1);
  EXPECT_EQ(ticks(SoundCues::kWalkStepTicks * 10, walk).first, 10);
  TickMotion run = walk;
  run.running = true;
  cues.reset();
  EXPECT_EQ(ticks(SoundCues::kRunStepTicks * 8, run).first, 8);
  TickMotion blocked;
  blocked.blocked = true;
  EXPECT_EQ(ticks(30, blocked), (std::pair{0, 1}));  // one bump, however long pressed
  EXPECT_EQ(ticks(1, TickMotion{}).second, 0);
  EXPECT_EQ(ticks(1, blocked).second, 1);  // pressed again: again
  TickMotion emitting;
  emitting.emitting = true;
  EXPECT_TRUE(cues.update(emitting).loop);
  EXPECT_FALSE(cues.update(TickMotion{}).loop);
  TickMotion won;
  won.won = true;
  EXPECT_TRUE(cues.update(won).chime);
}

// One unit a pixel up to 800 x 600; larger windows grow the overlay
// without stretching it; the lens keeps its vertical view at any shape.
TEST(OverlayLayout, AnyWindowSize) {
  struct Case {
    int w, h;
    float scale, width, height;
  } cases[] = {{800, 600, 1.0f, 800, 600},   {640, 900, 1.0f, 640, 900},
               {1600, 1200, 2.0f, 800, 600}, {1280, 720, 1.2f, 1280 / 1.2f, 600},
               {320, 240, 1.0f, 320, 240},   {0, 0, 1.0f, 1, 1}};
  for (const Case& c : cases) {
    OverlayLayout l = overlayLayout(c.w, c.h);
    EXPECT_FLOAT_EQ(l.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.width, c.width) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(l.height, c.height) << c.w << "x" << c.h;
  }
  // 800 x 600 is the lens the game always had, to the bit.
  EXPECT_EQ(perspectiveMatrix(45.0f, screen::aspect(800, 600)), perspectiveMatrix(45.0f));
  EXPECT_EQ(screen::aspect(800, 600), 1.3333334f);
  glm::mat4 wide = perspectiveMatrix(45.0f, screen::aspect(1280, 720));
  EXPECT_EQ(wide[1][1], perspectiveMatrix(45.0f)[1][1]);  // the same vertical view
  EXPECT_FLOAT_EQ(wide[0][0] * (1280.0f / 720.0f), wide[1][1]);
}

TEST(CommandLine, SettingsOptionsCarryTheirFile) {
  EXPECT_EQ(parseCommandLine({"--settings", "a b.ini", "m.png"}).settings, "a b.ini");
  EXPECT_EQ(parseCommandLine({"--settings=x.ini", "--write-settings"}).settings, "x.ini");
  EXPECT_EQ(parseCommandLine({"m.png"}).settings, "");
  // --help lists the controls as the named file binds them, in either order.
  struct Case {
    std::vector<std::string> args;
    CommandLine::Action action;
    const char* settings;
  } cases[] = {
      {{"--settings", "a.ini", "--help"}, CommandLine::Action::Help, "a.ini"},
      {{"--help", "--settings", "a.ini"}, CommandLine::Action::Help, "a.ini"},
      {{"-h", "m.png", "--settings=b.ini"}, CommandLine::Action::Help, "b.ini"},
      {{"--help", "--", "--settings", "a.ini"}, CommandLine::Action::Help, ""},
  };
  for (const Case& c : cases) {
    CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action) << c.args[0] << " " << c.args[1];
    EXPECT_EQ(line.settings, c.settings) << c.args[0] << " " << c.args[1];
  }
  // Two files are a mistake, as two seeds are, not the last silently.
  CommandLine twice = parseCommandLine({"--settings", "a.ini", "--settings=b.ini"});
  EXPECT_EQ(twice.action, CommandLine::Action::Error);
  EXPECT_EQ(twice.error, "option '--settings' given twice");
}
