/*
 * Runs parseCommandLine on argument lists and compares the CommandLine it returns with the result
 * written beside each list, then searches usageText and helpText for the lines and options they
 * must contain. Each parsing test keeps its own table and loops over it: the arguments are joined
 * into a label for failure messages, parsed, and checked first for action and error, then for the
 * fields that matter to that action. Rows share no state, so they can be added or reordered
 * freely. Error messages are compared as whole strings, so rewording one in the parser means
 * changing its rows here too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

using Action = CommandLine::Action;

// Every way the command line can be given, and what the game makes of it.
TEST(CommandLine, ParsesEveryForm) {
  // Rows fill the fields by position. The last three are all strings, so a value put in the wrong
  // column still compiles and shows up only as a failed comparison.
  struct Case {
    // The program's own name is not included: the first element is already an argument, and an
    // empty list stands for a bare start, which plays with no maze named.
    std::vector<std::string> args;
    Action action;
    // An empty error means the form is accepted. In rows for help, version, writing settings and
    // errors the maze and picture columns are not compared, so their empty strings there promise
    // nothing about what the parser leaves behind.
    std::string maze, picture, error;
  } cases[] = {
      {{}, Action::Play, "", "", ""},
      {{"maze.png"}, Action::Play, "maze.png", "", ""},
      {{"dir/my maze.png"}, Action::Play, "dir/my maze.png", "", ""},
      {{"-"}, Action::Play, "-", "", ""},  // a file name, not an option
      {{"--", "-odd.png"}, Action::Play, "-odd.png", "", ""},
      {{"--", "--check"}, Action::Play, "--check", "", ""},
      {{"--help"}, Action::Help, "", "", ""},
      {{"-h"}, Action::Help, "", "", ""},
      {{"maze.png", "--help"}, Action::Help, "", "", ""},
      {{"--help", "--bogus"}, Action::Help, "", "", ""},
      {{"--version"}, Action::Version, "", "", ""},
      {{"--check", "m.png"}, Action::Check, "m.png", "", ""},
      {{"m.png", "--check"}, Action::Check, "m.png", "", ""},
      {{"--check", "m.png", "--picture", "out.png"}, Action::Check, "m.png", "out.png", ""},
      {{"--picture", "out.png", "--check", "m.png"}, Action::Check, "m.png", "out.png", ""},
      {{"--check", "m.png", "--picture=out.png"}, Action::Check, "m.png", "out.png", ""},
      {{"--check", "m.png", "--picture", "-dash.png"}, Action::Check, "m.png", "-dash.png", ""},
      {{"--check", "m.png", "--picture", "a.png", "--picture", "b.png"}, Action::Check, "m.png", "b.png", ""},
      // Mistakes: one line that names what is wrong.
      {{"--bogus"}, Action::Error, "", "", "unknown option '--bogus'"},
      {{"-x"}, Action::Error, "", "", "unknown option '-x'"},
      {{"--help=yes"}, Action::Error, "", "", "unknown option '--help=yes'"},
      {{"maze.png", "--fullscreen"}, Action::Error, "", "", "unknown option '--fullscreen'"},
      {{"--bogus", "--help"}, Action::Error, "", "", "unknown option '--bogus'"},
      {{"a.png", "b.png"}, Action::Error, "", "", "one maze at a time: 'a.png' and 'b.png' given"},
      {{""}, Action::Error, "", "", "the maze path is empty"},
      {{"--check"}, Action::Error, "", "", "option '--check' needs a maze image"},
      {{"--check", "--picture", "out.png"}, Action::Error, "", "", "option '--check' needs a maze image"},
      {{"--check", "m.png", "--picture"}, Action::Error, "", "", "option '--picture' needs a file name"},
      {{"--check", "m.png", "--picture="}, Action::Error, "", "", "option '--picture' needs a file name"},
      {{"--check", "m.png", "--picture", ""}, Action::Error, "", "", "option '--picture' needs a file name"},
      {{"m.png", "--picture", "out.png"}, Action::Error, "", "", "option '--picture' works only with --check"},
      {{"--settings", "s.ini", "m.png"}, Action::Play, "m.png", "", ""},
      {{"--settings=s.ini"}, Action::Play, "", "", ""},
      {{"--write-settings"}, Action::WriteSettings, "", "", ""},
      {{"--settings", "s.ini", "--write-settings"}, Action::WriteSettings, "", "", ""},
      {{"--settings"}, Action::Error, "", "", "option '--settings' needs a file name"},
      {{"--settings="}, Action::Error, "", "", "option '--settings' needs a file name"},
      {{"--write-settings", "m.png"}, Action::Error, "", "",
       "option '--write-settings' takes no maze, no --check and no --random"},
  };
  for (const Case& c : cases) {
    // The brackets keep empty arguments and inner spaces visible: a list ending in --picture and
    // an empty string reads "[--picture] []", which a plain join would hide.
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    // The label lasts until the end of this pass of the loop, so a failure in any of the checks
    // below names the arguments that caused it.
    SCOPED_TRACE(joined);
    // Order matters between help and mistakes: --help before --bogus gives help, --bogus before
    // --help gives the error. It does not matter between --check and the maze, because --check is
    // a bare flag and the maze is a plain argument; hence "--check --picture out.png" still lacks
    // a maze.
    CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    // Checked for accepted forms as well, so a successful parse must leave the error empty. A
    // value that is missing and one that is empty, as in "--picture=", must give the same message.
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Play || c.action == Action::Check) {
      EXPECT_EQ(parsed.maze, c.maze);
      // A repeated --picture is accepted and the last one wins, b.png over a.png, unlike --random,
      // --seed and --save, which are refused when given twice.
      EXPECT_EQ(parsed.picture, c.picture);
    }
  }
}

// Random mazes: the size, the seed and where to save, and every way they
// can be got wrong.
TEST(CommandLine, ParsesRandomMazes) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    // The row with 4294967337 guards the conversion: that is 2^32 + 41, so cutting it to 32 bits
    // before the range check would turn it into an acceptable 41. "0041" must come out as 41,
    // which rules out reading a leading zero as octal, where it would be 33.
    int size;
    // Tells a seed of 0 from no seed at all: "--seed=0" gives true and 0, while "--random 41"
    // alone gives false and 0.
    bool seedGiven;
    // The full unsigned 64-bit range is allowed. The largest value, 18446744073709551615, must be
    // kept exactly, and one more must be refused instead of wrapping round to 0.
    uint64_t seed;
    // A save name is what changes the expected action from Play to SaveRandom; the size and seed
    // are read the same way in both.
    std::string save, error;
  } cases[] = {
      {{"--random", "41"}, Action::Play, 41, false, 0, "", ""},
      {{"--random=5"}, Action::Play, 5, false, 0, "", ""},
      {{"--random", "2047", "--seed", "7"}, Action::Play, 2047, true, 7, "", ""},
      {{"--seed=0", "--random", "0041"}, Action::Play, 41, true, 0, "", ""},
      {{"--random", "41", "--seed", "18446744073709551615"}, Action::Play, 41, true, UINT64_MAX, "", ""},
      {{"--random", "41", "--seed", "7", "--save", "a.png"}, Action::SaveRandom, 41, true, 7, "a.png", ""},
      {{"--save=out/a b.png", "--random", "9"}, Action::SaveRandom, 9, false, 0, "out/a b.png", ""},
      {{"--random", "41", "--save", "-dash.png"}, Action::SaveRandom, 41, false, 0, "-dash.png", ""},
      {{"--random", "41", "--help"}, Action::Help, 0, false, 0, "", ""},
      // Sizes: odd, from 5 to 2047, plain decimal.
      {{"--random"}, Action::Error, 0, false, 0, "", "option '--random' needs a size"},
      {{"--random="}, Action::Error, 0, false, 0, "", "option '--random' needs a size"},
      {{"--random", "40"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '40'"},
      {{"--random", "3"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '3'"},
      {{"--random", "2049"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '2049'"},
      {{"--random", "-41"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '-41'"},
      {{"--random", "41x"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '41x'"},
      {{"--random", " 41"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not ' 41'"},
      {{"--random", "4294967337"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '4294967337'"},
      {{"--random", "99999999999999999999999"}, Action::Error, 0, false, 0, "", "option '--random' needs an odd size from 5 to 2047, not '99999999999999999999999'"},
      {{"--random", "41", "--random", "43"}, Action::Error, 0, false, 0, "", "option '--random' given twice"},
      // Seeds: a whole number of 64 bits, nothing else.
      {{"--random", "41", "--seed"}, Action::Error, 0, false, 0, "", "option '--seed' needs a number"},
      {{"--random", "41", "--seed", "-1"}, Action::Error, 0, false, 0, "", "option '--seed' needs a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--random", "41", "--seed", "+7"}, Action::Error, 0, false, 0, "", "option '--seed' needs a whole number from 0 to 18446744073709551615, not '+7'"},
      {{"--random", "41", "--seed", "0x10"}, Action::Error, 0, false, 0, "", "option '--seed' needs a whole number from 0 to 18446744073709551615, not '0x10'"},
      {{"--random", "41", "--seed", "7.5"}, Action::Error, 0, false, 0, "", "option '--seed' needs a whole number from 0 to 18446744073709551615, not '7.5'"},
      {{"--random", "41", "--seed", "18446744073709551616"}, Action::Error, 0, false, 0, "", "option '--seed' needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--random", "41", "--seed", "1", "--seed", "2"}, Action::Error, 0, false, 0, "", "option '--seed' given twice"},
      // What goes only with --random, and what does not go with it.
      {{"--seed", "7"}, Action::Error, 0, false, 0, "", "option '--seed' works only with --random"},
      {{"maze.png", "--seed", "7"}, Action::Error, 0, false, 0, "", "option '--seed' works only with --random"},
      {{"--save", "a.png"}, Action::Error, 0, false, 0, "", "option '--save' works only with --random"},
      {{"--random", "41", "--save"}, Action::Error, 0, false, 0, "", "option '--save' needs a file name"},
      {{"--random", "41", "--save="}, Action::Error, 0, false, 0, "", "option '--save' needs a file name"},
      {{"--random", "41", "--save", "a", "--save", "b"}, Action::Error, 0, false, 0, "", "option '--save' given twice"},
      {{"--random", "41", "maze.png"}, Action::Error, 0, false, 0, "", "option '--random' makes its own maze; 'maze.png' given too"},
      {{"--random", "41", "--check", "m.png"}, Action::Error, 0, false, 0, "", "options '--random' and '--check' do not go together"},
      {{"--random", "41", "--picture", "p.png"}, Action::Error, 0, false, 0, "", "option '--picture' works only with --check"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    // Help and error rows carry zeros for size and seed merely as fillers, so those fields are
    // compared just for the two actions that make a maze.
    if (c.action == Action::Play || c.action == Action::SaveRandom) {
      EXPECT_EQ(parsed.randomSize, c.size);
      EXPECT_EQ(parsed.seedGiven, c.seedGiven);
      EXPECT_EQ(parsed.seed, c.seed);
      EXPECT_EQ(parsed.save, c.save);
      // A random maze must leave the path empty; naming a file alongside --random is an error in
      // the table above.
      EXPECT_EQ(parsed.maze, "");
    }
  }
}

TEST(CommandLine, UsageNamesEveryForm) {
  std::string usage = usageText();
  // The newline at the end of the searched text pins the end of the usage line, so an option
  // appended to that line in the program fails here until the text is updated.
  EXPECT_NE(usage.find("tarvish [--settings FILE] [MAZE]\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish [--settings FILE] --random N [--seed S] [--save OUT.png]\n"),
            std::string::npos);
  EXPECT_NE(usage.find("tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish [--settings FILE] --write-settings\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish --help | --version\n"), std::string::npos);
  // --help begins with the usage and explains each option.
  std::string help = helpText();
  // With a start position of 0, rfind can match only at the very beginning, so this checks that
  // the help starts with the usage text.
  EXPECT_EQ(help.rfind(usage, 0), 0u);
  // The last entry is two dashes followed by two spaces, which finds the entry for the bare "--"
  // and cannot be satisfied by an option such as --check, where a letter follows the dashes.
  for (const char* option : {"--check MAZE", "--picture OUT.png", "--fix FIXED.png",
                             "--random N", "--seed S", "--save OUT.png", "--settings FILE",
                             "--write-settings", "-h, --help", "--version", "--  "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// --fix FIXED.png: the checker's mended copy, beside --picture or alone.
TEST(CommandLine, ParsesTheFixOption) {
  // There is no maze column because the accepted rows all check m.png, which the loop compares as
  // a constant. A new accepted row with another maze would need a column of its own.
  struct Case {
    std::vector<std::string> args;
    Action action;
    // Picture and fix are independent outputs: either may be given alone, or both together, and
    // each must land in its own field.
    std::string picture, fix, error;
  } cases[] = {
      {{"--check", "m.png", "--fix", "out.png"}, Action::Check, "", "out.png", ""},
      {{"--fix=out.png", "--check", "m.png"}, Action::Check, "", "out.png", ""},
      {{"--check", "m.png", "--fix", "m.png"}, Action::Check, "", "m.png", ""},
      {{"--check", "m.png", "--fix", "-dash.png"}, Action::Check, "", "-dash.png", ""},
      {{"--check", "m.png", "--picture", "p.png", "--fix", "f.png"}, Action::Check, "p.png", "f.png", ""},
      {{"--check", "m.png", "--fix"}, Action::Error, "", "", "option '--fix' needs a file name"},
      {{"--check", "m.png", "--fix="}, Action::Error, "", "", "option '--fix' needs a file name"},
      {{"m.png", "--fix", "out.png"}, Action::Error, "", "", "option '--fix' works only with --check"},
      {{"--check", "m.png", "--fixed", "out.png"}, Action::Error, "", "", "unknown option '--fixed'"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    // The "--fixed" row shows that option names are matched whole: a longer word that begins with
    // --fix is unknown, not --fix with something left over.
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Check) {
      EXPECT_EQ(parsed.maze, "m.png");
      EXPECT_EQ(parsed.picture, c.picture);
      // The name is passed on as given, even when it equals the maze being checked or starts with
      // a dash.
      EXPECT_EQ(parsed.fix, c.fix);
    }
  }
}

// --edit MAZE.png [--size W H]: the editor, on a maze or a new one.
TEST(CommandLine, ParsesTheEditor) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    // This table also compares the settings path, which the first test's rows accept but do not
    // look at.
    std::string maze, settings;
    // Separates a size that was given from the default zeros, so opening a maze without --size
    // gives false, 0 and 0.
    bool sizeGiven;
    // Unlike the other options, --size takes two arguments. Each side must be at least 3, and the
    // upper limit is on the product, not on a side: 4096 x 1024 is exactly 4,194,304 cells and
    // passes, while 2049 x 2048 is 4,196,352 and fails.
    int width, height;
    // Size mistakes have separate messages: a missing number, text that is not a number, a side
    // too small, and too many cells. A number too long to be read, such as 99999999999999999999,
    // must get the not-a-number message, not the one about the cell limit.
    std::string error;
  } cases[] = {
      {{"--edit", "m.png"}, Action::Edit, "m.png", "", false, 0, 0, ""},
      {{"--edit=my maze.png"}, Action::Edit, "my maze.png", "", false, 0, 0, ""},
      {{"--edit", "new.png", "--size", "16", "12"}, Action::Edit, "new.png", "", true, 16, 12, ""},
      {{"--size", "3", "3", "--settings", "s.ini", "--edit", "-dash.png"}, Action::Edit, "-dash.png", "s.ini",
       true, 3, 3, ""},
      {{"--edit", "m.png", "--size", "4096", "1024"}, Action::Edit, "m.png", "", true, 4096, 1024, ""},
      {{"--edit", "m.png", "--help"}, Action::Help, "", "", false, 0, 0, ""},
      {{"--edit"}, Action::Error, "", "", false, 0, 0, "option '--edit' needs a maze image"},
      {{"--edit="}, Action::Error, "", "", false, 0, 0, "option '--edit' needs a maze image"},
      {{"--edit", "a.png", "--edit", "b.png"}, Action::Error, "", "", false, 0, 0, "option '--edit' given twice"},
      {{"a.png", "--edit", "b.png"}, Action::Error, "", "", false, 0, 0, "one maze at a time: 'a.png' and 'b.png' given"},
      {{"--edit", "a.png", "b.png"}, Action::Error, "", "", false, 0, 0, "one maze at a time: 'a.png' and 'b.png' given"},
      {{"--edit", "m.png", "--check"}, Action::Error, "", "", false, 0, 0,
       "option '--edit' opens the editor: it takes only --size and --settings"},
      {{"--edit", "m.png", "--random", "41"}, Action::Error, "", "", false, 0, 0,
       "option '--edit' opens the editor: it takes only --size and --settings"},
      {{"--edit", "m.png", "--replay", "r.tvr"}, Action::Error, "", "", false, 0, 0,
       "option '--edit' opens the editor: it takes only --size and --settings"},
      {{"m.png", "--size", "9", "9"}, Action::Error, "", "", false, 0, 0, "option '--size' works only with --edit"},
      {{"--edit", "m.png", "--size", "9"}, Action::Error, "", "", false, 0, 0,
       "option '--size' needs a width and a height"},
      {{"--edit", "m.png", "--size", "9", "x"}, Action::Error, "", "", false, 0, 0,
       "option '--size' needs a width and a height in cells, not '9' and 'x'"},
      {{"--edit", "m.png", "--size", "2", "9"}, Action::Error, "", "", false, 0, 0,
       "option '--size' 2 9: each side must be at least 3 cells, for the border of wall and floor inside it"},
      {{"--edit", "m.png", "--size", "2049", "2048"}, Action::Error, "", "", false, 0, 0,
       "option '--size' 2049 2048: a maze may have at most 4,194,304 cells (2048 x 2048)"},
      {{"--edit", "m.png", "--size", "99999999999999999999", "5"}, Action::Error, "", "", false, 0, 0,
       "option '--size' needs a width and a height in cells, not '99999999999999999999' and '5'"},
      {{"--edit", "m.png", "--size", "5", "5", "--size", "7", "7"}, Action::Error, "", "", false, 0, 0,
       "option '--size' given twice"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    // The maze named by --edit and a plain maze argument count as two mazes whichever comes first,
    // and the message lists them in the order given. A second --edit has its own message instead.
    CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Edit) {
      EXPECT_EQ(parsed.maze, c.maze);
      EXPECT_EQ(parsed.settings, c.settings);
      EXPECT_EQ(parsed.sizeGiven, c.sizeGiven);
      EXPECT_EQ(parsed.newWidth, c.width);
      EXPECT_EQ(parsed.newHeight, c.height);
    }
  }
  // The editor's usage line and options are checked here, apart from the other forms, so a change
  // to the layout of the usage text can touch both tests.
  EXPECT_NE(std::string(usageText()).find("tarvish [--settings FILE] --edit MAZE.png [--size W H]\n"),
            std::string::npos);
  for (const char* option : {"--edit MAZE.png", "--size W H"})
    EXPECT_NE(std::string(helpText()).find(option), std::string::npos) << option;
}
