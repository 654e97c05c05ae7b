/*
 * Turns a folder's pack.ini into a playable list of mazes with par times, finds the packs there
 * are, and rates a run against a par. findMazePacks reads the shipped folder and then the player's
 * through readMazePack, which loads the text and passes it to parseMazePack. Parsing is lenient: a
 * bad line adds a message with its line number to the pack's problems and the rest is still read.
 * Only an unreadable file makes readMazePack fail, so callers must check for a pack without mazes
 * themselves.
 */
#include "app/MazePack.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/RecordFiles.h"
#include "app/SettingsText.h"
#include "base/AssetPaths.h"
#include "base/Hash.h"
#include "base/PrintablePath.h"
#include "base/SafeFile.h"

namespace {

// Strips spaces and tabs at both ends; a text of nothing else becomes empty.
std::string trimmed(const std::string& text) {
  size_t a = text.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = text.find_last_not_of(" \t");
  return text.substr(a, b - a + 1);
}

std::string lower(std::string text) {
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 127 can be in a plain char.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool endsWith(const std::string& text, const char* end) {
  size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// A plain, printable text of at most `most` bytes.
bool printable(const std::string& text, size_t most) {
  // Bytes from 128 up pass, so UTF-8 names are accepted, and the limit counts bytes, not letters.
  if (text.empty() || text.size() > most) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return false;
  return true;
}

// "01-first-steps.png" -> "first steps": the name a maze has when pack.ini gives none.
std::string nameFromFile(const std::string& file) {
  std::string base = file.substr(0, file.rfind('.'));
  size_t i = 0;
  while (i < base.size() && (std::isdigit(static_cast<unsigned char>(base[i])) || base[i] == '-' ||
                             base[i] == '_' || base[i] == ' '))
    ++i;
  // A base name of digits and separators alone, such as "007", is kept whole rather than stripped
  // to nothing.
  std::string name = i < base.size() ? base.substr(i) : base;
  for (char& c : name)
    if (c == '-' || c == '_') c = ' ';
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// A par time: plain decimal seconds, more than 0 and at most an hour.
bool parsePar(const std::string& text, double& out) {
  // Letting through digits and dots alone keeps out signs, exponents, hex and "inf", which strtod
  // would otherwise take. "45", "7.5" and ".5" pass; "0" fails the range check below.
  if (text.empty() || text.size() > 12) return false;
  int dots = 0;
  for (char c : text) {
    if (c == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  if (dots > 1 || text == ".") return false;
  out = std::strtod(text.c_str(), nullptr);
  return std::isfinite(out) && out > 0.0 && out <= kMaxParSeconds;
}

// Trailing slashes go first, so "packs/first/" gives "first" and not an empty name.
std::string folderNameOf(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  size_t slash = folder.rfind('/');
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

}  // namespace

MazePack parseMazePack(const std::string& folder, const std::string& text) {
  MazePack pack;
  pack.folder = folder;
  pack.folderName = folderNameOf(folder);
  const SettingsText ini(text);
  auto problem = [&](int line, const std::string& what) {
    pack.problems.push_back("line " + std::to_string(line) + ": " + what);
  };
  std::vector<std::string> seen;
  for (const SettingsText::Entry& e : ini.entries()) {
    if (e.section == "pack") {
      if (e.key != "title") {
        problem(e.line, "[pack] " + printablePath(e.key) + " is not a setting of a pack");
      } else if (!printable(e.value, 60)) {
        problem(e.line, "the title is empty, too long (over 60 bytes) or not plain text");
      } else {
        pack.title = e.value;
      }
      continue;
    }
    if (e.section != "mazes") {
      // Built by appending: GCC 12 at -O2 warns (falsely) inside
      // "[" + std::string, which the Release build takes as an error.
      std::string why = "[";
      why += printablePath(e.section);
      why += "] is not a section of a pack";
      problem(e.line, why);
      continue;
    }
    const std::string file = e.key;
    // The order matters: printable refuses an empty name before file[0] is looked at. Refusing
    // slashes keeps the maze's path directly inside the pack's folder.
    if (!printable(file, 200) || file.find('/') != std::string::npos || file[0] == '.') {
      std::string why = "\"";
      why += printablePath(file);
      why += "\" is not a maze image's name in the pack's folder (no slashes, no leading dot)";
      problem(e.line, why);
      continue;
    }
    // Lowercased for the extension test only, so "MAZE.PNG" is accepted and keeps its own spelling
    // in the path.
    const std::string ext = lower(file);
    if (!endsWith(ext, ".png") && !endsWith(ext, ".jpg") && !endsWith(ext, ".jpeg")) {
      problem(e.line, printablePath(file) + " is not a PNG or JPEG image's name");
      continue;
    }
    if (std::find(seen.begin(), seen.end(), file) != seen.end()) {
      problem(e.line, printablePath(file) + " is listed twice");
      continue;
    }
    // The first comma alone splits the value: "45, Left, then right" has par 45 and the name
    // "Left, then right". Without a comma the whole value is the par.
    size_t comma = e.value.find(',');
    std::string par = trimmed(e.value.substr(0, comma));
    std::string name = comma == std::string::npos ? "" : trimmed(e.value.substr(comma + 1));
    PackMaze maze;
    if (!parsePar(par, maze.parSeconds)) {
      problem(e.line, printablePath(file) + ": the par time \"" + printablePath(par) +
                          "\" is not a number of seconds from 0 to 3600");
      continue;
    }
    // A bad name costs only the name: the maze stays in the pack and is named from its file.
    if (!name.empty() && !printable(name, 60)) {
      problem(e.line, printablePath(file) + ": the name is too long (over 60 bytes) or not plain text");
      name.clear();
    }
    if (pack.mazes.size() >= kMaxPackMazes) {
      problem(e.line, "more than " + std::to_string(kMaxPackMazes) + " mazes; the rest are left out");
      break;
    }
    // Noted only once the line is accepted, so a line refused for its par does not make a later,
    // correct one a duplicate.
    seen.push_back(file);
    maze.file = file;
    maze.path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + file;
    maze.name = name.empty() ? nameFromFile(file) : name;
    maze.line = e.line;
    pack.mazes.push_back(std::move(maze));
  }
  // Must come before the key is made, since the key covers the title in use.
  if (pack.title.empty()) pack.title = pack.folderName;
  // The key depends on the folder's last name and the title, not on where the folder lies: moving
  // a pack keeps its key, renaming or retitling it changes the key.
  const std::string keyText = pack.folderName + "\n" + pack.title;
  pack.key = fnv1a(keyText.data(), keyText.size(), kFnvOffset);
  return pack;
}

bool readMazePack(const std::string& folder, MazePack& out, std::string& why) {
  const std::string ini = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + "pack.ini";
  RecordBytes bytes = readRecordBytes(ini, kMaxPackIniBytes);
  // On each failure `out` is left as it was and `why` holds the reason.
  switch (bytes.state) {
    case RecordBytes::State::Missing: why = printablePath(ini) + " is not there"; return false;
    case RecordBytes::State::Unreadable:
      why = printablePath(ini) + " could not be read (" + bytes.why + ")";
      return false;
    case RecordBytes::State::TooLarge: why = printablePath(ini) + " is over 64 KiB, too large for a pack"; return false;
    case RecordBytes::State::Read: break;
  }
  out = parseMazePack(folder, bytes.text);
  return true;
}

std::string shippedCampaignFolder() { return assetPath(asset::kCampaignFolder); }

void sayMissingCampaignFiles() {
  for (const char* file : asset::kCampaignFiles) {
    const std::string path = assetPath(file);
    // Goes on after a missing file, so one call names them all; nothing is printed when all are
    // there.
    if (!isRegularFile(path.c_str())) std::printf("%s : file not found.\n", printablePath(path).c_str());
  }
}

std::string playerPacksFolder() { return dataFilePath("packs"); }

std::vector<MazePack> findMazePacks() {
  std::vector<MazePack> packs;
  std::string why;
  MazePack shipped;
  if (readMazePack(shippedCampaignFolder(), shipped, why) && !shipped.mazes.empty()) {
    shipped.shipped = true;
    packs.push_back(std::move(shipped));
  }
  const std::string mine = playerPacksFolder();
  if (mine.empty()) return packs;
  std::vector<std::string> names;
  if (DIR* dir = opendir(mine.c_str())) {
    while (dirent* d = readdir(dir)) {
      std::string name = d->d_name;
      // The leading-dot test also drops "." and "..". The cap of 100 counts folders, whether or
      // not they turn out to hold a pack.
      if (name.empty() || name[0] == '.' || names.size() >= 100) continue;
      struct stat st {};
      // stat follows links, so a link to a folder counts as one.
      if (stat((mine + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting keeps the list the same from one call to the next.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    MazePack pack;
    // A folder whose pack cannot be read or has no accepted maze is passed over silently.
    if (readMazePack(mine + "/" + name, pack, why) && !pack.mazes.empty()) packs.push_back(std::move(pack));
  }
  return packs;
}

Medal medalFor(uint32_t ticks, double parSeconds) {
  // Written as a negated comparison so that a NaN par also gives no medal.
  if (!(parSeconds > 0.0) || ticks == 0) return Medal::None;
  const double seconds = ticks / 60.0;
  // The margin absorbs rounding and is far smaller than a tick. For a par of 20 seconds, 1200
  // ticks are gold, 1201 to 1800 silver, 1801 to 2400 bronze, and 2401 earn nothing.
  if (seconds <= parSeconds + 1e-9) return Medal::Gold;
  if (seconds <= parSeconds * 1.5) return Medal::Silver;
  if (seconds <= parSeconds * 2.0) return Medal::Bronze;
  return Medal::None;
}

// Gives an empty text, not null, when there is no medal.
const char* medalName(Medal medal) {
  switch (medal) {
    case Medal::Gold: return "gold";
    case Medal::Silver: return "silver";
    case Medal::Bronze: return "bronze";
    case Medal::None: break;
  }
  return "";
}
