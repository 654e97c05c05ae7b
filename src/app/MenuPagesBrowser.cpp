// The maze browser: the folders and the PNG and JPEG images of a folder,
// each image with the level checker's verdict beside it, found on a thread
// so the menu never freezes (app/MazeSurvey.h); it starts in the folder
// used last (app/MenuState.h).
#include <allegro5/allegro.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "app/Game.h"
#include "app/MazeSurvey.h"
#include "app/MenuPages.h"
#include "app/MenuPlay.h"
#include "base/PrintablePath.h"

namespace {

struct Entry {
  std::string name;
  bool folder = false;
};

// stat follows links, so a link to a folder counts as a folder; a path that cannot be looked up
// does not.
bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isMazeImageName(const std::string& name) {
  std::string lower;
  // The cast matters: tolower is undefined for the negative values that bytes beyond ASCII can
  // have as plain char.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto ends = [&](const char* e) {
    size_t n = std::strlen(e);
    // The name must be longer than the ending: "a.PNG" passes, a bare ".png" does not.
    return lower.size() > n && lower.compare(lower.size() - n, n, e) == 0;
  };
  return ends(".png") || ends(".jpg") || ends(".jpeg");
}

// The root already ends in its slash, so adding another would give "//name".
std::string joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// Expects an absolute path with no slash at its end: "/home/mazes" gives "/home", and "/home"
// gives "/", as does the root itself.
std::string parentOf(const std::string& folder) {
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

// The absolute path with links and ".." resolved, which parentOf() relies on since it only cuts
// text at the last slash. Given null, realpath allocates the result, so it is freed here; "" when
// the path cannot be resolved.
std::string realFolder(const std::string& path) {
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string r = real;
  std::free(real);
  return r;
}

// Where the browser opens: the folder used last, else the working
// directory, else the home folder, else the root.
std::string startingFolder(const Game& game) {
  const std::string& last = game.menu.state.folder;
  if (!last.empty() && isFolder(last)) return realFolder(last);
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) != nullptr) return cwd;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && isFolder(home)) return realFolder(home);
  return "/";
}

constexpr size_t kMostEntries = 2000;
// Ids of the fixed lines, negative because an id from 0 up is an index into `entries`. build()
// also uses -3 and -4, for lines that cannot be chosen.
constexpr int kUp = -1, kBack = -2, kNewMaze = -5;

class BrowserPage : public MenuPage {
 public:
  explicit BrowserPage(BrowseFor what) : what(what) {}

  void enter(Game& game, MenuScreen&) override {
    // Lists a folder only the first time; entering again keeps the folder, the list and the facts
    // already found.
    if (folder.empty()) open(game, startingFolder(game), "");
  }

  void tick(Game&, MenuScreen&) override {
    // Rebuilding keeps the player's choice: setItems() goes by id, and the ids are entry indexes,
    // which change only in open().
    if (survey.poll()) build();
  }

  bool key(Game& game, MenuScreen&, const ALLEGRO_EVENT& event) override {
    // Backspace: the folder above.
    if (event.type == ALLEGRO_EVENT_KEY_CHAR && event.keyboard.keycode == ALLEGRO_KEY_BACKSPACE) {
      // The name of the folder being left is passed on, so going up from "/home/mazes" lists
      // "/home" with "mazes" chosen. At the root the key is still taken, with nothing to do.
      if (folder != "/") open(game, parentOf(folder), folderName(folder));
      return true;
    }
    return false;
  }

  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kBack) return screen.pop(game);
    if (item.id == kUp) return open(game, parentOf(folder), folderName(folder));
    // The free name is looked up again instead of being taken from the line's label, as files may
    // have appeared since the list was built.
    if (item.id == kNewMaze) {
      // A new maze in this folder, under a name no file has yet.
      if (EditorScreenMaker maker = editorScreenMaker()) game.showScreen(maker(game, newMazePath()));
      return;
    }
    // The sign is tested before the cast, which would turn a negative id into a huge index.
    if (item.id < 0 || static_cast<size_t>(item.id) >= entries.size()) return;
    const Entry& e = entries[static_cast<size_t>(item.id)];
    const std::string path = joined(folder, e.name);
    if (e.folder) return open(game, path, "");
    const MazeFacts* facts = factsOf(static_cast<size_t>(item.id));
    // Only an image known to be unreadable is refused. One still being checked, or one with
    // problems, can be opened.
    if (facts != nullptr && facts->state == MazeFacts::State::Unreadable) {
      said = printablePath(e.name) + " cannot be played: " + facts->why + ".";
      return;
    }
    if (what == BrowseFor::Edit) {
      if (EditorScreenMaker maker = editorScreenMaker()) game.showScreen(maker(game, path));
      return;
    }
    PlayedMaze maze;
    maze.kind = PlayedMaze::Kind::Image;
    maze.path = path;
    chooseMaze(game, maze);
  }

 private:
  BrowseFor what;
  std::string folder;
  std::vector<Entry> entries;
  std::vector<size_t> imageIndex;  // entries' index -> the survey's, for images
  MazeSurvey survey;
  bool cut = false;  // more entries than are listed

  static std::string folderName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  // new_maze.png, else new_maze_2.png and on: the first name in this
  // folder that nothing has.
  std::string newMazePath() const {
    for (int n = 1; n < 1000; ++n) {
      const std::string name = n == 1 ? "new_maze.png" : "new_maze_" + std::to_string(n) + ".png";
      const std::string path = joined(folder, name);
      std::error_code ignored;
      // symlink_status does not follow links, so a link whose target is gone still counts as a
      // taken name.
      if (!std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) return path;
    }
    return joined(folder, "new_maze.png");
  }

  // Null for a folder. The pointer leads into the survey's own results, so it must not be kept
  // past the next open(), which starts a new survey.
  const MazeFacts* factsOf(size_t entry) const {
    if (entry >= imageIndex.size() || imageIndex[entry] == SIZE_MAX) return nullptr;
    const std::vector<MazeFacts>& f = survey.results();
    return imageIndex[entry] < f.size() ? &f[imageIndex[entry]] : nullptr;
  }

  // Lists `path`; one that cannot be read leaves the browser where it was,
  // with the reason. `select` names the entry to choose (the folder left).
  void open(Game& game, const std::string& path, const std::string& select) {
    // The folder is opened before the page's list is touched, so a failure leaves the old entries
    // and their survey as they were.
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr) {
      said = printablePath(path) + " cannot be opened: " + std::strerror(errno) + ".";
      if (folder.empty()) {  // not even the first: the root, which can be
        folder = "/";
        build();
      }
      return;
    }
    std::vector<Entry> found;
    cut = false;
    while (dirent* d = readdir(dir)) {
      std::string name = d->d_name;
      if (name.empty() || name[0] == '.') continue;  // hidden, and . and ..
      const std::string full = joined(path, name);
      Entry e;
      e.name = name;
      e.folder = isFolder(full);
      if (!e.folder && !isMazeImageName(name)) continue;
      // Hidden files and other kinds of file were passed over above, so they do not count towards
      // the limit.
      if (found.size() >= kMostEntries) {
        cut = true;
        break;
      }
      found.push_back(std::move(e));
    }
    closedir(dir);
    // Folders come first, then names in byte order, where "Z" sorts before "a". readdir itself
    // promises no order.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
      if (a.folder != b.folder) return a.folder;
      return a.name < b.name;
    });
    folder = path;
    entries = std::move(found);
    std::vector<std::string> images;
    // Only images are surveyed, so the two lists number differently: two folders followed by three
    // images give SIZE_MAX, SIZE_MAX, 0, 1, 2.
    imageIndex.assign(entries.size(), SIZE_MAX);
    for (size_t i = 0; i < entries.size(); ++i)
      if (!entries[i].folder) {
        imageIndex[i] = images.size();
        images.push_back(joined(folder, entries[i].name));
      }
    // Must come before build(), which reads the survey through factsOf(): start() resets every
    // result to Pending, so the new images show "checking..." and not facts of the old folder.
    survey.start(std::move(images));
    game.menu.state.folder = folder;
    saveMenuData(game);
    // Going up chooses the folder just left, or the line for the folder above when that name is
    // not listed, as with a hidden folder.
    int chosen = kUp;
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].folder && entries[i].name == select) chosen = static_cast<int>(i);
    if (select.empty()) {
      // The first image, else the first folder.
      chosen = entries.empty() ? kBack : 0;
      for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].folder) {
          chosen = static_cast<int>(i);
          break;
        }
    }
    // The lines must exist before selectId() can find the choice among them; it also scrolls the
    // choice into view.
    build();
    menu.selectId(chosen);
  }

  // Makes all the lines anew from `entries` and the facts so far; open() calls it for a new folder
  // and tick() whenever facts arrive.
  void build() {
    heading = {what == BrowseFor::Edit ? "Edit a maze image" : "Open a maze image", printablePath(folder)};
    foot = {"Enter opens; Backspace: the folder above; Escape: back"};
    std::vector<MenuItem> items;
    if (folder != "/") items.push_back({".. (the folder above)", "", kUp});
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (e.folder) {
        items.push_back({printablePath(e.name) + "/", "folder", static_cast<int>(i)});
        continue;
      }
      const MazeFacts* f = factsOf(i);
      std::string value = f != nullptr ? f->verdict() : "";
      // The size is known only once the image has been read, giving "41 x 41, playable"; otherwise
      // the verdict stands alone.
      if (f != nullptr && f->state == MazeFacts::State::Read)
        value = std::to_string(f->width) + " x " + std::to_string(f->height) + ", " + value;
      items.push_back({printablePath(e.name), value, static_cast<int>(i)});
    }
    if (entries.empty()) items.push_back({"No folders or PNG and JPEG images here", "", -3, false});
    if (cut) items.push_back({"(only the first " + std::to_string(kMostEntries) + " are listed)", "", -4, false});
    if (what == BrowseFor::Edit)
      items.push_back({"A new maze here: " + printablePath(folderName(newMazePath())), "41 x 41", kNewMaze});
    items.push_back({"Back", "", kBack});
    menu.setItems(std::move(items));
  }
};

}  // namespace

std::unique_ptr<MenuPage> makeBrowserPage(BrowseFor what) { return std::make_unique<BrowserPage>(what); }
