#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

using Action = CommandLine::Action;

// Every way the command line can be given, and what the game makes of it.
TEST(CommandLine, ParsesEveryForm) {
  struct Case {
    std::vector<std::string> args;
    Action action;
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
       "option '--write-settings' takes no maze and no --check"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += "[" + a + "] ";
    SCOPED_TRACE(joined);
    CommandLine parsed = parseCommandLine(c.args);
    EXPECT_EQ(parsed.action, c.action);
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Play || c.action == Action::Check) {
      EXPECT_EQ(parsed.maze, c.maze);
      EXPECT_EQ(parsed.picture, c.picture);
    }
  }
}

TEST(CommandLine, UsageNamesEveryForm) {
  std::string usage = usageText();
  EXPECT_NE(usage.find("tarvish [--settings FILE] [MAZE]\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish [--settings FILE] --write-settings\n"), std::string::npos);
  EXPECT_NE(usage.find("tarvish --help | --version\n"), std::string::npos);
  // --help begins with the usage and explains each option.
  std::string help = helpText();
  EXPECT_EQ(help.rfind(usage, 0), 0u);
  for (const char* option : {"--check MAZE", "--picture OUT.png", "--fix FIXED.png",
                             "--settings FILE", "--write-settings", "-h, --help", "--version",
                             "--  "})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

// --fix FIXED.png: the checker's mended copy, beside --picture or alone.
TEST(CommandLine, ParsesTheFixOption) {
  struct Case {
    std::vector<std::string> args;
    Action action;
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
    EXPECT_EQ(parsed.error, c.error);
    if (c.action == Action::Check) {
      EXPECT_EQ(parsed.maze, "m.png");
      EXPECT_EQ(parsed.picture, c.picture);
      EXPECT_EQ(parsed.fix, c.fix);
    }
  }
}
