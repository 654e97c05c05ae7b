#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/TitleScreen.h"

// The pages of the menus (app/TitleScreen.h), each made here and kept in
// a file of its own: the title screen's main page, the campaign's list and
// the recent mazes and the controls (MenuPagesMain.cpp), the random maze
// (MenuPagesRandom.cpp), the maze browser (MenuPagesBrowser.cpp), the
// settings and the keys (MenuPagesSettings.cpp).
std::unique_ptr<MenuPage> makeMainPage(Game& game);
std::unique_ptr<MenuPage> makeCampaignPage(size_t pack);
std::unique_ptr<MenuPage> makeRandomPage();
enum class BrowseFor { Play, Edit };
std::unique_ptr<MenuPage> makeBrowserPage(BrowseFor what);
std::unique_ptr<MenuPage> makeRecentPage();
std::unique_ptr<MenuPage> makeSettingsPage();
std::unique_ptr<MenuPage> makeKeysPage();
std::unique_ptr<MenuPage> makeControlsPage();

// The best times file read without a word (the menus only show them):
// every maze's best, empty when the file is missing or damaged.
std::vector<std::pair<uint64_t, uint32_t>> quietBestTimes();
std::optional<uint32_t> bestOf(const std::vector<std::pair<uint64_t, uint32_t>>& times, uint64_t hash);
// "M:SS.t".
std::string runTimeText(uint32_t ticks);

// A campaign maze's state in the list: locked (the one before is not
// finished), open, finished, or finished under par; a maze that is not yet
// surveyed (its hash unknown) counts as not finished.
enum class PackMazeState : uint8_t { Locked, Open, Finished, UnderPar };
struct PackStates {
  std::vector<PackMazeState> states;
  std::vector<std::optional<uint32_t>> best;  // the best time of each, when finished
  int finished = 0, underPar = 0;
};
// From the mazes' best times in the pack (empty: not finished), their pars.
PackStates packStates(const std::vector<std::optional<uint32_t>>& finishedTicks,
                      const std::vector<double>& parSeconds);
const char* packMazeStateName(PackMazeState state);
