/*
 * Turns a maze image into a printed report, a verdict and, if a path was given, a PNG of the maze.
 * runCheckCommand starts Allegro, hands over to check() and shuts Allegro down again. check()
 * refuses an unusable picture path, loads the cells, has checkMaze analyse them, prints the
 * findings, writes the picture and prints the verdict last. The format helpers keep no state: each
 * reads the same MazeReport and appends to the string it is given, so their order of calls is the
 * order of the text. Lists in the report may be shorter than the counts beside them, and the text
 * says how many entries were left out.
 */
#include "app/CheckCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include "base/AtomicFile.h"
#include "base/PrintablePath.h"
#include "world/MazeCheckPicture.h"
#include "world/MazeImage.h"

namespace {

// The attribute lets the compiler check the arguments against the format: parameter 2 is the
// format string and the values start at 3. It stands on a declaration of its own because GCC does
// not take it in this place on a definition.
void appendf(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendf(std::string& out, const char* format, ...) {
  va_list args, again;
  va_start(args, format);
  va_copy(again, args);
  // The first pass only measures. It uses up `args`, so the second pass needs the copy made above.
  // A result of zero or less appends nothing.
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n > 0) {
    size_t at = out.size();
    // vsnprintf also writes a closing NUL, so the string grows by one extra byte for it and is
    // then cut back. Appending "(1, 2)" to 10 characters grows the string to 17 and leaves it at
    // 16.
    out.resize(at + static_cast<size_t>(n) + 1);
    std::vsnprintf(&out[at], static_cast<size_t>(n) + 1, format, again);
    out.resize(at + static_cast<size_t>(n));
  }
  va_end(again);
}

std::string cell(CellPos c) {
  // The longest case, "(-2147483648, -2147483648)", is 26 characters and a NUL, so 27 of the 32
  // bytes.
  char text[32];  // two ints, a comma and brackets
  std::snprintf(text, sizeof text, "(%d, %d)", c.x, c.y);
  return text;
}

// "(1, 2), (3, 4) and 12 more": the listed cells, and how many were not listed.
std::string cells(const std::vector<CellPos>& listed, int64_t count) {
  std::string out;
  for (size_t i = 0; i < listed.size(); ++i) out += (i ? ", " : "") + cell(listed[i]);
  // `count` is the full total, while `listed` may hold only the first few cells. With 2 listed and
  // a count of 14 the text ends in "and 12 more"; with equal numbers nothing is added.
  if (count > static_cast<int64_t>(listed.size()))
    out += " and " + std::to_string(count - static_cast<int64_t>(listed.size())) + " more";
  return out;
}

// Both forms are passed whole, so a verb can change with the noun, as in "1 colour that means" and
// "2 colours that mean". Zero takes the `many` form.
std::string plural(int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// A kind without an entry in the colour table comes back as null and is named "empty".
const char* kindName(CellKind kind) {
  const CellColour* c = cellColourOf(kind);
  return c ? c->kindName : "empty";
}

// Writes exactly one line, by how the start was found. The first two cases return early, so the
// code after them deals with a red start only.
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
  // The start is taken out of the listed reds, and one is taken off the total to match. With three
  // reds all listed, two remain against a count of 2, so no "more" appears. If the list was cut
  // short before reaching the start, nothing is removed here and the start is rightly among those
  // not listed, which the lowered total leaves out.
  std::vector<CellPos> others;
  for (CellPos c : r.reds.first)
    if (!(c == CellPos{s.x, s.y})) others.push_back(c);
  appendf(out, "Start: %s, the last of %lld red cells in reading order; the others are only red "
               "floor: %s.\n", cell({s.x, s.y}).c_str(), static_cast<long long>(r.reds.count),
          cells(others, r.reds.count - 1).c_str());
}

// Two lists can be cut short here: the colours themselves, and the cells shown for each colour.
// cells() reports the second, the "... and" line the first.
void formatColours(const MazeReport& r, std::string& out) {
  if (r.strayColourCount == 0) {
    out += "Colours that mean nothing: none.\n";
    return;
  }
  appendf(out, "Colours that mean nothing: %s in %s, which the game leaves empty (no floor, "
               "solid):\n", plural(r.strayColourCount, "colour", "colours").c_str(),
          plural(r.strayCellCount, "cell", "cells").c_str());
  int64_t listedCells = 0;
  for (const StrayColour& s : r.strayColours) {
    // Adds the colour's full cell count, not the number of positions printed, so that the
    // subtraction below leaves just the cells of unlisted colours. With 100 stray cells and 90
    // belonging to listed colours, the last line speaks of 10.
    listedCells += s.cells.count;
    appendf(out, "  (%d, %d, %d): %s: %s.", s.red, s.green, s.blue,
            plural(s.cells.count, "cell", "cells").c_str(), cells(s.cells.first, s.cells.count).c_str());
    // The near miss is optional: null means there is no meaningful colour to suggest.
    if (s.nearMiss != nullptr)
      appendf(out, " Nearly %s (%d, %d, %d), %s off.", s.nearMiss->colourName, s.nearMiss->red,
              s.nearMiss->green, s.nearMiss->blue, plural(s.nearMissSteps, "step", "steps").c_str());
    out += "\n";
  }
  int64_t moreColours = r.strayColourCount - static_cast<int64_t>(r.strayColours.size());
  if (moreColours > 0)
    appendf(out, "  ... and %s more in %s.\n", plural(moreColours, "colour", "colours").c_str(),
            plural(r.strayCellCount - listedCells, "cell", "cells").c_str());
  out += "  The usual cause is anti-aliasing or a colour profile: draw with a hard-edged pencil "
         "and save a plain PNG with exact colours.\n";
}

void formatReach(const MazeReport& r, std::string& out) {
  // A maze without floor is handled first, as it would otherwise be reported as a start that
  // reaches all 0 floor cells.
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

// Also speaks for goal cells when the border has no exit, since formatGoals stays silent if there
// are none. A maze with neither gets its warning text here.
void formatExits(const MazeReport& r, std::string& out) {
  if (r.exits.count == 0) {
    out += r.goals.count > 0 ? "Exits: none on the border; a goal cell wins the run.\n"
                             : "Exits: no exit and no goal cell: the maze has no goal.\n";
    return;
  }
  // The path holds cells, start included, so its steps are one fewer: 5 cells are 4 steps. An
  // empty path gives -1 and a start that is itself an exit gives 0, which is why the size is made
  // signed before the subtraction and 0 is tested first below.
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
  // This leaves the line open after a space; one of the three branches below finishes it with a
  // sentence and the newline.
  appendf(out, "Exits: %s on the border: %s. ", plural(r.exits.count, "floor cell", "floor cells").c_str(),
          cells(r.exits.first, r.exits.count).c_str());
  if (steps == 0)
    out += "The start is one itself.\n";
  else if (r.exitReachable())
    appendf(out, "The nearest, %s, is %s from the start.\n", cell(r.pathToExit.back()).c_str(),
            plural(steps, "step", "steps").c_str());
  else
    out += "None can be reached from the start.\n";
}

// Follows the pattern of formatExits, but for the goal cells and the path to the nearest one.
void formatGoals(const MazeReport& r, std::string& out) {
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
  // The first entry follows the colon directly and later ones are set off by a semicolon. The line
  // is closed only after the count of unlisted pixels.
  for (size_t i = 0; i < r.firstTranslucent.size(); ++i) {
    const TranslucentPixel& p = r.firstTranslucent[i];
    appendf(out, "%s %s alpha %d, read as (%d, %d, %d), %s", i ? ";" : "", cell(p.cell).c_str(),
            p.alpha, p.red, p.green, p.blue, kindName(p.kind));
  }
  int64_t more = r.translucentCount - static_cast<int64_t>(r.firstTranslucent.size());
  if (more > 0) appendf(out, "; and %lld more", static_cast<long long>(more));
  out += ".\n";
}

// Gives a phrase without a full stop, since formatVerdict joins several into one sentence. The
// switch has no default, so a compiler with switch warnings on can point out a new enumerator that
// lacks a phrase.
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
  return "";
}

std::string warningText(const MazeReport& r, MazeWarning w) {
  switch (w) {
    case MazeWarning::NoExit: return "no exit and no goal cell";
    case MazeWarning::SeveralReds: return std::to_string(r.reds.count) + " red cells";
    case MazeWarning::Translucent:
      return plural(r.translucentCount, "pixel", "pixels") + " not opaque";
  }
  return "";
}

// Compares device and inode rather than names, so a symbolic link, a hard link or another spelling
// of the path still counts as the same file. If either path cannot be examined, such as a picture
// that does not exist yet, the answer is false.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Writes the picture as a PNG, whatever the name's ending, through a
// temporary file beside it (base/AtomicFile.h): a failed write leaves no
// half picture, an older picture of that name stays as it was, and a
// device, pipe or folder of that name is refused, never replaced.
// On failure `why` says what went wrong, when the system said.
bool writePicture(const CheckPicture& pic, const std::string& path, std::string& why) {
  // libpng refuses a side longer than this; a maze of 1 x 1,500,000 cells is
  // allowed, but its picture cannot be a PNG.
  constexpr int kLongestPngSide = 1000000;
  if (pic.width > kLongestPngSide || pic.height > kLongestPngSide) {
    why = "it would be " + std::to_string(pic.width) + " x " + std::to_string(pic.height) +
          " pixels, and a PNG's side may be at most " + std::to_string(kLongestPngSide);
    return false;
  }
  // These settings are Allegro's defaults for each new bitmap, so they are saved, changed for one
  // creation and put back before the result is even tested. A memory bitmap is asked for because
  // the command opens no display.
  int flags = al_get_new_bitmap_flags(), format = al_get_new_bitmap_format();
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
  ALLEGRO_BITMAP* bitmap = al_create_bitmap(pic.width, pic.height);
  al_set_new_bitmap_flags(flags);
  al_set_new_bitmap_format(format);
  // `why` stays as it was here and after a failed lock; the caller then prints the failure without
  // a reason.
  if (bitmap == nullptr) return false;
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  if (region == nullptr) {
    al_destroy_bitmap(bitmap);
    return false;
  }
  for (int y = 0; y < pic.height; ++y) {
    // The pitch is the distance in bytes between rows and can be negative or wider than the
    // pixels, so the offset is worked out in a signed, wide type.
    uint8_t* row = static_cast<uint8_t*>(region->data) + static_cast<ptrdiff_t>(y) * region->pitch;
    // The cast comes first so that the whole product is computed in size_t. Row 20,000 of a
    // picture 40,000 wide starts at byte 2,400,000,000, more than a 32-bit int can hold.
    const uint8_t* in = &pic.rgb[static_cast<size_t>(y) * pic.width * 3];
    for (int x = 0; x < pic.width; ++x) {
      // This pixel format has its bytes in the order red, green, blue, alpha on every machine. The
      // source has three bytes a pixel and the bitmap four, so alpha is filled in as opaque.
      row[4 * x] = in[3 * x];
      row[4 * x + 1] = in[3 * x + 1];
      row[4 * x + 2] = in[3 * x + 2];
      row[4 * x + 3] = 255;
    }
  }
  al_unlock_bitmap(bitmap);

  AtomicFileWriter writer(path);
  why = writer.failure();
  // Allegro's writer closes the descriptor it is given: it gets a copy, and
  // the temporary is flushed and renamed through the original.
  int copy = writer.fd() >= 0 ? dup(writer.fd()) : -1;
  ALLEGRO_FILE* file = copy >= 0 ? al_fopen_fd(copy, "wb") : nullptr;
  if (file == nullptr && copy >= 0) {
    // The reason is read before close(), which may change errno. The copy is still ours to close,
    // as al_fopen_fd does not take it over when it fails.
    why = std::strerror(errno);
    close(copy);
  }
  bool ok = file != nullptr && al_save_bitmap_f(file, ".png", bitmap);
  if (file != nullptr) {
    // al_fclose comes first in the condition so that the file is closed even after a failed save.
    // Its result counts too, because buffered bytes may be written only at that point.
    ok = al_fclose(file) && ok;
    if (!ok && why.empty()) why = al_get_errno() != 0 ? std::strerror(al_get_errno()) : "";
  }
  al_destroy_bitmap(bitmap);
  if (!ok) return false;  // the writer removes its temporary
  // An empty string from commit() means success; otherwise it holds the reason passed back to the
  // caller.
  why = writer.commit();
  return why.empty();
}

int check(const std::string& maze, const std::string& picturePath) {
  // The printable forms are for messages only; files are opened by the paths as given.
  std::string shownMaze = printablePath(maze), shownPicture = printablePath(picturePath);
  std::printf("Checking maze image: %s\n", shownMaze.c_str());
  // Must come before anything is written, or the picture could replace the very image being
  // checked.
  if (!picturePath.empty() && sameFile(maze, picturePath)) {
    std::printf("The picture %s would overwrite the maze image; nothing checked.\n",
                shownPicture.c_str());
    return 2;
  }
  // A picture that could never be written is refused before the work.
  if (!picturePath.empty()) {
    std::string problem = writeTargetProblem(picturePath);
    if (!problem.empty()) {
      std::printf("Could not write the picture to %s: %s; nothing checked.\n",
                  shownPicture.c_str(), problem.c_str());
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

  MazeReport report = checkMaze(cells, width, height);
  std::fputs(formatMazeReport(report).c_str(), stdout);
  // The maze alone decides between 0 and 1. A picture that fails later turns either into 2, but
  // the report and the verdict are printed all the same.
  int status = report.playable() ? 0 : 1;
  if (!picturePath.empty()) {
    CheckPicture pic = drawCheckPicture(cells, report);
    std::string why;
    if (writePicture(pic, picturePath, why)) {
      std::printf("Picture: %s, %s a cell.\n", shownPicture.c_str(),
                  plural(pic.scale, "pixel", "pixels").c_str());
    } else {
      std::printf("Could not write the picture to %s%s%s.\n", shownPicture.c_str(),
                  why.empty() ? "" : ": ", why.c_str());
      status = 2;
    }
  }
  std::fputs(formatVerdict(report).c_str(), stdout);
  return status;
}

}  // namespace

std::string formatMazeReport(const MazeReport& r) {
  std::string out;
  appendf(out, "Size: %d x %d cells. Cells are given as (column, row), from (0, 0) at the "
               "top-left.\n", r.width, r.height);
  // The casts match %lld whatever type the counts have, since a 64-bit integer is `long` on some
  // platforms and `long long` on others.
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

// Warnings are shown only when there are no problems. Two problems might read "Verdict: 2
// problems: no red start; 3 floor cells out of reach.", and a single warning "Verdict: playable,
// but: 3 red cells."
std::string formatVerdict(const MazeReport& r) {
  std::vector<MazeProblem> problems = r.problems();
  std::vector<MazeWarning> warnings = r.warnings();
  std::string out;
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

int runCheckCommand(const std::string& maze, const std::string& picture) {
  // No atexit hook: the system is shut down here, before main returns.
  if (!al_install_system(ALLEGRO_VERSION_INT, nullptr)) {
    std::printf("Could not start Allegro; nothing checked.\n");
    return 2;
  }
  // The image addon supplies the PNG reading and writing used in check(), so it starts after the
  // system and is shut down before it.
  al_init_image_addon();
  int status = check(maze, picture);
  al_shutdown_image_addon();
  al_uninstall_system();
  return status;
}
