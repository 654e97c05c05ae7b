#include <gtest/gtest.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "GlTestMain.h"
#include "SteppedGame.h"
#include "TempFiles.h"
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
      if (game.screen != nullptr) {
        game.screen->tick(game);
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
  ASSERT_NE(game.screen, nullptr);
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
  ASSERT_EQ(game.screen, nullptr);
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
