// The title screen's main page, the campaign's list of mazes, the recent
// mazes and the controls (app/MenuPages.h).
#include <allegro5/allegro.h>

#include <filesystem>

#include "app/BestTimes.h"
#include "app/Game.h"
#include "app/MazeSurvey.h"
#include "app/MenuPages.h"
#include "app/MenuPlay.h"
#include "app/RecordFiles.h"
#include "world/MazeRun.h"

// Builds the title screen's pages, each as a list of items rebuilt from the game's menu state, and
// the lookups they share. For a pack, the image paths go to a MazeSurvey, the hashes it reads are
// looked up in the player's progress, and packStates turns the finishing ticks into locked, open
// or finished. Entering a page fills its list, tick rebuilds it when the survey has news, and
// choose turns the chosen item's id back into a maze or a further page. Ids are mostly indexes
// into the list the page was built from, so the building and the choosing must number alike.
std::vector<std::pair<uint64_t, uint32_t>> quietBestTimes() {
  std::vector<std::pair<uint64_t, uint32_t>> times;
  RecordBytes bytes = readRecordBytes(bestTimesPath(), kMaxBestTimesBytes);
  int bad = 0;
  // Times are a nicety on these pages, so a file that cannot be read or parsed gives an empty list
  // and no message. The clear also drops what parse may have filled in before it failed.
  if (bytes.state != RecordBytes::State::Read || !BestTimes::parse(bytes.text, times, bad)) times.clear();
  return times;
}

// Walks the list and takes the first entry with this hash. No entry gives nullopt, which keeps "no
// time" apart from a time of 0 ticks.
std::optional<uint32_t> bestOf(const std::vector<std::pair<uint64_t, uint32_t>>& times, uint64_t hash) {
  for (const auto& [h, t] : times)
    if (h == hash) return t;
  return std::nullopt;
}

std::string runTimeText(uint32_t ticks) {
  char text[24];
  formatRunTime(ticks, text, sizeof text);
  return text;
}

// Walks the mazes in pack order, carrying only whether the one before was finished. With finished
// = {500, none, none} the second maze is Open and the third Locked; with {none, 500, none} the
// first and third are both Open. states and best get one entry per maze, so a maze's index fits
// both.
PackStates packStates(const std::vector<std::optional<uint32_t>>& finished,
                      const std::vector<double>& par) {
  PackStates s;
  bool previousDone = true;  // the first maze is always open
  for (size_t i = 0; i < finished.size(); ++i) {
    PackMazeState state = PackMazeState::Locked;
    if (finished[i]) {
      // par may be shorter than finished; a maze without one is judged against 0.
      const double p = i < par.size() ? par[i] : 0.0;
      state = medalFor(*finished[i], p) == Medal::Gold ? PackMazeState::UnderPar : PackMazeState::Finished;
      ++s.finished;
      if (state == PackMazeState::UnderPar) ++s.underPar;
    } else if (previousDone) {
      state = PackMazeState::Open;
    }
    s.states.push_back(state);
    s.best.push_back(finished[i]);
    // Only the maze directly before counts, not the whole row up to here.
    previousDone = finished[i].has_value();
  }
  return s;
}

// The return after the switch is reached only by a value outside the four named ones.
const char* packMazeStateName(PackMazeState state) {
  switch (state) {
    case PackMazeState::Locked: return "locked";
    case PackMazeState::Open: return "open";
    case PackMazeState::Finished: return "finished";
    case PackMazeState::UnderPar: return "under par";
  }
  return "";
}

namespace {

// The mazes of a pack that the progress says are finished, from their
// hashes (found by a survey; none yet: not finished).
std::vector<std::optional<uint32_t>> finishedTicks(const Game& game, const MazePack& pack,
                                                   const std::vector<MazeFacts>& facts) {
  std::vector<std::optional<uint32_t>> ticks;
  for (size_t i = 0; i < pack.mazes.size(); ++i) {
    std::optional<uint32_t> t;
    // The survey's results may be shorter than the pack or still pending, and a hash is used only
    // once its image has been read.
    if (i < facts.size() && facts[i].state == MazeFacts::State::Read)
      t = game.menu.progress.finished(pack.key, facts[i].hash);
    // An unfinished maze is pushed too, as an empty entry, so that index i stays the pack's maze
    // i.
    ticks.push_back(t);
  }
  return ticks;
}

// Keeps the pack's order, since packStates pairs par[i] with finished[i].
std::vector<double> parsOf(const MazePack& pack) {
  std::vector<double> pars;
  for (const PackMaze& m : pack.mazes) pars.push_back(m.parSeconds);
  return pars;
}

// ---------------------------------------------------------------- campaign

class CampaignPage : public MenuPage {
 public:
  // The pack is held as an index into game.menu.packs, not as a reference, and enter and choose
  // check it against the list before use.
  explicit CampaignPage(size_t pack) : pack(pack) {}

  void enter(Game& game, MenuScreen&) override {
    // This check must come before refresh, which indexes the packs without one.
    if (pack >= game.menu.packs.size()) return;
    std::vector<std::string> paths;
    uintmax_t bytes = 0;
    for (const PackMaze& m : game.menu.packs[pack].mazes) {
      paths.push_back(m.path);
      std::error_code ignored;
      const uintmax_t size = std::filesystem::file_size(m.path, ignored);
      // On an error file_size returns the largest uintmax_t, which would wrap the sum, so such a
      // file counts as 0 bytes and its failure is left for the survey to find.
      bytes += ignored ? 0 : size;
    }
    // The images are surveyed once in the page's life. Entering again only rebuilds the list from
    // the results held, with the progress and best times as they are by then.
    if (!surveyed) {
      // A pack of small images (the shipped one) is read at once, so its
      // list is right from its first frame; a larger one on a thread.
      if (bytes <= kReadAtOnceBytes)
        survey.startNow(std::move(paths));
      else
        survey.start(std::move(paths));
      surveyed = true;
    }
    refresh(game, true);
  }

  // refresh gets true only while the selected row is still the one the page chose itself; after
  // the player has moved, the list is renewed without a choice of its own.
  void tick(Game& game, MenuScreen&) override {
    // Until the player moves, the choice follows the first open maze as
    // the survey finds which are finished.
    if (survey.poll()) refresh(game, menu.selected == autoChosen);
  }

  // The id is the maze's index in the pack, checked again here before it is used. An unreadable
  // image is reported before a lock is, so the player hears the reason that finishing other mazes
  // would not remove.
  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kBack) return screen.pop(game);
    if (pack >= game.menu.packs.size() || item.id < 0) return;
    const MazePack& p = game.menu.packs[pack];
    const size_t i = static_cast<size_t>(item.id);
    if (i >= p.mazes.size()) return;
    const std::vector<MazeFacts>& facts = survey.results();
    if (i < facts.size() && facts[i].state == MazeFacts::State::Unreadable) {
      said = p.mazes[i].name + " cannot be played: " + facts[i].why + ".";
      return;
    }
    if (states.states[i] == PackMazeState::Locked) {
      // i counts from 0, so it is also the shown number of the maze before: for the fourth maze, i
      // = 3 and the text names "3." with mazes[2]. The index i - 1 cannot fall below 0, because
      // packStates never locks the first maze.
      said = "Locked: finish " + std::to_string(i) + ". " + p.mazes[i - 1].name + " first.";
      return;
    }
    PlayedMaze maze;
    maze.kind = PlayedMaze::Kind::Campaign;
    maze.path = p.mazes[i].path;
    // The pack and the index go along with the path, so the run carries its place in the campaign
    // as well as its image.
    maze.pack = pack;
    maze.maze = i;
    chooseMaze(game, maze);
  }

 private:
  // Far above the maze indexes that the other rows use as ids.
  static constexpr int kBack = 100000;
  static constexpr uintmax_t kReadAtOnceBytes = 512 * 1024;
  size_t pack;
  // The row selected when refresh last chose one, or -1 before that; tick compares it with the
  // present row to tell whether the player has moved.
  int autoChosen = -1;
  MazeSurvey survey;
  bool surveyed = false;
  // Filled by refresh and read by choose, so the lock that choose enforces is the one the list was
  // built with.
  PackStates states;

  // Rebuilds the whole list: the states from the survey and the progress, then a row for each
  // maze, then Back. The best times are read from their file again each time. first says whether
  // to select the first open maze as well.
  void refresh(Game& game, bool first) {
    const MazePack& p = game.menu.packs[pack];
    const std::vector<MazeFacts>& facts = survey.results();
    states = packStates(finishedTicks(game, p, facts), parsOf(p));
    const std::vector<std::pair<uint64_t, uint32_t>> best = quietBestTimes();
    std::vector<MenuItem> items;
    int firstOpen = -1;
    for (size_t i = 0; i < p.mazes.size(); ++i) {
      const PackMaze& m = p.mazes[i];
      std::string value;
      if (i < facts.size() && facts[i].state == MazeFacts::State::Unreadable) {
        // The state is still worked out for an unreadable or pending maze, but its row shows this
        // text in place of the state's name.
        value = "cannot be read";
      } else if (i < facts.size() && facts[i].state == MazeFacts::State::Pending && i > 0) {
        value = "...";
      } else {
        value = packMazeStateName(states.states[i]);
        // The best time: the campaign's, or the maze's own best if better.
        std::optional<uint32_t> t = states.best[i];
        if (i < facts.size() && facts[i].state == MazeFacts::State::Read) {
          std::optional<uint32_t> own = bestOf(best, facts[i].hash);
          if (own && (!t || *own < *t) && t) t = own;
        }
        if (t) value += "  " + runTimeText(*t);
      }
      // Seconds become ticks at 60 to the second, and adding 0.5 before the cast rounds to the
      // nearest: 10.01 seconds is 600.6 ticks, 601.1 with the half, so 601.
      value += "   par " + runTimeText(static_cast<uint32_t>(m.parSeconds * 60.0 + 0.5));
      // Keeps the first open maze only, since several can be open when a later one was finished
      // before an earlier one.
      if (firstOpen < 0 && states.states[i] == PackMazeState::Open) firstOpen = static_cast<int>(i);
      // The label counts from 1, the id from 0.
      items.push_back({std::to_string(i + 1) + ". " + m.name, value, static_cast<int>(i)});
    }
    items.push_back({"Back", "", kBack});
    heading = {p.title, std::to_string(states.finished) + " of " + std::to_string(p.mazes.size()) +
                            " finished, " + std::to_string(states.underPar) + " under par"};
    foot = {"Enter plays a maze; finishing one opens the next. Escape: back"};
    if (first) {
      // With no open maze, as when all are finished, the choice is the top row.
      menu.setItems(std::move(items), firstOpen < 0 ? 0 : firstOpen);
      // Taken back from the menu rather than from firstOpen, so tick compares with the row the
      // menu really settled on.
      autoChosen = menu.selected;
    } else {
      menu.setItems(std::move(items));
    }
  }
};

// ---------------------------------------------------------------- recent

class RecentPage : public MenuPage {
 public:
  // Rows are numbered by their place in game.menu.state.recent, which choose reads again by that
  // number. Each one's best time is found by the hash kept with the entry, so no image is opened
  // here.
  void enter(Game& game, MenuScreen&) override {
    heading = {"Recent mazes"};
    foot = {"Enter plays it again. Escape: back"};
    const std::vector<std::pair<uint64_t, uint32_t>> best = quietBestTimes();
    std::vector<MenuItem> items;
    const std::vector<RecentMaze>& recent = game.menu.state.recent;
    for (size_t i = 0; i < recent.size(); ++i) {
      const RecentMaze& r = recent[i];
      std::string label;
      if (r.kind == RecentMaze::Kind::Random) {
        label = "Random " + std::to_string(r.size) + " x " + std::to_string(r.size) + ", seed " +
                std::to_string(r.seed);
      } else {
        size_t slash = r.path.rfind('/');
        // Only the file name is shown: "a/b/x.png" becomes "x.png", and a path without a slash
        // stays whole.
        label = slash == std::string::npos ? r.path : r.path.substr(slash + 1);
      }
      std::optional<uint32_t> t = bestOf(best, r.hash);
      items.push_back({label, t ? "best " + runTimeText(*t) : "no best yet", static_cast<int>(i)});
    }
    // The id -2 is neither Back nor an index, so choose ignores this row even if it is handed
    // over.
    if (items.empty()) items.push_back({"No maze played yet", "", -2, false});
    items.push_back({"Back", "", kBack});
    menu.setItems(std::move(items), 0);
  }

  // A random maze is played again from its size and seed, which are enough to make it; any other
  // entry is opened from its path.
  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kBack) return screen.pop(game);
    const std::vector<RecentMaze>& recent = game.menu.state.recent;
    if (item.id < 0 || static_cast<size_t>(item.id) >= recent.size()) return;
    const RecentMaze& r = recent[static_cast<size_t>(item.id)];
    PlayedMaze maze;
    if (r.kind == RecentMaze::Kind::Random) {
      maze.kind = PlayedMaze::Kind::Random;
      maze.size = r.size;
      maze.seed = r.seed;
    } else {
      maze.kind = PlayedMaze::Kind::Image;
      maze.path = r.path;
    }
    chooseMaze(game, maze);
  }

 private:
  static constexpr int kBack = 100000;
};

// ---------------------------------------------------------------- controls

class ControlsPage : public MenuPage {
 public:
  void enter(Game& game, MenuScreen&) override {
    heading = {"Controls"};
    foot = {"Settings > Keys binds them. Escape: back"};
    std::vector<MenuItem> items;
    // The numbers only tell the rows apart; choose acts on Back alone.
    int n = 0;
    // Every line can be chosen, so the arrows scroll through them.
    for (const std::string& line : controlsLines(game)) items.push_back({line, "", n++});
    items.push_back({"Back", "", kBack});
    menu.setItems(std::move(items), 0);  // the list from its top
  }
  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (item.id == kBack) screen.pop(game);
  }

 private:
  static constexpr int kBack = 100000;
};

// ---------------------------------------------------------------- main

enum MainLine {
  // These ids run from 1 to 9, well below kPackBase, so choose can tell a fixed line from a pack
  // by the number alone.
  kContinue = 1, kCampaign, kRandom, kBrowse, kRecent, kEdit, kSettings, kControls, kQuit,
  kPackBase = 1000,  // kPackBase + i: the pack i (the player's own)
};

// The campaign lines depend on which mazes are finished, so build runs on entering and again
// whenever the survey has news. It leaves in next the maze that the "Go on" line will start.
class MainPage : public MenuPage {
 public:
  // Unlike the campaign's page, this one surveys the shipped pack each time it is entered. Without
  // a shipped pack in first place there is nothing to survey and the list is built at once.
  void enter(Game& game, MenuScreen&) override {
    foot = {"Arrows and Enter choose, the mouse too; Escape quits"};
    MenuPlay& m = game.menu;
    if (!m.packs.empty() && m.packs[0].shipped) {
      // Where the campaign stands is what its list shows: which of its
      // mazes the progress holds by their hashes, so a progress written
      // for other mazes (a pack changed since) opens nothing ahead. The
      // shipped pack's images are small and read at once; a larger one
      // on a thread, the line following as they are read.
      std::vector<std::string> paths;
      uintmax_t bytes = 0;
      for (const PackMaze& maze : m.packs[0].mazes) {
        paths.push_back(maze.path);
        std::error_code ignored;
        const uintmax_t size = std::filesystem::file_size(maze.path, ignored);
        // A file whose size cannot be had counts as 0, because the error value is the largest
        // uintmax_t and would wrap the sum.
        bytes += ignored ? 0 : size;
      }
      if (bytes <= kReadAtOnceBytes)
        survey.startNow(std::move(paths));
      else
        survey.start(std::move(paths));
    }
    build(game);
  }

  void tick(Game& game, MenuScreen&) override {
    if (survey.poll()) build(game);
  }

  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    MenuPlay& m = game.menu;
    switch (item.id) {
      case kContinue: {
        // The maze after the last finished one, when its list agrees it is
        // open; else the list, to choose.
        if (m.packs.empty() || next >= m.packs[0].mazes.size()) return screen.push(game, makeCampaignPage(0));
        PlayedMaze maze;
        maze.kind = PlayedMaze::Kind::Campaign;
        maze.pack = 0;
        maze.maze = next;
        maze.path = m.packs[0].mazes[next].path;
        chooseMaze(game, maze);
        return;
      }
      case kCampaign: return screen.push(game, makeCampaignPage(0));
      case kRandom: return screen.push(game, makeRandomPage());
      case kBrowse: return screen.push(game, makeBrowserPage(BrowseFor::Play));
      case kRecent: return screen.push(game, makeRecentPage());
      case kEdit: return screen.push(game, makeBrowserPage(BrowseFor::Edit));
      case kSettings: return screen.push(game, makeSettingsPage());
      case kControls: return screen.push(game, makeControlsPage());
      case kQuit: game.quit = true; return;
      default:
        // Undoes the numbering of build: the id 1002 opens packs[2]. The campaign's page serves
        // the player's own packs as well.
        if (item.id >= kPackBase) screen.push(game, makeCampaignPage(static_cast<size_t>(item.id - kPackBase)));
        return;
    }
  }

  // Escape on the main page ends the game, as Escape always has.
  bool back(Game& game, MenuScreen&) override {
    game.quit = true;
    return true;
  }

 private:
  static constexpr uintmax_t kReadAtOnceBytes = 512 * 1024;
  // Index of the maze that kContinue starts, or the pack's number of mazes when none is open.
  size_t next = 0;
  MazeSurvey survey;

  // Works out next before the rows, since the first row and its label depend on it. Rows that
  // would lead nowhere, such as the campaign without a shipped pack, are left out rather than
  // shown.
  void build(Game& game) {
    MenuPlay& m = game.menu;
    std::vector<MenuItem> items;
    const bool campaign = !m.packs.empty() && m.packs[0].shipped;
    next = 0;
    if (campaign) {
      const MazePack& p = m.packs[0];
      const PackStates states = packStates(finishedTicks(game, p, survey.results()), parsOf(p));
      // One past the last index stands for "no open maze". If the loop finds none, the "Go on"
      // line is left out and choose falls back to the list.
      next = p.mazes.size();
      for (size_t i = 0; i < states.states.size(); ++i)
        if (states.states[i] == PackMazeState::Open) {
          next = i;
          break;
        }
      const size_t done = static_cast<size_t>(states.finished);
      // "Start" needs both nothing finished and the first maze as the next one. With the first
      // three finished, next is 3 and the line reads "Go on with the campaign: 4." and the name.
      if (next < p.mazes.size())
        items.push_back({(done == 0 && next == 0 ? "Start the campaign: 1. "
                                                 : "Go on with the campaign: " + std::to_string(next + 1) + ". ") +
                             p.mazes[next].name, "", kContinue});
      items.push_back({"Campaign", std::to_string(done) + " of " + std::to_string(p.mazes.size()) +
                                       " finished", kCampaign});
    }
    // The shipped pack already has its own line above, so the others start at 1. Without one, pack
    // 0 is the player's and is listed here. The id keeps the index in packs either way.
    for (size_t i = campaign ? 1 : 0; i < m.packs.size(); ++i)
      items.push_back({"Pack: " + m.packs[i].title, std::to_string(m.packs[i].mazes.size()) + " mazes",
                       kPackBase + static_cast<int>(i)});
    items.push_back({"Random maze", "", kRandom});
    items.push_back({"Open a maze image", "", kBrowse});
    items.push_back({"Recent mazes", "", kRecent});
    // The line appears only when an editor screen has been registered.
    if (editorScreenMaker() != nullptr) items.push_back({"Edit a maze", "", kEdit});
    items.push_back({"Settings", "", kSettings});
    items.push_back({"Controls", "", kControls});
    items.push_back({"Quit", "", kQuit});
    menu.setItems(std::move(items));
  }
};

}  // namespace

// The Game is not needed yet: the page reads it when entered.
std::unique_ptr<MenuPage> makeMainPage(Game&) { return std::make_unique<MainPage>(); }
std::unique_ptr<MenuPage> makeCampaignPage(size_t pack) { return std::make_unique<CampaignPage>(pack); }
std::unique_ptr<MenuPage> makeRecentPage() { return std::make_unique<RecentPage>(); }
std::unique_ptr<MenuPage> makeControlsPage() { return std::make_unique<ControlsPage>(); }
