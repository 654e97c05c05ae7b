/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the usage
 * and help texts. A mistake comes back as a result with the Error action and a message; nothing is
 * printed here. Rules that tie options together are checked after the loop, so the order in which
 * options are given does not matter to them.
 */
#include "app/CommandLine.h"

namespace {

// Starts from a fresh CommandLine, so the maze and options read before the mistake are not passed
// on with the error.
CommandLine failure(std::string error) {
  CommandLine c;
  c.action = CommandLine::Action::Error;
  c.error = std::move(error);
  return c;
}

// A command line that is only its action (--help, --version).
CommandLine only(CommandLine::Action action) {
  CommandLine c;
  c.action = action;
  return c;
}

}  // namespace

// The arguments must not include the program's own name, since the first one is read like the rest
// and would be taken for the maze. Without --check or --write-settings the action keeps
// CommandLine's default.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  // These outlive the loop because an option may come before the one it needs: '--picture p.png
  // --check m.png' is as good as the other order.
  bool check = false, mazeGiven = false, optionsEnded = false, writeSettings = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "-" alone is a file name like any other (one that will not load).
    bool isOption = !optionsEnded && a.size() > 1 && a[0] == '-';
    if (!isOption) {
      // An empty argument, such as a quoted shell variable that is unset, is an error rather than
      // a request for the shipped maze.
      if (a.empty()) return failure("the maze path is empty");
      if (mazeGiven) return failure("one maze at a time: '" + c.maze + "' and '" + a + "' given");
      c.maze = a;
      mazeGiven = true;
    } else if (a == "--") {
      // From here on everything is a maze name, even '--help' or a second '--'.
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      // Returns at once, so later arguments are never looked at: '--help --bogus' gives the help,
      // while '--bogus --help' is an error.
      return only(CommandLine::Action::Help);
    } else if (a == "--version") {
      return only(CommandLine::Action::Version);
    } else if (a == "--check") {
      check = true;
    } else if (a == "--picture" || a.rfind("--picture=", 0) == 0) {
      if (a == "--picture") {
        if (i + 1 >= args.size()) return failure("option '--picture' needs a file name");
        // Takes the next argument whatever it looks like, and the increment keeps the loop from
        // reading it again. In '--picture --check m.png' the picture is named '--check', so no
        // check is asked for and the test after the loop refuses the line.
        c.picture = args[++i];
      } else {
        // 10 is the length of '--picture='. With nothing after the equals sign the name is empty
        // and the test below refuses it, as it does an empty separate argument.
        c.picture = a.substr(10);
      }
      if (c.picture.empty()) return failure("option '--picture' needs a file name");
    } else if (a == "--settings" || a.rfind("--settings=", 0) == 0) {
      if (a == "--settings") {
        if (i + 1 >= args.size()) return failure("option '--settings' needs a file name");
        c.settings = args[++i];
      } else {
        // 11 is the length of '--settings='. When the option is repeated the last file wins,
        // unlike a second maze, which is an error.
        c.settings = a.substr(11);
      }
      if (c.settings.empty()) return failure("option '--settings' needs a file name");
    } else if (a == "--write-settings") {
      writeSettings = true;
    } else if (a == "--fix" || a.rfind("--fix=", 0) == 0) {
      if (a == "--fix") {
        if (i + 1 >= args.size()) return failure("option '--fix' needs a file name");
        c.fix = args[++i];
      } else {
        // 6 is the length of '--fix='. A longer word such as '--fixed' matches neither form and
        // ends as an unknown option.
        c.fix = a.substr(6);
      }
      if (c.fix.empty()) return failure("option '--fix' needs a file name");
    } else {
      return failure("unknown option '" + a + "'");
    }
  }
  if (!c.picture.empty() && !check) return failure("option '--picture' works only with --check");
  if (writeSettings) {
    // --settings is still allowed here, as it names the file to be written.
    if (check || mazeGiven) return failure("option '--write-settings' takes no maze and no --check");
    c.action = CommandLine::Action::WriteSettings;
    return c;
  }
  if (!c.fix.empty() && !check) return failure("option '--fix' works only with --check");
  if (check) {
    // --check takes no value of its own; its maze is the plain argument, which may stand anywhere
    // on the line.
    if (!mazeGiven) return failure("option '--check' needs a maze image");
    c.action = CommandLine::Action::Check;
  }
  return c;
}

// These lines also open helpText, so a change to the synopsis has to be made in both.
const char* usageText() {
  return "Usage: tarvish [--settings FILE] [MAZE]\n"
         "       tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]\n"
         "       tarvish [--settings FILE] --write-settings\n"
         "       tarvish --help | --version\n";
}

// One string literal joined from its pieces, so the caller must not free it. Nothing ties the
// options described to the branches of parseCommandLine; the two are kept in step by hand.
const char* helpText() {
  return "Usage: tarvish [--settings FILE] [MAZE]\n"
         "       tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]\n"
         "       tarvish [--settings FILE] --write-settings\n"
         "       tarvish --help | --version\n"
         "\n"
         "A first-person 3-D maze game. It plays the maze image MAZE, or the shipped\n"
         "maze without one: every pixel is a cell, black (0, 0, 0) a wall, white\n"
         "(255, 255, 255) grass, red (255, 0, 0) the start, blue (0, 0, 255) blue floor,\n"
         "yellow (255, 255, 0) a goal cell; any other colour is an empty cell. A floor\n"
         "cell on the image's border is an exit. MAZE is relative to the working\n"
         "directory.\n"
         "\n"
         "  --check MAZE        check a maze image without playing it: print a report of\n"
         "                      what the game will make of it and exit with status 0 if\n"
         "                      it is playable, 1 if it has problems, 2 if it cannot be\n"
         "                      read (or the picture or the copy cannot be written).\n"
         "                      A JPEG maze gets a word: its compression changes colours.\n"
         "                      Needs no display.\n"
         "  --picture OUT.png   with --check: also draw the maze into a PNG, the problems\n"
         "                      marked, with a legend of its colours\n"
         "  --fix FIXED.png     with --check: write a copy of the maze as a PNG in which\n"
         "                      every near miss (a colour within 8 steps of a meaningful\n"
         "                      one on each of red, green and blue) is that colour and\n"
         "                      every alpha is 255, other pixels as they are; say what\n"
         "                      changed, then check the copy (the status is the copy's).\n"
         "                      It never replaces MAZE unless FIXED.png is MAZE's own\n"
         "                      path, written exactly as MAZE is\n"
         "  --settings FILE     read the settings from FILE instead of\n"
         "                      $XDG_CONFIG_HOME/tarvish/settings.ini\n"
         "                      (~/.config/tarvish/settings.ini without XDG_CONFIG_HOME)\n"
         "  --write-settings    write a settings file of the defaults, every setting\n"
         "                      explained, where the settings are read from; never over\n"
         "                      a file that is there\n"
         "  -h, --help          print this help and exit\n"
         "  --version           print the version and exit\n"
         "  --                  end of options: a maze whose name begins with '-' follows\n";
}
