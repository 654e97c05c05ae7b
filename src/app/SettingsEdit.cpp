/*
 * Turns a change made on a settings screen into a new value in memory, then into lines of the
 * settings file. stepSetting and rebindKey change only the objects they are given, and
 * settingLines and keyLine spell the result as the file holds it. writeSettingLines then puts
 * those lines into the file's text through SettingsText and writes the whole text back in one go.
 * None of these steps calls the next, so a caller that wants a change kept must make the lines and
 * write them itself.
 */
#include "app/SettingsEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/SettingsText.h"
#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

namespace {

// Six significant digits hide the float's own error: 0.003f widened to double is about
// 0.003000000026, yet it prints as "0.003". The longest text %g can give fits well within the 32
// bytes.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// These are the words for the screen; the file takes those of trueFalse, so the two must not be
// swapped.
const char* onOff(bool on) { return on ? "on" : "off"; }
const char* trueFalse(bool on) { return on ? "true" : "false"; }

// The sensitivities offered: from 0.0005 to 0.02 radians a pixel, each about
// a quarter more than the one before, so the default (0.003) is one of them.
constexpr float kSensitivities[] = {0.0005f, 0.0007f, 0.001f, 0.0013f, 0.0016f, 0.002f, 0.0025f,
                                    0.003f,  0.0037f, 0.0045f, 0.0055f, 0.007f, 0.009f, 0.012f,
                                    0.016f,  0.02f};

// The next of a sorted list of values after (or before) `now`: a value the
// file gave that is not on the list goes to its neighbour on the list.
template <typename T, size_t N>
bool nextOf(const T (&list)[N], T& now, int direction) {
  // The small margin makes a value that differs from a listed one only by rounding count as that
  // one, so a step always moves visibly. From 0.003 up the bound is 0.0030003 and the answer
  // 0.0037; from 0.004, not listed, up gives 0.0045 and down 0.0037. The margin is a factor, so it
  // works for positive lists only.
  if (direction > 0) {
    for (const T& v : list)
      if (v > now * 1.0001f) return now = v, true;
  } else {
    for (size_t i = N; i-- > 0;)
      if (list[i] < now * 0.9999f) return now = list[i], true;
  }
  return false;
}

}  // namespace

// Must stay sorted by area, since stepSetting takes the first larger or the last smaller entry it
// meets. 1280 x 720 (921600 pixels) therefore stands before 1280 x 1024 (1310720).
const std::vector<WindowSize>& offeredWindowSizes() {
  static const std::vector<WindowSize> sizes = {{800, 600},   {1024, 768},  {1280, 720},
                                                {1280, 1024}, {1600, 900},  {1920, 1080},
                                                {2560, 1440}};
  return sizes;
}

const char* settingLabel(SettingId id) {
  switch (id) {
    case SettingId::Sensitivity: return "Mouse sensitivity";
    case SettingId::InvertY: return "Invert the mouse (up and down)";
    case SettingId::FieldOfView: return "Field of view";
    case SettingId::Volume: return "Volume";
    case SettingId::ShowFps: return "Show the frame rate";
    case SettingId::Particles: return "Particles";
    case SettingId::Fullscreen: return "Fullscreen";
    case SettingId::WindowSize: return "Window size";
    case SettingId::Ghost: return "Ghost of the best run";
    case SettingId::Palette: return "Colours of the marks";
    case SettingId::TextSize: return "Text size";
    case SettingId::Count: break;
  }
  return "";
}

std::string settingValueText(const Settings& s, SettingId id) {
  switch (id) {
    case SettingId::Sensitivity: return numberText(s.mouseSensitivity);
    case SettingId::InvertY: return onOff(s.invertLook);
    case SettingId::FieldOfView: return numberText(s.fieldOfView) + " degrees";
    // Only a volume of exactly zero or less is called silent: 0.004 rounds to "0 %" without the
    // remark, because sound is still on.
    case SettingId::Volume:
      return s.volume <= 0.0f ? "0 % (no sound)"
                              : std::to_string(static_cast<int>(std::lround(s.volume * 100.0f))) + " %";
    case SettingId::ShowFps: return onOff(s.showFrameRate);
    case SettingId::Particles: return onOff(s.showParticles);
    case SettingId::Fullscreen: return onOff(s.fullscreen);
    case SettingId::WindowSize:
      return std::to_string(s.windowWidth) + " x " + std::to_string(s.windowHeight);
    case SettingId::Ghost: return s.showGhost ? "shown" : "hidden";
    case SettingId::Palette:
      return s.palette == Palette::ColourBlindSafe ? "colour-blind safe" : "standard";
    case SettingId::TextSize: return std::to_string(s.textSize) + " %";
    case SettingId::Count: break;
  }
  return "";
}

// Values are bare, without the units settingValueText adds, and the section and key names must
// match the ones the file is read by.
std::vector<SettingLine> settingLines(const Settings& s, SettingId id) {
  switch (id) {
    case SettingId::Sensitivity: return {{"mouse", "sensitivity", numberText(s.mouseSensitivity)}};
    case SettingId::InvertY: return {{"mouse", "invert_y", trueFalse(s.invertLook)}};
    case SettingId::FieldOfView: return {{"view", "field_of_view", numberText(s.fieldOfView)}};
    case SettingId::Volume: return {{"audio", "volume", numberText(s.volume)}};
    case SettingId::ShowFps: return {{"view", "show_fps", trueFalse(s.showFrameRate)}};
    case SettingId::Particles: return {{"view", "particles", trueFalse(s.showParticles)}};
    case SettingId::Fullscreen: return {{"window", "fullscreen", trueFalse(s.fullscreen)}};
    // Both lines come back together, so that one call of writeSettingLines saves width and height
    // in the same write.
    case SettingId::WindowSize:
      return {{"window", "width", std::to_string(s.windowWidth)},
              {"window", "height", std::to_string(s.windowHeight)}};
    case SettingId::Ghost: return {{"ghost", "show", trueFalse(s.showGhost)}};
    case SettingId::Palette: return {{"view", "palette", paletteName(s.palette)}};
    case SettingId::TextSize: return {{"view", "text_size", std::to_string(s.textSize)}};
    case SettingId::Count: break;
  }
  return {};
}

// A 0 is an empty slot and is passed over, so an action with no keys gives an empty value.
SettingLine keyLine(const KeyBindings& keys, KeyAction action) {
  std::string names;
  for (int k : keys.keys(action))
    if (k != 0) names += std::string(names.empty() ? "" : ", ") + keyNameOf(k);
  return {"keys", actionName(action), names};
}

bool stepSetting(Settings& s, SettingId id, int direction) {
  // A direction of 0 counts as a step up.
  const int d = direction < 0 ? -1 : 1;
  switch (id) {
    case SettingId::Sensitivity:
      return nextOf(kSensitivities, s.mouseSensitivity, d);
    case SettingId::FieldOfView: {
      // Rounds to a multiple of 5 before clamping: 45 goes up to 50. At 120 the sum 125 is clamped
      // back to 120, which equals the old value and so reports the end of the range.
      float next = std::clamp(std::round((s.fieldOfView + 5.0f * d) / 5.0f) * 5.0f,
                              Settings::kMinFieldOfView, Settings::kMaxFieldOfView);
      if (next == s.fieldOfView) return false;
      s.fieldOfView = next;
      return true;
    }
    case SettingId::Volume: {
      // Counts in whole tenths, so repeated steps do not gather float error: 0.8 becomes 8 + 1 =
      // 9, then 0.9.
      float next = std::clamp(std::round(s.volume * 10.0f + static_cast<float>(d)) / 10.0f, 0.0f, 1.0f);
      if (next == s.volume) return false;
      s.volume = next;
      return true;
    }
    case SettingId::TextSize: {
      int next = std::clamp((s.textSize + 25 * d) / 25 * 25, Settings::kMinTextSize, Settings::kMaxTextSize);
      // The division above cuts downwards, which suits a step up (110 gives 135 / 25 * 25 = 125)
      // but skips a step on the way down: 130 would give 100. A size between steps goes to the
      // multiple just below instead, here 125.
      if (d < 0 && s.textSize % 25 != 0) next = std::max(Settings::kMinTextSize, s.textSize / 25 * 25);
      if (next == s.textSize) return false;
      s.textSize = next;
      return true;
    }
    case SettingId::WindowSize: {
      const std::vector<WindowSize>& sizes = offeredWindowSizes();
      // Sizes are compared by area, so a window of any shape has neighbours on the list: 1000 x
      // 700 (700000) goes up to 1024 x 768 and down to 800 x 600. When areas are equal the width
      // decides, so 640 x 750 still steps up to 800 x 600.
      const int64_t now = int64_t{s.windowWidth} * s.windowHeight;
      if (d > 0) {
        for (const WindowSize& w : sizes)
          if (int64_t{w.width} * w.height > now ||
              (int64_t{w.width} * w.height == now && w.width > s.windowWidth)) {
            s.windowWidth = w.width, s.windowHeight = w.height;
            return true;
          }
      } else {
        for (size_t i = sizes.size(); i-- > 0;)
          if (int64_t{sizes[i].width} * sizes[i].height < now ||
              (int64_t{sizes[i].width} * sizes[i].height == now && sizes[i].width < s.windowWidth)) {
            s.windowWidth = sizes[i].width, s.windowHeight = sizes[i].height;
            return true;
          }
      }
      return false;
    }
    // The two-valued settings turn over whichever way the step goes, and so never report an end.
    case SettingId::InvertY: s.invertLook = !s.invertLook; return true;
    case SettingId::ShowFps: s.showFrameRate = !s.showFrameRate; return true;
    case SettingId::Particles: s.showParticles = !s.showParticles; return true;
    case SettingId::Fullscreen: s.fullscreen = !s.fullscreen; return true;
    case SettingId::Ghost: s.showGhost = !s.showGhost; return true;
    case SettingId::Palette:
      s.palette = s.palette == Palette::Standard ? Palette::ColourBlindSafe : Palette::Standard;
      return true;
    case SettingId::Count: break;
  }
  return false;
}

std::string writeSettingLines(const std::string& path, const std::vector<SettingLine>& lines) {
  if (path.empty())
    return "there is no settings file to keep it in (neither XDG_CONFIG_HOME nor HOME names an "
           "absolute folder)";
  std::string bytes;
  FileOpenError open;
  std::FILE* file = openRegularFile(path.c_str(), "rb", &open);
  // Only a missing file may be started from nothing. Going on after another failure would replace
  // settings that exist but could not be read.
  if (file == nullptr && open.kind != FileOpenError::Kind::Missing)
    return printablePath(path) + ": " + open.describe() + ", so it is left as it is";
  if (file != nullptr) {
    char buffer[4096];
    size_t n = 0;
    // Reading stops soon after the limit is passed, so a huge file is never held whole; exactly 64
    // KiB is still accepted.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() <= 64 * 1024)
      bytes.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return printablePath(path) + " could not be read, so it is left as it is";
    if (bytes.size() > 64 * 1024) return printablePath(path) + " is too large for settings, so it is left as it is";
  } else {
    // A bare file name, or one directly under the root, has no folder to make.
    size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash)))
      return "the folder of " + printablePath(path) + " could not be made";
  }
  SettingsText text(bytes);
  // Each set works on the text the one before left: in an empty file, width adds the [window]
  // section and height then joins it.
  for (const SettingLine& l : lines) text.set(l.section, l.key, l.value);
  if (text.bytes() == bytes && file != nullptr) return "";
  std::string failure = writeFileAtomically(path, text.bytes());
  return failure.empty() ? "" : printablePath(path) + ": " + failure;
}

std::string rebindKey(KeyBindings& keys, KeyAction action, int keycode) {
  // Taken before anything changes, since each refusal names the keys the action still has.
  const std::string keeping = "; keeping " + keys.keysText(action) + ".";
  const std::string name = keyNameOf(keycode);
  if (name.empty()) return std::string(actionName(action)) + " cannot take that key: it has no name" + keeping;
  if (keyIsReserved(keycode))
    return std::string(actionName(action)) + " cannot take " + name + ", which keeps its own meaning" + keeping;
  // Count means no action holds the key. A key this action holds itself is let through, to be
  // moved to the front.
  const KeyAction holder = keys.actionOf(keycode);
  if (holder != KeyAction::Count && holder != action)
    return std::string(actionName(action)) + " cannot take " + name + ", which " + actionName(holder) +
           " has already" + keeping;
  // The new key takes the first key's place; the others stay behind it (a
  // key the action had already among them moves to the front).
  std::array<int, kKeysPerAction> now = keys.keys(action), next{};
  next[0] = keycode;
  size_t n = 1;
  for (size_t i = 1; i < now.size(); ++i)
    if (now[i] != 0 && now[i] != keycode) next[n++] = now[i];
  keys.bind(action, next);
  return "";
}
