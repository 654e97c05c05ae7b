/*
 * Checks a maze image from the command line and puts the findings into words. `check` first
 * refuses paths that would overwrite the maze or each other, then loads the cells; with a fix path
 * it mends them, writes the copy and reads it back. checkMaze turns the cells into one MazeReport,
 * and everything after draws on that: the format functions append their sentences to a string, the
 * picture marks it, and the exit status starts from its playable(). Status 2 stands for a command
 * that could not do its work, 1 for a maze with problems. The verdict is printed last, even when
 * the picture could not be written.
 */
#include "cli/CheckCommand.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "gfx/ImageEncode.h"
#include "world/MazeCheckPicture.h"
#include "world/MazeImage.h"

namespace {

// The attribute has the compiler check each call's arguments against its format string. GCC
// accepts it in this place on a declaration but not on a definition, so the function is declared
// first. The 2 and 3 are the positions of the format and of the first argument after it.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends printf-style text of any length: a first pass without a buffer only measures it, a
// second writes it straight into the string. When the format fails or yields no text, n is not
// above 0 and `out` stays as it was.
void appendf(std::string& out, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  // A va_list can be walked only once and the measuring pass uses up `args`, so the writing pass
  // needs a copy taken before it.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    size_t at = out.size();
    // vsnprintf ends its text with a NUL, so the string grows by one byte more than the text and
    // is cut back afterwards. For "(3, 4)" n is 6: seven bytes are added and the last one is
    // dropped again.
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<size_t>(n) + 1, format, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

std::string cell(CellPos c) {
  char text[32];  // two ints, a comma and brackets
  // A 32-bit int takes at most 11 characters with its sign, so the longest text is 26 characters,
  // 27 with the NUL, and is never cut short.
  std::snprintf(text, sizeof text, "(%d, %d)", c.x, c.y);
  return text;
}

// "(1, 2), (3, 4) and 12 more": the listed cells, and how many were not listed.
std::string cells(const std::vector<CellPos>& listed, int64_t count) {
  // `count` is the full number, `listed` perhaps only the first of them. Three cells listed out of
  // 15 end in "and 12 more"; when the two numbers agree nothing is added.
  std::string out;
  for (size_t i = 0; i < listed.size(); ++i) out += (i ? ", " : "") + cell(listed[i]);
  if (count > static_cast<int64_t>(listed.size()))
    out += " and " + std::to_string(count - static_cast<int64_t>(listed.size())) + " more";
  return out;
}

std::string cellList(const CellList& list) { return cells(list.first, list.count); }

// Only 1 takes `one`; 0 takes `many`, as in "0 cells". Callers pass whole phrases where the verb
// must agree too, such as "colour that means" and "colours that mean".
std::string plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A kind for which cellColourOf gives null has no colour of its own and is called "empty".
const char* kindName(CellKind kind) {
  const CellColour* c = cellColourOf(kind);
  return c ? c->kindName : "empty";
}

// The kinds without a red start return early, so the code after them may take the start to be a
// red cell and r.reds to describe it and its rivals.
void formatStart(const MazeReport& r, std::string& out) {
  const MazeStart& s = r.start;
  if (s.kind == MazeStart::Kind::None) {
    out += "Start: no red start and no floor; the player will start at the top-left cell's "
           "centre.\n";
    return;
  }
  if (s.kind == MazeStart::Kind::FirstFloor) {
    appendf(out, "Start: no red start; the player will start on the first floor cell instead, "
                 "%s.\n", cell({s.x, s.y}).c_str());
    return;
  }
  if (r.reds.count == 1) {
    appendf(out, "Start: %s.\n", cell({s.x, s.y}).c_str());
    return;
  }
  // The start is the last red cell, while r.reds.first may hold only the first few, so the start
  // may or may not be among them; it is dropped if it is. The count passed on is one less either
  // way. With 12 reds, five listed and the start not one of those, the line shows five "and 6
  // more".
  std::vector<CellPos> others;
  for (CellPos c : r.reds.first)
    if (!(c == CellPos{s.x, s.y})) others.push_back(c);
  appendf(out, "Start: %s, the last of %lld red cells in reading order; the others are only red "
               "floor: %s.\n", cell({s.x, s.y}).c_str(), static_cast<long long>(r.reds.count),
          cells(others, r.reds.count - 1).c_str());
}

void formatColours(const MazeReport& r, std::string& out) {
  if (r.strayColourCount == 0) {
    out += "Colours that mean nothing: none.\n";
    return;
  }
  appendf(out, "Colours that mean nothing: %s in %s, which the game leaves empty (no floor, "
               "solid):\n", plural(r.strayColourCount, "colour", "colours").c_str(),
          plural(r.strayCellCount, "cell", "cells").c_str());
  // Summed over the listed colours so that the closing "... and N more" line can say how many
  // cells the unlisted ones hold: 40 stray cells with 34 under listed colours leave 6.
  int64_t listedCells = 0;
  for (const StrayColour& s : r.strayColours) {
    listedCells += s.cells.count;
    appendf(out, "  (%d, %d, %d): %s: %s.", s.red, s.green, s.blue,
            plural(s.cells.count, "cell", "cells").c_str(), cells(s.cells.first, s.cells.count).c_str());
    // A null nearMiss means there is no meaningful colour to suggest, and the line ends after its
    // cells.
    if (s.nearMiss != nullptr)
      appendf(out, " Nearly %s (%d, %d, %d), %s off.", s.nearMiss->colourName, s.nearMiss->red,
              s.nearMiss->green, s.nearMiss->blue, plural(s.nearMissSteps, "step", "steps").c_str());
    out += "\n";
  }
  // strayColourCount counts all the stray colours, strayColours holds those that are listed, so
  // the difference is what the report leaves out.
  int64_t moreColours = r.strayColourCount - static_cast<int64_t>(r.strayColours.size());
  if (moreColours > 0)
    appendf(out, "  ... and %s more in %s.\n", plural(moreColours, "colour", "colours").c_str(),
            plural(r.strayCellCount - listedCells, "cell", "cells").c_str());
  // A mended copy is a PNG, so its own format no longer shows that the colours came from a JPEG;
  // fixedFromLossy carries that over from the maze it was made from.
  if (isLossyFormat(r.format) || r.fixedFromLossy)
    out += "  The cause is the JPEG's lossy compression, which changes colours: save the maze as "
           "PNG, from the drawing rather than from a JPEG.\n";
  else
    out += "  The usual cause is anti-aliasing or a colour profile: draw with a hard-edged pencil "
           "and save a plain PNG with exact colours.\n";
  // The extra words about red need two things: a near miss of red among the listed colours, and a
  // red start that a further red cell could displace. Without a red start, a near-red cell may
  // itself become the start.
  bool nearRed = false;
  for (const StrayColour& c : r.strayColours)
    nearRed = nearRed || (c.nearMiss != nullptr && c.nearMiss->kind == CellKind::Start);
  if (r.nearMissCellCount > 0)
    appendf(out, "  --fix FIXED.png writes a copy with the near misses (%s) set to their exact "
                 "colours%s.\n", plural(r.nearMissCellCount, "cell", "cells").c_str(),
            nearRed && r.start.kind == MazeStart::Kind::Red
                ? "; a near-red cell after the start takes its neighbours' kind instead, so that "
                  "the start never moves"
                : "");
}

void formatReach(const MazeReport& r, std::string& out) {
  // Tested first, because a maze without floor has no unreachable floor either and would otherwise
  // be told that its start reaches all 0 floor cells.
  if (r.floorCount == 0) {
    out += "Unreachable floor: none; there is no floor.\n";
  } else if (r.unreachable.count == 0) {
    appendf(out, "Unreachable floor: none; the start reaches all %s.\n",
            plural(r.floorCount, "floor cell", "floor cells").c_str());
  } else {
    appendf(out, "Unreachable floor: %lld of %s cannot be reached from the start: %s.\n",
            static_cast<long long>(r.unreachable.count),
            plural(r.floorCount, "floor cell", "floor cells").c_str(),
            cells(r.unreachable.first, r.unreachable.count).c_str());
  }
}

void formatExits(const MazeReport& r, std::string& out) {
  if (r.exits.count == 0) {
    out += r.goals.count > 0 ? "Exits: none on the border; a goal cell wins the run.\n"
                             : "Exits: no exit and no goal cell: the maze has no goal.\n";
    return;
  }
  // The path counts both its ends, so it has one step fewer than cells: a path of one cell is 0
  // steps, the start standing on the exit. An empty path gives -1, which the test for 0 does not
  // mistake for that case.
  int64_t steps = static_cast<int64_t>(r.pathToExit.size()) - 1;
  if (r.exits.count == 1) {
    appendf(out, "Exits: one, %s", cell(r.exits.first[0]).c_str());
    if (steps == 0)
      out += ", the start itself.\n";
    else if (r.exitReachable())
      appendf(out, ", %s from the start.\n", plural(steps, "step", "steps").c_str());
    else
      out += ", and it cannot be reached from the start.\n";
    return;
  }
  appendf(out, "Exits: %s on the border: %s. ", plural(r.exits.count, "floor cell", "floor cells").c_str(),
          cells(r.exits.first, r.exits.count).c_str());
  // The last cell of pathToExit is the exit it leads to, which is how the nearest one gets its
  // name. back() must not be called on an empty path, so it is read only once exitReachable() has
  // said yes.
  if (steps == 0)
    out += "The start is one itself.\n";
  else if (r.exitReachable())
    appendf(out, "The nearest, %s, is %s from the start.\n", cell(r.pathToExit.back()).c_str(),
            plural(steps, "step", "steps").c_str());
  else
    out += "None can be reached from the start.\n";
}

void formatGoals(const MazeReport& r, std::string& out) {
  // Says nothing for a maze without goal cells: formatExits has already mentioned them where their
  // absence matters, in a maze that has no exit either.
  if (r.goals.count == 0) return;
  int64_t steps = static_cast<int64_t>(r.pathToGoal.size()) - 1;
  if (r.goals.count == 1) {
    appendf(out, "Goals: one goal cell, %s", cell(r.goals.first[0]).c_str());
    if (r.goalReachable())
      appendf(out, ", %s from the start.\n", plural(steps, "step", "steps").c_str());
    else
      out += ", and it cannot be reached from the start.\n";
    return;
  }
  appendf(out, "Goals: %s: %s. ", plural(r.goals.count, "goal cell", "goal cells").c_str(),
          cells(r.goals.first, r.goals.count).c_str());
  if (r.goalReachable())
    appendf(out, "The nearest, %s, is %s from the start.\n", cell(r.pathToGoal.back()).c_str(),
            plural(steps, "step", "steps").c_str());
  else
    out += "None can be reached from the start.\n";
}

void formatTranslucent(const MazeReport& r, std::string& out) {
  if (r.translucentCount == 0) return;
  appendf(out, "Transparency: %s with alpha below 255. The game ignores alpha and builds the "
               "colour it reads there:", plural(r.translucentCount, "pixel", "pixels").c_str());
  for (size_t i = 0; i < r.firstTranslucent.size(); ++i) {
    const TranslucentPixel& p = r.firstTranslucent[i];
    // The heading ends in a colon and each entry begins with a space, so the first needs nothing
    // before it and the later ones a semicolon: "there: (1, 2) alpha 128, ...; (3, 4) alpha 0,
    // ...".
    appendf(out, "%s %s alpha %d, read as (%d, %d, %d), %s", i ? ";" : "", cell(p.cell).c_str(),
            p.alpha, p.red, p.green, p.blue, kindName(p.kind));
  }
  int64_t more = r.translucentCount - static_cast<int64_t>(r.firstTranslucent.size());
  if (more > 0) appendf(out, "; and %lld more", static_cast<long long>(more));
  out += ".\n";
}

// Gives a fragment without a full stop: formatVerdict joins the fragments with semicolons and ends
// the sentence.
std::string problemText(const MazeReport& r, MazeProblem p) {
  switch (p) {
    case MazeProblem::NoRedStart: return "no red start";
    case MazeProblem::UnreachableFloor:
      return plural(r.unreachable.count, "floor cell", "floor cells") + " out of reach";
    case MazeProblem::MeaninglessColours:
      return plural(r.strayColourCount, "colour that means", "colours that mean") + " nothing";
    case MazeProblem::NoReachableExit: return "no exit can be reached";
    case MazeProblem::NoReachableGoal: return "no goal cell can be reached";
  }
  // Reached only by a value that is none of the cases. The switch has no default, so a compiler
  // with -Wswitch can point at a new problem that has no words yet.
  return "";
}

// Worded as fragments like the problems, but shown only for a playable maze, after "playable,
// but:".
std::string warningText(const MazeReport& r, MazeWarning w) {
  switch (w) {
    case MazeWarning::NoExit: return "no exit and no goal cell";
    case MazeWarning::SeveralReds: return std::to_string(r.reds.count) + " red cells";
    case MazeWarning::Translucent:
      return plural(r.translucentCount, "pixel", "pixels") + " not opaque";
    case MazeWarning::LossyFormat: return "a JPEG, whose compression changes colours";
  }
  return "";
}

// The lossy format's word, for the report and for the maze a copy is fixed from.
void formatFormat(ImageFormat format, std::string& out) {
  // Appends nothing for a format that keeps colours exact, so callers need not ask first.
  if (isLossyFormat(format))
    out += "Format: JPEG, a lossy format: its compression changes colours, so a maze's exact "
           "colours do not survive it. Save mazes as PNG, which keeps every colour exact.\n";
}

// stat follows symbolic links, so a link and its target count as one file, as do two hard links.
// If either path cannot be looked up the answer is false, which is why samePlace has another test
// for files not there yet.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // An inode number is unique only within its device, so both numbers have to agree.
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// The folder (resolved) and name a path names, for telling two spellings
// of a file that is not there yet apart from two files; "" if its folder
// cannot be found.
std::string resolvedPlace(const std::string& path) {
  // "maze.png" is split into "." and "maze.png", "a/b.png" into "a" and "b.png", and "/b.png" into
  // "/" and "b.png"; without its own case the last would have an empty folder.
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // realpath fails on a path that does not exist, so it is given the folder and not the file,
  // which may still have to be written. With a null buffer it allocates the result, and the caller
  // has to free it.
  char* real = realpath(folder.c_str(), nullptr);
  if (real == nullptr) return "";
  std::string place = std::string(real) + "/" + name;
  std::free(real);
  return place;
}

// Whether two paths would be written as one file.
bool samePlace(const std::string& a, const std::string& b) {
  // The cheap test comes first, then the inodes for files that exist. "out.png" and "./out.png"
  // with neither there yet get past both and are found equal by their resolved places.
  if (a == b || sameFile(a, b)) return true;
  std::string placeA = resolvedPlace(a);
  // Two folders that cannot be found both give "", and that must not pass for the same place.
  return !placeA.empty() && placeA == resolvedPlace(b);
}

// The picture, as a PNG (gfx/ImageEncode.h: whole or not at all, never over
// a device, pipe or folder). Prints its line; false when it could not be
// written.
bool writePicture(const std::vector<MazeCell>& cells, const MazeReport& report,
                  const std::string& path, Palette palette) {
  std::string shown = printablePath(path);
  CheckPicture pic = drawCheckPicture(cells, report, palette);
  // The rows lie end to end with three bytes a pixel, so a row 200 pixels wide starts 600 bytes
  // after the one before. The cast comes before the multiplication, which is then done in
  // ptrdiff_t and not in int. RgbRows gets a bare pointer into `pic`, which has to stay alive
  // through the call.
  std::string why = writePngFile(path, RgbRows{pic.rgb.data(), pic.width, pic.height,
                                               static_cast<ptrdiff_t>(pic.width) * 3, 3});
  // Here, as with writeMazeCells and writeTargetProblem, the string returned is the reason for a
  // failure, and an empty one means there was none.
  if (!why.empty()) {
    std::printf("Could not write the picture to %s: %s.\n", shown.c_str(), why.c_str());
    return false;
  }
  if (pic.hasLegend())
    std::printf("Picture: %s, %s a cell.\n", shown.c_str(), plural(pic.scale, "pixel", "pixels").c_str());
  else
    std::printf("Picture: %s, %s a cell, without its legend: running along so long and thin a "
                "maze it would make the picture too large (the README says what each colour "
                "means).\n", shown.c_str(), plural(pic.scale, "pixel", "pixels").c_str());
  return true;
}

// Mends the maze's cells and writes them to `fixPath` as a PNG, saying what
// changed. False (status 2) when the copy could not be written.
bool writeFixedCopy(std::vector<MazeCell>& cells, int width, int height, ImageFormat format,
                    const std::string& mazePath, const std::string& fixPath, bool& written) {
  std::string formatLine;
  formatFormat(format, formatLine);
  std::fputs(formatLine.c_str(), stdout);
  // Has to be found before fixMazeCells, which changes `cells` in place; afterwards there would be
  // nothing to compare the new start with.
  MazeStart startBefore = findMazeStart(cells, width, height);
  MazeFixCounts counts = fixMazeCells(cells, width, height);
  std::fputs(formatFix(counts).c_str(), stdout);
  // The start never moves: a near miss of red made red would take it (the
  // last red cell in reading order is the start), so one is made red only
  // to give a maze without a red start the one it was drawn with.
  MazeStart startAfter = findMazeStart(cells, width, height);
  if (startAfter.kind == MazeStart::Kind::Red && startBefore.kind != MazeStart::Kind::Red)
    std::printf("The maze has a red start now, %s.\n", cell({startAfter.x, startAfter.y}).c_str());
  if (counts.nearRedToNeighbours > 0)
    std::printf("Near red, but not the start: %s made what most of its neighbours are, not red, "
                "so the start stays at %s.\n",
                plural(counts.nearRedToNeighbours, "cell", "cells").c_str(),
                cell({startAfter.x, startAfter.y}).c_str());
  if (counts.nearRedLeft.count > 0)
    std::printf("Left as they are: %s near red whose neighbours are of no one kind, %s; made red, "
                "%s would move the start from %s.\n",
                plural(counts.nearRedLeft.count, "cell", "cells").c_str(),
                cellList(counts.nearRedLeft).c_str(),
                counts.nearRedLeft.count == 1 ? "it" : "they",
                cell({startAfter.x, startAfter.y}).c_str());
  std::string shown = printablePath(fixPath);
  // Two answers go back: the return value says whether the command may go on, `written` whether
  // there is a new file to read. Mending in place with nothing to change gives true and false, and
  // `check` then goes on with the cells it already has. A copy under another path is written even
  // when nothing changed.
  written = false;
  if (fixPath == mazePath && !counts.changedAnything()) {
    // Mending in place with nothing to mend: the file stays byte for byte.
    std::printf("Nothing to fix: %s is left as it is.\n", shown.c_str());
    return true;
  }
  std::string why = writeMazeCells(fixPath, cells, width, height);
  if (!why.empty()) {
    std::printf("Could not write the fixed copy to %s: %s; nothing checked.\n", shown.c_str(),
                why.c_str());
    return false;
  }
  std::printf("Fixed copy: %s, written as a PNG.\n", shown.c_str());
  written = true;
  return true;
}

int check(const std::string& maze, const std::string& picturePath, const std::string& fixPath,
          Palette palette) {
  // These forms are for messages only; files are opened and compared by the paths as given.
  std::string shownMaze = printablePath(maze), shownPicture = printablePath(picturePath),
              shownFix = printablePath(fixPath);
  std::printf("Checking maze image: %s\n", shownMaze.c_str());
  // sameFile is enough here, as only a maze that exists can be overwritten; one that does not
  // exist fails at loading.
  if (!picturePath.empty() && sameFile(maze, picturePath)) {
    std::printf("The picture %s would overwrite the maze image; nothing checked.\n",
                shownPicture.c_str());
    return 2;
  }
  // The maze is mended in place only when --fix names it exactly as the
  // maze was named: a link to it, a second name (hard link) or another
  // spelling (./maze.png) is taken for a slip.
  if (!fixPath.empty() && fixPath != maze && sameFile(maze, fixPath)) {
    std::printf("The fixed copy %s would overwrite the maze image %s; nothing checked. To mend "
                "the maze in place, give --fix the maze's own path as given: --fix %s\n",
                shownFix.c_str(), shownMaze.c_str(), shownMaze.c_str());
    return 2;
  }
  // Both files are outputs and may not exist yet, so this needs samePlace, which also compares
  // paths that cannot be looked up.
  if (!picturePath.empty() && !fixPath.empty() && samePlace(picturePath, fixPath)) {
    std::printf("The picture and the fixed copy would be the same file, %s; nothing checked.\n",
                shownFix.c_str());
    return 2;
  }
  // A file that could never be written is refused before the work.
  for (const std::string* path : {&picturePath, &fixPath}) {
    // An empty path means that output was not asked for.
    if (path->empty()) continue;
    std::string problem = writeTargetProblem(*path);
    if (!problem.empty()) {
      // The loop runs over the addresses of the two strings, so comparing addresses tells which of
      // them this one is.
      std::printf("Could not write the %s to %s: %s; nothing checked.\n",
                  path == &picturePath ? "picture" : "fixed copy", printablePath(*path).c_str(),
                  problem.c_str());
      return 2;
    }
  }
  // The game's own loader: the cells with their alpha as the file has it.
  std::vector<MazeCell> cells;
  LoadedImage load = loadMazeCells(maze.c_str(), cells);
  if (load.result != ImageLoadResult::Loaded) {
    reportMazeImageFailure(maze.c_str(), load);
    std::printf("Verdict: the game cannot load this image.\n");
    return 2;
  }
  int width = load.size.width, height = load.size.height;
  ImageFormat format = load.size.format;
  bool fixedFromLossy = false;

  if (!fixPath.empty()) {
    bool written = false;
    if (!writeFixedCopy(cells, width, height, format, maze, fixPath, written)) return 2;
    if (written) {
      // What is checked is what was written: the copy, read back from disk.
      std::printf("Checking the fixed copy: %s\n", shownFix.c_str());
      // Refills `cells` from the copy; the size and format below are taken anew as well, so that
      // the report describes the file on disk.
      load = loadMazeCells(fixPath.c_str(), cells);
      if (load.result != ImageLoadResult::Loaded) {
        reportMazeImageFailure(fixPath.c_str(), load);
        std::printf("Verdict: the fixed copy cannot be read back.\n");
        return 2;
      }
      width = load.size.width, height = load.size.height;
      // Must come before the next line, which replaces the maze's format by the copy's. The other
      // way round a copy made from a JPEG would have its stray colours put down to anti-aliasing.
      fixedFromLossy = isLossyFormat(format);
      format = load.size.format;
    }
  }

  MazeReport report = checkMaze(cells, width, height, format);
  report.fixedFromLossy = fixedFromLossy;
  std::fputs(formatMazeReport(report).c_str(), stdout);
  int status = report.playable() ? 0 : 1;
  // A picture that fails turns 0 or 1 into 2, but does not stop the verdict from being printed.
  if (!picturePath.empty() && !writePicture(cells, report, picturePath, palette)) status = 2;
  std::fputs(formatVerdict(report).c_str(), stdout);
  return status;
}

}  // namespace

std::string formatMazeReport(const MazeReport& r) {
  std::string out;
  appendf(out, "Size: %d x %d cells. Cells are given as (column, row), from (0, 0) at the "
               "top-left.\n", r.width, r.height);
  formatFormat(r.format, out);
  // The casts give %lld exactly the type it expects: int64_t is plain long on 64-bit Linux.
  appendf(out, "Cells: %lld wall, %lld grass, %lld start, %lld blue, %lld goal, %lld empty.\n",
          static_cast<long long>(r.count(CellKind::Wall)), static_cast<long long>(r.count(CellKind::Grass)),
          static_cast<long long>(r.count(CellKind::Start)), static_cast<long long>(r.count(CellKind::Blue)),
          static_cast<long long>(r.count(CellKind::Goal)), static_cast<long long>(r.count(CellKind::Empty)));
  formatStart(r, out);
  formatColours(r, out);
  formatReach(r, out);
  formatExits(r, out);
  formatGoals(r, out);
  formatTranslucent(r, out);
  return out;
}

std::string formatVerdict(const MazeReport& r) {
  std::vector<MazeProblem> problems = r.problems();
  std::vector<MazeWarning> warnings = r.warnings();
  std::string out;
  // Problems push warnings out: a maze with both shows only its problems. Two of them read
  // "Verdict: 2 problems: no red start; 3 floor cells out of reach.", while a playable maze with
  // one warning reads "Verdict: playable, but: 2 red cells."
  if (!problems.empty()) {
    out = "Verdict: " + plural(static_cast<int64_t>(problems.size()), "problem", "problems") + ": ";
    for (size_t i = 0; i < problems.size(); ++i) out += (i ? "; " : "") + problemText(r, problems[i]);
  } else {
    out = "Verdict: playable";
    for (size_t i = 0; i < warnings.size(); ++i)
      out += (i ? "; " : ", but: ") + warningText(r, warnings[i]);
  }
  return out + ".\n";
}

std::string formatFix(const MazeFixCounts& counts) {
  std::string out = "Fixed: ";
  std::string snapped;
  for (const CellColour& c : kCellColours) {
    // `snapped` is indexed by the kind's number, so it needs a slot for each kind in kCellColours.
    int64_t n = counts.snapped[static_cast<int>(c.kind)];
    if (n == 0) continue;
    // Only the first entry carries the noun; later ones are a bare number. The strings behind the
    // c_str() calls are temporaries that live until the whole call is done, so the pointers hold
    // while appendf reads them.
    appendf(snapped, "%s%s made %s (%d, %d, %d)", snapped.empty() ? "" : ", ",
            snapped.empty() ? plural(n, "cell", "cells").c_str() : std::to_string(n).c_str(),
            c.colourName, c.red, c.green, c.blue);
  }
  std::string alphas = plural(counts.alphasSet, "alpha", "alphas") + " set to 255";
  // Near-red cells left as they are are near misses too (said below).
  const bool nearLeft = counts.nearRedLeft.count > 0;
  // The three outcomes are colours changed, only alphas changed, and nothing changed. Forty alphas
  // alone give "Fixed: no near misses; 40 alphas set to 255."
  if (!snapped.empty())
    out += snapped + (counts.alphasSet > 0 ? "; " + alphas : "") + ".\n";
  else if (counts.alphasSet > 0)
    out += std::string(nearLeft ? "no colour; " : "no near misses; ") + alphas + ".\n";
  else
    out += nearLeft ? "nothing.\n" : "nothing: there are no near misses, and every alpha is 255.\n";
  if (counts.strayLeft > 0)
    appendf(out, "Left as they are: %s of colours more than %d steps from any meaningful colour, "
                 "too far off to guess at.\n", plural(counts.strayLeft, "cell", "cells").c_str(),
            kNearMissSteps);
  return out;
}

int runCheckCommand(const std::string& maze, const std::string& picture, const std::string& fix,
                    Palette palette) {
  // An empty picture or fix path leaves that step out.
  return check(maze, picture, fix, palette);
}
