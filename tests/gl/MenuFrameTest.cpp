#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "AllocationCounter.h"
#include "GlTestMain.h"
#include "SteppedGame.h"
#include "TempFiles.h"
#include "app/MazeSurvey.h"
#include "app/MenuPlay.h"
#include "app/MenuView.h"
#include "app/TitleScreen.h"
#include "overlay/TextLayout.h"

namespace {

// A game of the title screen on a small random maze, the menus' files in
// the test's own folders.
struct MenuFrameTest : testing::Test {
  SteppedGame stepped;
  Game& game = stepped.game;
  void SetUp() override {
    setenv("XDG_STATE_HOME", (scratchDir() / "state").c_str(), 1);
    game.level.source.randomSize = 15;
    game.level.source.seed = 3;
    captureStdout([&] {
      game.loadScene();
      game.gui.init(game.guiProgram);
    });
  }
  void TearDown() override {
    game.showScreen(nullptr);
    game.carryOutScreenChange();
    game.menu.panel.release();
  }
  void stepAndDraw(int n) {
    for (int i = 0; i < n; ++i) {
      if (game.screens.up() != nullptr) {
        game.screens.up()->tick(game);
      } else {
        game.tick();
      }
      game.drawFrame();
    }
  }
};

}  // namespace

// The title screen's flight and its menu, the pause menu and the first
// minute's hint over play, and a notice: their ticks and frames allocate
// nothing once they are up, whatever they show.
TEST_F(MenuFrameTest, MenusTicksAndFramesAllocateNothing) {
  captureStdout([&] {
    game.showScreen(makeTitleScreen(game));
    game.carryOutScreenChange();
  });
  ASSERT_NE(game.screens.up(), nullptr);
  stepAndDraw(5);
  size_t before = allocationCount();
  stepAndDraw(30);
  EXPECT_EQ(allocationCount() - before, 0u) << "the title screen";

  // Into play, as the menus go: the hint on, a notice shown, then paused.
  captureStdout([&] {
    enterPlay(game);
    game.menu.hintTicks = MenuPlay::kHintTicks;
    notify(game, "A notice long enough to be cut at the window's right edge, so that the frame cuts it "
                 "there each time it is drawn, in a line of its own under the clock, for a few seconds.");
  });
  ASSERT_EQ(game.screens.up(), nullptr);
  stepAndDraw(5);
  before = allocationCount();
  stepAndDraw(30);
  EXPECT_EQ(allocationCount() - before, 0u) << "play with the hint and a notice";
  EXPECT_GT(game.menu.hintTicks, 0u);
  ASSERT_NE(game.menu.notices.current(), nullptr);

  captureStdout([&] { game.pauseGame(); });
  stepAndDraw(5);
  before = allocationCount();
  stepAndDraw(30);
  EXPECT_EQ(allocationCount() - before, 0u) << "the pause menu";
  EXPECT_TRUE(glErrors().empty());
}

// A line too wide for its room is cut with "..." and fits; one that fits is
// drawn as it is, not copied.
TEST(MenuText, FitTextCutsOnlyWhatDoesNotFit) {
  FittedText room;
  const char* shortLine = "Random maze";
  EXPECT_EQ(fitText(shortLine, 400.0f, room), shortLine);
  const std::string longLine(2000, 'm');  // longer than the room itself
  const char* cut = fitText(longLine.c_str(), 300.0f, room);
  EXPECT_EQ(cut, room.text);
  EXPECT_LE(textWidth(cut), 300.0f);
  const std::string text(cut);
  ASSERT_GE(text.size(), 4u);
  EXPECT_EQ(text.substr(text.size() - 3), "...");
  EXPECT_GT(textWidth((text.substr(0, text.size() - 3) + "m...").c_str()), 300.0f) << "cut more than needed";
  EXPECT_STREQ(fitText("anything", 0.0f, room), "...");
}

// The heading and the foot wrap to the box at the last space that fits, so
// a long line (a key refused, at a large text size) is read whole: the box
// grows by the lines it takes, and the list's lines stay where they are
// counted from.
TEST(MenuText, HeadingAndFootWrapToTheBox) {
  MenuModel menu;
  menu.setItems({{"Walk forward", "W / UP", 1}, {"Back", "", 2}});
  const std::vector<std::string> heading = {"Keys"};
  const std::vector<std::string> foot = {"Enter, then press a key"};
  const std::string said = "forward cannot take Z, which camera has already; keeping W / UP.";
  const MenuGeometry wide = menuGeometry(1000.0f, 600.0f, 0.0f, menu, heading, foot, said);
  const MenuGeometry narrow = menuGeometry(260.0f, 600.0f, 0.0f, menu, heading, foot, said);
  const float innerNarrow = narrow.right - narrow.left - 2.0f * kMenuPadding;
  ASSERT_LT(innerNarrow, textWidth(said.c_str()));
  const int saidLines = static_cast<int>(std::ceil(textWidth(said.c_str()) / innerNarrow));
  // One line for the heading, one for the foot and one for `said` when it is wide.
  EXPECT_FLOAT_EQ(wide.bottom - wide.top, (1 + 2 + 2) * kMenuRowHeight + 2 * 10.0f + 2 * kMenuPadding);
  EXPECT_GE(narrow.bottom - narrow.top, wide.bottom - wide.top + (saidLines - 1) * kMenuRowHeight);
  EXPECT_EQ(narrow.rows, 2);
  EXPECT_FLOAT_EQ(narrow.footTop - narrow.rowsTop, 2 * kMenuRowHeight + 10.0f);
  // The narrowest box there is: every line still ends.
  const MenuGeometry tiny = menuGeometry(1.0f, 100000.0f, 0.0f, menu, heading, foot, said);
  EXPECT_GT(tiny.bottom, tiny.top);
}

// The title's first line goes on where the campaign's list says it stands:
// at the first open maze, by the mazes' hashes in the progress. A progress
// of mazes that are not the pack's (a pack changed since, a hand-made
// file) opens nothing ahead.
TEST_F(MenuFrameTest, TheCampaignGoesOnAtTheFirstOpenMaze) {
  setenv("XDG_DATA_HOME", (scratchDir() / "data").c_str(), 1);
  captureStdout([&] {
    game.showScreen(makeTitleScreen(game));
    game.carryOutScreenChange();
  });
  auto* title = dynamic_cast<MenuScreen*>(game.screens.up());
  ASSERT_NE(title, nullptr);
  ASSERT_FALSE(game.menu.packs.empty());
  const MazePack& pack = game.menu.packs[0];
  ASSERT_GE(pack.mazes.size(), 3u);
  auto firstLine = [&] {
    title->top().enter(game, *title);
    return title->top().menu.items.at(0).label;
  };
  EXPECT_EQ(firstLine(), "Start the campaign: 1. " + pack.mazes[0].name);

  // Two mazes finished, none of them this pack's.
  game.menu.progress.entries = {{pack.key, 0x1111, 600}, {pack.key, 0x2222, 600}};
  EXPECT_EQ(firstLine(), "Start the campaign: 1. " + pack.mazes[0].name);
  EXPECT_EQ(title->top().menu.items.at(1).value, "0 of " + std::to_string(pack.mazes.size()) + " finished");

  // The first maze finished: the second is next.
  game.menu.progress.entries.push_back({pack.key, surveyMaze(pack.mazes[0].path).hash, 600});
  EXPECT_EQ(firstLine(), "Go on with the campaign: 2. " + pack.mazes[1].name);
  EXPECT_EQ(title->top().menu.items.at(1).value, "1 of " + std::to_string(pack.mazes.size()) + " finished");
}
