/*
 * Turns the argument list into one CommandLine: an action with its paths and numbers, or an error
 * of one line. parseCommandLine walks the arguments once, left to right, storing values and noting
 * in flags what was given. Only after the loop does it judge which options go together, since an
 * option may stand before or after the one it depends on. The first mistake found ends the parsing
 * through `failure`. The usage and help texts share one macro, so the synopsis is the same in
 * both.
 */
#include "cli/CommandLine.h"

#include <algorithm>

#include "world/MazeEdit.h"
#include "world/RandomMaze.h"

namespace {

// Starts from a fresh CommandLine, so nothing read before the mistake reaches the caller. That
// lets the parser write into its result before it knows that a value is good.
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

// A whole number in plain decimal digits that fits 64 bits: no sign, no
// spaces, no other base.
bool parseDecimal(const std::string& text, uint64_t& value) {
  // Without this test an empty text would skip the loop and pass as 0.
  if (text.empty()) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    uint64_t digit = static_cast<uint64_t>(ch - '0');
    // Tested before multiplying, because unsigned arithmetic wraps without a sign of it. After
    // 1844674407370955161 the digit 5 still fits and makes 2^64 - 1, while for 6 the limit is one
    // lower and the number is refused. On a refusal `value` holds the digits read so far, so
    // callers must not use it.
    if (value > (UINT64_MAX - digit) / 10) return false;  // over 2^64 - 1
    value = value * 10 + digit;
  }
  return true;
}

// An option's value: "--name VALUE" or "--name=VALUE". Returns false when
// `a` is not the option; sets `missing` when it is but has no value.
bool optionValue(const std::vector<std::string>& args, size_t& i, const std::string& name,
                 std::string& value, bool& missing) {
  const std::string& a = args[i];
  missing = false;
  if (a == name) {
    // The option is there but the line ends after it: true is returned all the same, so that the
    // caller reports the missing value and not an unknown option.
    if (i + 1 >= args.size()) {
      missing = true;
      return true;
    }
    // Moves the caller's index on to the value, so its loop does not read the value as an argument
    // of its own. Whatever comes next is taken, even a text that begins with '-'.
    value = args[++i];
  } else if (a.rfind(name + "=", 0) == 0) {
    // The "=" is part of what was matched, so "--seeker=1" is not taken for "--seek". For
    // "--seek=120" the value starts after seven characters and is "120".
    value = a.substr(name.size() + 1);
  } else {
    return false;
  }
  // An empty value, as in "--fix=" or an empty next argument, counts as none. Callers rely on
  // this: a value that was accepted is never empty.
  missing = value.empty();
  return true;
}

// --help wins over anything else on the line, but lists the controls as
// the settings bind them: those of the file --settings names, before or
// after it (the last one given, if several).
CommandLine helpWith(const std::vector<std::string>& args) {
  CommandLine c = only(CommandLine::Action::Help);
  // Starts again from the first argument, as --settings may stand on either side of --help, and
  // stops at "--", after which there are only file names.
  for (size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
    std::string value;
    bool missing = false;
    // A --settings without its value is passed over here, not reported, so the help is still
    // shown. optionValue moves `i` past the value it takes.
    if (optionValue(args, i, "--settings", value, missing) && !missing) c.settings = value;
  }
  return c;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine c;
  bool check = false, mazeGiven = false, optionsEnded = false, writeSettings = false;
  bool randomGiven = false, saveGiven = false, verify = false, replay = false, menu = false;
  bool packGiven = false, editing = false;
  // The index does not always move by one: optionValue steps over the value it takes, and --size
  // steps over two.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "-" alone is a file name like any other (one that will not load).
    bool isOption = !optionsEnded && a.size() > 1 && a[0] == '-';
    std::string value;
    bool missing = false;
    if (!isOption) {
      // An empty argument is too short to be an option, so it arrives here and gets its own
      // message.
      if (a.empty()) return failure("the maze path is empty");
      if (mazeGiven) return failure("one maze at a time: '" + c.maze + "' and '" + a + "' given");
      c.maze = a;
      mazeGiven = true;
    } else if (a == "--") {
      // From here on each argument is a maze path, even one beginning with '-', and a second "--"
      // would be one too.
      optionsEnded = true;
    } else if (a == "--help" || a == "-h") {
      return helpWith(args);
    } else if (a == "--version") {
      return only(CommandLine::Action::Version);
    } else if (a == "--check") {
      // Takes no value itself: the image after it is read as the ordinary maze argument. Other
      // options may therefore stand between --check and the maze, or the maze may come first.
      check = true;
    } else if (a == "--menu") {
      if (menu) return failure("option '--menu' given twice");
      menu = true;
    } else if (optionValue(args, i, "--check-pack", value, missing)) {
      if (missing) return failure("option '--check-pack' needs a folder");
      if (packGiven) return failure("option '--check-pack' given twice");
      c.pack = value;
      packGiven = true;
    } else if (optionValue(args, i, "--picture", value, missing)) {
      if (missing) return failure("option '--picture' needs a file name");
      c.picture = value;
    } else if (optionValue(args, i, "--fix", value, missing)) {
      if (missing) return failure("option '--fix' needs a file name");
      c.fix = value;
    } else if (optionValue(args, i, "--settings", value, missing)) {
      if (missing) return failure("option '--settings' needs a file name");
      // Empty values were refused just above, so a string that is not empty can only come from an
      // earlier --settings; no flag is needed.
      if (!c.settings.empty()) return failure("option '--settings' given twice");
      c.settings = value;
    } else if (a == "--write-settings") {
      writeSettings = true;
    } else if (optionValue(args, i, "--random", value, missing)) {
      if (missing) return failure("option '--random' needs a size");
      if (randomGiven) return failure("option '--random' given twice");
      uint64_t size = 0;
      // The upper bound is tested on the 64-bit number, before the cast to int. Otherwise
      // 4294967301, which is 2^32 + 5, could be cut down to 5 and pass for a valid size.
      if (!parseDecimal(value, size) || size > static_cast<uint64_t>(kRandomMazeMaxSize) ||
          !randomMazeSizeAllowed(static_cast<int>(size)))
        return failure("option '--random' needs an odd size from 5 to 2047, not '" + value + "'");
      c.randomSize = static_cast<int>(size);
      randomGiven = true;
    } else if (optionValue(args, i, "--seed", value, missing)) {
      if (missing) return failure("option '--seed' needs a number");
      if (c.seedGiven) return failure("option '--seed' given twice");
      // Parsed straight into the result; a refusal goes through `failure`, which drops the
      // half-read number.
      if (!parseDecimal(value, c.seed))
        return failure("option '--seed' needs a whole number from 0 to 18446744073709551615, "
                       "not '" + value + "'");
      // Kept beside the number because 0 is a valid seed and could not stand for "none given".
      c.seedGiven = true;
    } else if (optionValue(args, i, "--save", value, missing)) {
      if (missing) return failure("option '--save' needs a file name");
      if (saveGiven) return failure("option '--save' given twice");
      c.save = value;
      saveGiven = true;
    } else if (optionValue(args, i, "--verify", value, missing) ||
               optionValue(args, i, "--replay", value, missing)) {
      // optionValue may have moved `i` on to the run file, but `a` was bound to the option before
      // that and still names it. The test is for a prefix, so it also holds for "--verify=FILE".
      const bool isVerify = a.rfind("--verify", 0) == 0;
      const std::string name = isVerify ? "--verify" : "--replay";
      if (missing) return failure("option '" + name + "' needs a run file");
      // One of the two was given before. If `verify` equals isVerify it was the same one: two
      // --replay make both false, so "given twice". A --replay after --verify compares true with
      // false and gets the message about the pair.
      if (verify || replay) return failure(verify == isVerify ? "option '" + name + "' given twice"
                                                              : "options '--verify' and '--replay' do not go together");
      c.run = value;
      (isVerify ? verify : replay) = true;
    } else if (optionValue(args, i, "--seek", value, missing)) {
      if (missing) return failure("option '--seek' needs a tick");
      if (c.seekGiven) return failure("option '--seek' given twice");
      uint64_t tick = 0;
      // 4 x 60 x 60 x 60 is 864000, four hours at 60 ticks a second. The bound also lets the cast
      // to 32 bits below keep the whole number.
      if (!parseDecimal(value, tick) || tick > 4ull * 60 * 60 * 60)
        return failure("option '--seek' needs a tick from 0 to 864000, not '" + value + "'");
      c.seek = static_cast<uint32_t>(tick);
      c.seekGiven = true;
    } else if (optionValue(args, i, "--edit", value, missing)) {
      if (missing) return failure("option '--edit' needs a maze image");
      if (editing) return failure("option '--edit' given twice");
      // The editor's image goes into the same field as a plain maze argument, so the two exclude
      // each other. This test catches a maze before --edit; one after it is stopped by mazeGiven,
      // set below.
      if (mazeGiven) return failure("one maze at a time: '" + c.maze + "' and '" + value + "' given");
      c.maze = value;
      mazeGiven = editing = true;
    } else if (a == "--size") {
      if (c.sizeGiven) return failure("option '--size' given twice");
      // Two values follow as separate arguments, which optionValue cannot take, so they are
      // counted and read here by hand; there is no "--size=" form.
      if (i + 2 >= args.size()) return failure("option '--size' needs a width and a height");
      uint64_t w = 0, h = 0;
      const std::string& wText = args[i + 1];
      const std::string& hText = args[i + 2];
      if (!parseDecimal(wText, w) || !parseDecimal(hText, h))
        return failure("option '--size' needs a width and a height in cells, not '" + wText + "' and '" +
                       hText + "'");
      // Capped before the cast to int64_t, as a number above 2^63 - 1 would come out negative. The
      // cap is still far beyond the 4,194,304 cells the help allows, so an oversized side stays
      // oversized and is refused.
      const char* problem = newMazeSizeProblem(static_cast<int64_t>(std::min<uint64_t>(w, UINT32_MAX)),
                                               static_cast<int64_t>(std::min<uint64_t>(h, UINT32_MAX)));
      // newMazeSizeProblem answers with an empty text when the size is good; only then are the
      // sides cast to int below.
      if (*problem != '\0') return failure("option '--size' " + wText + " " + hText + ": " + problem);
      c.newWidth = static_cast<int>(w);
      c.newHeight = static_cast<int>(h);
      c.sizeGiven = true;
      // Skips the width and the height; the loop's own step then leaves --size behind.
      i += 2;
    } else if (optionValue(args, i, "--screenshot", value, missing)) {
      if (missing) return failure("option '--screenshot' needs a file name");
      if (!c.screenshot.empty()) return failure("option '--screenshot' given twice");
      c.screenshot = value;
    } else {
      return failure("unknown option '" + a + "'");
    }
  }
  // From here the whole line is known. Pack, menu and editor are judged in turn, and each block
  // either fails or returns its action, so a later block need not ask about an earlier one. A new
  // option that does not go with these has to be added to their lists.
  if (packGiven) {
    if (mazeGiven || check || randomGiven || writeSettings || verify || replay || menu || editing ||
        !c.settings.empty() || !c.picture.empty() || !c.fix.empty() || c.seedGiven || saveGiven ||
        c.seekGiven || !c.screenshot.empty() || c.sizeGiven)
      return failure("option '--check-pack' checks a pack alone: no other option or maze with it");
    c.action = CommandLine::Action::CheckPack;
    return c;
  }
  if (menu) {
    // --settings is missing from this list on purpose of the message below: it is the one option
    // the title screen takes.
    if (mazeGiven || check || randomGiven || writeSettings || verify || replay || editing || !c.picture.empty() ||
        !c.fix.empty() || c.seedGiven || saveGiven || c.seekGiven || !c.screenshot.empty() || c.sizeGiven)
      return failure("option '--menu' starts the title screen: no maze and no other option but --settings");
    c.action = CommandLine::Action::Menu;
    return c;
  }
  if (c.sizeGiven && !editing) return failure("option '--size' works only with --edit");
  // mazeGiven is not tested, since --edit sets it itself.
  if (editing && (check || randomGiven || writeSettings || verify || replay || saveGiven || c.seedGiven ||
                  !c.picture.empty() || !c.fix.empty() || c.seekGiven || !c.screenshot.empty()))
    return failure("option '--edit' opens the editor: it takes only --size and --settings");
  if (editing) {
    c.action = CommandLine::Action::Edit;
    return c;
  }
  // Comes after the editor's block, which names --edit in its own message when --seek or
  // --screenshot is given with it.
  if ((c.seekGiven || !c.screenshot.empty()) && !replay)
    return failure(std::string("option '") + (c.seekGiven ? "--seek" : "--screenshot") +
                   "' works only with --replay");
  // A maze is allowed here and so not tested for: a run may be played on an image named on the
  // line.
  if ((verify || replay) && (check || randomGiven || writeSettings))
    return failure(std::string("option '") + (verify ? "--verify" : "--replay") +
                   "' plays a run file: no --check, --random or --write-settings with it");
  if (verify && !c.settings.empty()) return failure("option '--verify' reads no settings: the run has its own");
  if (verify) {
    c.action = CommandLine::Action::Verify;
    return c;
  }
  if (replay) {
    c.action = CommandLine::Action::Replay;
    return c;
  }
  // These options only add to another one and are refused when it was not given. That can be told
  // only now, because "--picture OUT.png --check MAZE" is as good as the other order.
  if (!c.picture.empty() && !check) return failure("option '--picture' works only with --check");
  if (!c.fix.empty() && !check) return failure("option '--fix' works only with --check");
  if (c.seedGiven && !randomGiven) return failure("option '--seed' works only with --random");
  if (saveGiven && !randomGiven) return failure("option '--save' works only with --random");
  if (randomGiven && check) return failure("options '--random' and '--check' do not go together");
  if (randomGiven && mazeGiven)
    return failure("option '--random' makes its own maze; '" + c.maze + "' given too");
  if (writeSettings) {
    // --settings is allowed, as it names the file to be written.
    if (check || mazeGiven || randomGiven)
      return failure("option '--write-settings' takes no maze, no --check and no --random");
    c.action = CommandLine::Action::WriteSettings;
    return c;
  }
  if (check) {
    if (!mazeGiven) return failure("option '--check' needs a maze image");
    c.action = CommandLine::Action::Check;
  }
  // Cannot replace the Check action set above: --save without --random has been refused by now,
  // and so has --random with --check. With neither of them the action stays as the CommandLine
  // began.
  if (saveGiven) c.action = CommandLine::Action::SaveRandom;
  return c;
}

// A macro and not a constant, because the compiler joins neighbouring string literals and helpText
// can so put the usage at the head of its own text. The joining works only with literals.
#define TARVISH_USAGE                                                        \
  "Usage: tarvish [--settings FILE] [MAZE]\n"                                \
  "       tarvish [--settings FILE] --menu\n"                               \
  "       tarvish [--settings FILE] --random N [--seed S] [--save OUT.png]\n" \
  "       tarvish --check MAZE [--picture OUT.png] [--fix FIXED.png]\n"      \
  "       tarvish --check-pack DIR\n"                                       \
  "       tarvish [--settings FILE] --edit MAZE.png [--size W H]\n"         \
  "       tarvish [--settings FILE] --write-settings\n"                      \
  "       tarvish --verify RUN|DIR [MAZE]\n"                                 \
  "       tarvish [--settings FILE] --replay RUN [MAZE] [--seek T]\n"       \
  "               [--screenshot OUT.png]\n"                                  \
  "       tarvish --help | --version\n"

const char* usageText() { return TARVISH_USAGE; }

// The usage and the help form a single literal that lasts as long as the program, so the caller
// must not free it. Limits such as 5 to 2047 for --random and the largest seed are typed out here
// and again in the parser's error messages; a limit that changes has to be changed in both.
const char* helpText() {
  return TARVISH_USAGE
         "\n"
         "A first-person 3-D maze game. It plays the maze image MAZE, or the shipped\n"
         "maze without one: every pixel is a cell, black (0, 0, 0) a wall, white\n"
         "(255, 255, 255) grass, red (255, 0, 0) the start, blue (0, 0, 255) blue floor,\n"
         "yellow (255, 255, 0) a goal cell; any other colour is an empty cell. A floor\n"
         "cell on the image's border is an exit. MAZE is relative to the working\n"
         "directory.\n"
         "\n"
         "  --menu              start at the title screen: the campaign, random mazes,\n"
         "                      a maze image chosen in the game, the recent mazes, the\n"
         "                      settings and the controls, all with the keyboard alone\n"
         "                      (or the mouse); Escape in play opens the pause menu\n"
         "  --random N          play a fresh random maze of N x N cells (N odd, 5 to 2047),\n"
         "                      the start in the top-left room and one exit on the border,\n"
         "                      as far from the start as the maze allows. The seed is\n"
         "                      printed; after an escape, N plays the next seed's maze\n"
         "  --seed S            with --random: the maze's seed, a whole number from 0 to\n"
         "                      18446744073709551615 (without one, a seed is drawn); the\n"
         "                      same N and S give the same maze on every machine\n"
         "  --save OUT.png      with --random: write the maze as a PNG instead of playing\n"
         "                      it (no window); exit status 0 when written, 1 when not\n"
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
         "  --check-pack DIR    check a pack of mazes (a folder with a pack.ini and its\n"
         "                      images): every maze playable with a reachable way out, no\n"
         "                      maze twice, par times that can be beaten and are no more\n"
         "                      than an hour; exit status 0 when it is playable, 1 with\n"
         "                      problems, 2 when the pack or a maze of it cannot be read\n"
         "  --edit MAZE.png     open the maze editor on MAZE.png (a new maze when it is not\n"
         "                      there: 41 x 41 cells of floor inside a border of wall):\n"
         "                      paint walls, floor, water, the start and goals, see the\n"
         "                      checker's verdict as you draw, save (Ctrl+S) and play it\n"
         "                      (F5 from the start, F6 from the cell under the pointer)\n"
         "  --size W H          with --edit: a new maze of W x H cells (each side 3 or\n"
         "                      more, at most 4,194,304 cells in all)\n"
         "  --settings FILE     read the settings from FILE instead of\n"
         "                      $XDG_CONFIG_HOME/tarvish/settings.ini\n"
         "                      (~/.config/tarvish/settings.ini without XDG_CONFIG_HOME)\n"
         "  --write-settings    write a settings file of the defaults, every setting\n"
         "                      explained, where the settings are read from; never over\n"
         "                      a file that is there\n"
         "  --verify RUN        play the run file RUN again without a window, on MAZE or\n"
         "                      else the maze it was played on, and say in one line the\n"
         "                      maze, the time and whether it holds: exit status 0 when it\n"
         "                      does, 1 when it does not (the tick it parts from the run\n"
         "                      at, or the maze changed since), 2 for a file that is not a\n"
         "                      run file. Given a folder, every run file in it and below,\n"
         "                      as a table sorted by time. Won runs are kept in\n"
         "                      $XDG_DATA_HOME/tarvish/runs/\n"
         "  --replay RUN        watch the run file RUN played in the window (on MAZE, or\n"
         "                      its own): P pauses, [ and ] halve and double the speed\n"
         "                      (a quarter to eight times), . steps a tick, Left and\n"
         "                      Right seek ten seconds, Home and End the start and the\n"
         "                      end, Z and the free camera look round; Escape leaves\n"
         "  --seek T            with --replay: start at tick T (60 a second)\n"
         "  --screenshot OUT.png\n"
         "                      with --replay: write the frame at tick T (the run's end\n"
         "                      without --seek) as a PNG, and end\n"
         "  -h, --help          print this help and exit\n"
         "  --version           print the version and exit\n"
         "  --                  end of options: a maze whose name begins with '-' follows\n"
         "\n"
         "A mistake on the command line prints one line and the usage on standard\n"
         "error and exits with status 2.\n";
}
