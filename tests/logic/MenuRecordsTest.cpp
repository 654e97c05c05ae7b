// The files the title screen reads and writes: the campaign's progress,
// a pack's pack.ini, the menu's state, the settings lines and keys changed
// in the game, and the medals of a time against its par.
#include <allegro5/keycodes.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "app/CampaignProgress.h"
#include "app/MazePack.h"
#include "app/MenuState.h"
#include "app/SettingsEdit.h"
#include "world/DailyMaze.h"

namespace {

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeFile(const std::string& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

const std::string kHeader = "tarvish campaign progress\n";
const std::string kRow = "00000000000000a1 00000000000000b2 300\n";

}  // namespace

// A progress file reads only when every line is one this game writes; the
// first bad line is named, and nothing of a damaged file is taken.
TEST(CampaignProgressFile, ReadsOnlyWhatItWrites) {
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    int badLine;
  } cases[] = {
      {"the header alone", kHeader, true, 0},
      {"one finish", kHeader + kRow, true, 0},
      {"no newline at the end", kHeader + kRow.substr(0, kRow.size() - 1), true, 0},
      {"empty", "", false, 1},
      {"another header", "tarvish best times\n" + kRow, false, 1},
      {"a header with a carriage return", "tarvish campaign progress\r\n" + kRow, false, 1},
      {"a hash short of a digit", kHeader + "0000000000000a1 00000000000000b2 300\n", false, 2},
      {"not hex", kHeader + "00000000000000g1 00000000000000b2 300\n", false, 2},
      {"no time", kHeader + "00000000000000a1 00000000000000b2 \n", false, 2},
      {"a time of nothing", kHeader + "00000000000000a1 00000000000000b2 0\n", false, 2},
      {"a time past 32 bits", kHeader + "00000000000000a1 00000000000000b2 4294967296\n", false, 2},
      {"a negative time", kHeader + "00000000000000a1 00000000000000b2 -5\n", false, 2},
      {"a blank line", kHeader + kRow + "\n" + kRow, false, 3},
      {"a NUL byte", kHeader + std::string("00000000000000a1 00000000000000b2 3\0", 36) + "\n", false, 2},
      {"binary", std::string("\x89PNG\r\n\x1a\n", 8), false, 1},
  };
  for (const Case& c : cases) {
    std::vector<CampaignProgress::Entry> entries;
    int bad = 0;
    EXPECT_EQ(CampaignProgress::parse(c.text, entries, bad), c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(bad, c.badLine) << c.what;
    }
  }
  std::vector<CampaignProgress::Entry> entries;
  int bad = 0;
  ASSERT_TRUE(CampaignProgress::parse(kHeader + kRow, entries, bad));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0], (CampaignProgress::Entry{0xa1, 0xb2, 300}));
}

// The same maze twice in a file (two games merged by hand, a tool) is one
// finish, at the better time.
TEST(CampaignProgressFile, AMazeTwiceIsOneFinishAtTheBetterTime) {
  std::vector<CampaignProgress::Entry> entries;
  int bad = 0;
  ASSERT_TRUE(CampaignProgress::parse(kHeader + kRow + "00000000000000a1 00000000000000b2 120\n" + kRow,
                                      entries, bad));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].ticks, 120u);
}

// Written and read again, the record is the same; a better time replaces a
// worse one and a worse one is not kept; the file holds what was recorded.
TEST(CampaignProgressFile, KeepsTheBetterTimeThroughTheFile) {
  ScratchFolder scratch;
  const std::string file = scratch.path("progress.txt");
  CampaignProgress progress;
  progress.load(file);
  EXPECT_TRUE(progress.record(1, 2, 500));
  EXPECT_FALSE(progress.record(1, 2, 600));
  EXPECT_TRUE(progress.record(1, 2, 400));
  EXPECT_TRUE(progress.record(1, 3, 50));
  CampaignProgress again;
  again.load(file);
  EXPECT_EQ(again.finished(1, 2), std::optional<uint32_t>(400));
  EXPECT_EQ(again.finished(1, 3), std::optional<uint32_t>(50));
  EXPECT_EQ(again.finished(2, 2), std::nullopt);
  EXPECT_EQ(again.serialize(), readFile(file));
}

// A pack.ini is read line by line: what it cannot use is named with its
// line and left out, the rest plays; a pack never reaches out of its folder.
TEST(MazePackFile, UsesTheGoodLinesAndNamesTheBad) {
  const std::string text =
      "[pack]\n"
      "title = My mazes\n"
      "colour = red\n"
      "[mazes]\n"
      "one.png = 10, The first\n"
      "../outside.png = 10\n"
      "sub/inner.png = 10\n"
      ".hidden.png = 10\n"
      "notes.txt = 10\n"
      "one.png = 12, Again\n"
      "two.PNG = 0\n"
      "three.jpg = 3601\n"
      "four.jpeg = 1e3\n"
      "five.png = nan\n"
      "six.png = 7.5\n"
      "[other]\n"
      "x = y\n";
  const MazePack pack = parseMazePack("/packs/mine", text);
  EXPECT_EQ(pack.title, "My mazes");
  EXPECT_EQ(pack.folderName, "mine");
  ASSERT_EQ(pack.mazes.size(), 2u);
  EXPECT_EQ(pack.mazes[0].path, "/packs/mine/one.png");
  EXPECT_EQ(pack.mazes[0].name, "The first");
  EXPECT_DOUBLE_EQ(pack.mazes[0].parSeconds, 10.0);
  EXPECT_EQ(pack.mazes[1].name, "Six");  // from the file's name
  EXPECT_DOUBLE_EQ(pack.mazes[1].parSeconds, 7.5);
  ASSERT_EQ(pack.problems.size(), 11u);
  const int lines[] = {3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 17};
  for (size_t i = 0; i < pack.problems.size(); ++i)
    EXPECT_EQ(pack.problems[i].rfind("line " + std::to_string(lines[i]) + ": ", 0), 0u) << pack.problems[i];
}

// Any bytes at all make a pack of no mazes or of some, never a crash, and a
// title of no text is the folder's name.
TEST(MazePackFile, AnyBytesMakeAPack) {
  std::string bytes;
  for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 131 + 7) % 256);
  const MazePack noise = parseMazePack("/p/noise", bytes);
  EXPECT_EQ(noise.title, "noise");
  std::string many = "[mazes]\n";
  for (int i = 0; i < 300; ++i) many += "m" + std::to_string(i) + ".png = 5\n";
  const MazePack big = parseMazePack("/p/big", many);
  EXPECT_EQ(big.mazes.size(), kMaxPackMazes);
  EXPECT_EQ(big.problems.size(), 1u);
  EXPECT_EQ(parseMazePack("/p/a", "[pack]\ntitle = x\n").key == parseMazePack("/p/b", "[pack]\ntitle = x\n").key,
            false);
}

// pack.ini that is a folder, a FIFO or too large is refused with why; the
// folder holds nothing that would make it block.
TEST(MazePackFile, RefusesWhatIsNotAPackIni) {
  ScratchFolder scratch;
  MazePack pack;
  std::string why;
  std::filesystem::create_directories(scratch.path("folder/pack.ini"));
  EXPECT_FALSE(readMazePack(scratch.path("folder"), pack, why));
  EXPECT_NE(why.find("could not be read"), std::string::npos) << why;
  std::filesystem::create_directories(scratch.path("fifo"));
  ASSERT_EQ(mkfifo(scratch.path("fifo/pack.ini").c_str(), 0600), 0);
  EXPECT_FALSE(readMazePack(scratch.path("fifo"), pack, why));
  std::filesystem::create_directories(scratch.path("large"));
  writeFile(scratch.path("large/pack.ini"), std::string(kMaxPackIniBytes + 1, '#'));
  EXPECT_FALSE(readMazePack(scratch.path("large"), pack, why));
  EXPECT_NE(why.find("too large"), std::string::npos) << why;
  EXPECT_FALSE(readMazePack(scratch.path("none"), pack, why));
}

// The medals of a time against its par: gold at or under it, silver within
// half as long again, bronze within twice; none past that or without a par.
TEST(MazePackFile, MedalsOfATime) {
  struct Case {
    uint32_t ticks;
    double par;
    Medal medal;
  } cases[] = {
      {600, 10.0, Medal::Gold},  {601, 10.0, Medal::Silver}, {900, 10.0, Medal::Silver},
      {901, 10.0, Medal::Bronze}, {1200, 10.0, Medal::Bronze}, {1201, 10.0, Medal::None},
      {1, 0.0, Medal::None},      {0, 10.0, Medal::None},
  };
  for (const Case& c : cases) EXPECT_EQ(medalFor(c.ticks, c.par), c.medal) << c.ticks << " against " << c.par;
}

// The menu's state: what reads is kept, any other line passed over; a file
// of another kind is nothing; ten mazes at most; a path with a newline is
// never written.
TEST(MenuStateFile, KeepsWhatReadsAndPassesOverTheRest) {
  const std::string text =
      "tarvish menu state\n"
      "folder /home/me/mazes\n"
      "image 00000000000000ab /home/me/mazes/a.png\n"
      "image 0000000000000zab /home/me/mazes/b.png\n"
      "random 15 4242 00000000000000cd\n"
      "random 16 4242 00000000000000cd\n"
      "random 2049 1 00000000000000cd\n"
      "random 15 99999999999999999999999 00000000000000cd\n"
      "random 15\n"
      "image 00000000000000ab\n"
      "something else\n";
  const MenuState state = MenuState::parse(text);
  EXPECT_EQ(state.folder, "/home/me/mazes");
  ASSERT_EQ(state.recent.size(), 2u);
  EXPECT_EQ(state.recent[0].path, "/home/me/mazes/a.png");
  EXPECT_EQ(state.recent[1].seed, 4242u);
  EXPECT_EQ(MenuState::parse(state.serialize()).serialize(), state.serialize());
  EXPECT_TRUE(MenuState::parse("tarvish best times\nfolder /x\n").folder.empty());

  MenuState many;
  for (int i = 0; i < 15; ++i) {
    RecentMaze m;
    m.kind = RecentMaze::Kind::Random;
    m.size = 5;
    m.seed = static_cast<uint64_t>(i);
    many.played(m);
  }
  ASSERT_EQ(many.recent.size(), MenuState::kRecent);
  EXPECT_EQ(many.recent[0].seed, 14u);  // the last played first
  RecentMaze newline;
  newline.path = "/x/a\nfolder /etc";
  many.played(newline);
  EXPECT_EQ(many.serialize().find("/etc"), std::string::npos);
}

// A setting changed in the game changes its own line of the file and no
// other byte: comments, other settings and unknown lines stay as they are.
TEST(SettingLinesFile, ChangesOnlyItsOwnLine) {
  ScratchFolder scratch;
  const std::string file = scratch.path("settings.ini");
  const std::string before =
      "# my settings\n"
      "[mouse]\n"
      "sensitivity = 0.003   ; as I like it\n"
      "invert_y = false\n"
      "\n"
      "[keys]\n"
      "forward = W, UP\n"
      "something = odd\n";
  writeFile(file, before);
  ASSERT_EQ(writeSettingLines(file, {{"keys", "forward", "I, UP"}}), "");
  std::string expected = before;
  expected.replace(expected.find("forward = W, UP"), 15, "forward = I, UP");
  EXPECT_EQ(readFile(file), expected);
  // A folder where the file would be: said, and left as it is.
  const std::string folder = scratch.path("folder.ini");
  std::filesystem::create_directories(folder);
  EXPECT_NE(writeSettingLines(folder, {{"keys", "forward", "I"}}), "");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // No file yet: one is made with the line.
  const std::string fresh = scratch.path("new/settings.ini");
  ASSERT_EQ(writeSettingLines(fresh, {{"view", "text_size", "150"}}), "");
  EXPECT_NE(readFile(fresh).find("text_size = 150"), std::string::npos);
}

// A key another action has is refused with a line naming both, and the
// keys stay as they were; a free key takes the action's first key's place.
TEST(SettingLinesFile, RebindingRefusesAKeyAnotherActionHas) {
  KeyBindings keys;
  EXPECT_EQ(rebindKey(keys, KeyAction::Forward, ALLEGRO_KEY_I), "");
  EXPECT_EQ(keys.keysText(KeyAction::Forward), "I / UP");
  EXPECT_EQ(keyLine(keys, KeyAction::Forward).value, "I, UP");
  const KeyBindings kept = keys;
  EXPECT_EQ(rebindKey(keys, KeyAction::Back, ALLEGRO_KEY_Z),
            "back cannot take Z, which camera has already; keeping S / DOWN.");
  EXPECT_EQ(keys.keysText(KeyAction::Back), kept.keysText(KeyAction::Back));
  EXPECT_NE(rebindKey(keys, KeyAction::Back, ALLEGRO_KEY_ESCAPE).find("keeps its own meaning"), std::string::npos);
  // Its own second key: moved to the front, not there twice.
  EXPECT_EQ(rebindKey(keys, KeyAction::Forward, ALLEGRO_KEY_UP), "");
  EXPECT_EQ(keys.keysText(KeyAction::Forward), "UP");
}

// The daily maze's day is the UTC calendar's, leap days and moments before
// 1970 included; each day has a seed of its own, the same on every run.
TEST(DailyMazeDate, TheDayOfAMomentAndItsSeed) {
  struct Case {
    int64_t seconds;
    CivilDate date;
  } cases[] = {
      {0, {1970, 1, 1}},           {-1, {1969, 12, 31}},         {951782400, {2000, 2, 29}},
      {951782399, {2000, 2, 28}},  {1798761600, {2027, 1, 1}},   {-11670912000, {1600, 3, 1}},
      {4107542399, {2100, 2, 28}}, {4107542400, {2100, 3, 1}},  // 2100 has no 29 February
  };
  for (const Case& c : cases) {
    const CivilDate d = utcDateOf(c.seconds);
    EXPECT_EQ(d, c.date) << c.seconds << ": " << d.year << "-" << d.month << "-" << d.day;
  }
  EXPECT_EQ(dailyMazeSeed({2027, 1, 1}), dailyMazeSeed(utcDateOf(1798761600 + 86399)));
  EXPECT_NE(dailyMazeSeed({2027, 1, 1}), dailyMazeSeed({2027, 1, 2}));
  EXPECT_NE(dailyMazeSeed({2027, 1, 1}), dailyMazeSeed({2026, 12, 31}));
}
