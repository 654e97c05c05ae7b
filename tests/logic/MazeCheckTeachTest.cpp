#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MazeRows.h"
#include "cli/CheckCommand.h"
#include "world/MazeCheck.h"
#include "world/MazeCheckPicture.h"
#include "world/TinyFont.h"

// The checker that teaches: the picture's legend and its mark for
// translucent pixels, and the word a lossy file gets.

namespace {

MazeCell cellOf(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  MazeCell c;
  c.red = r, c.green = g, c.blue = b, c.alpha = a;
  return c;
}

// How many pixels of `colour` lie inside `r`.
int64_t countIn(const CheckPicture& pic, PixelRect r, PictureColour colour) {
  int64_t n = 0;
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) n += pic.at(x, y) == colour;
  return n;
}

// What each swatch must show: the colour of its cell or mark, at a pixel
// where the maze's own cells show it (the centre, or the edge for a frame),
// and the cell's colour where the mark leaves it visible.
struct SwatchLook {
  LegendMark mark;
  int x, y;  // inside the 20-pixel swatch
  PictureColour colour;
};
const SwatchLook kLooks[] = {
    {LegendMark::Wall, 10, 10, picture::kWall},
    {LegendMark::Grass, 10, 10, picture::kGrass},
    {LegendMark::StartFloor, 10, 10, picture::kStartFloor},
    {LegendMark::BlueFloor, 10, 10, picture::kBlueFloor},
    {LegendMark::GoalFloor, 10, 10, picture::kGoalFloor},
    {LegendMark::Start, 3, 3, picture::kStart},  // the ring, inside the frame's width
    {LegendMark::Start, 0, 0, picture::kStartFloor},
    {LegendMark::Exit, 0, 10, picture::kExit},
    {LegendMark::Exit, 10, 10, picture::kGrass},
    {LegendMark::Path, 10, 10, picture::kPath},
    {LegendMark::Path, 10, 1, picture::kGrass},
    {LegendMark::Unreachable, 10, 10, picture::kUnreachable},
    {LegendMark::Unreachable, 0, 0, picture::kGrass},
    {LegendMark::Meaningless, 0, 10, picture::kMeaningless},
    {LegendMark::Translucent, 19, 19, picture::kTranslucent},
    {LegendMark::Translucent, 2, 2, picture::kGrass},
};

// Checks every swatch of the picture's legend and that each has its words.
void expectLegendComplete(const CheckPicture& pic) {
  ASSERT_TRUE(pic.hasLegend());
  std::span<const LegendEntry> entries = checkLegendEntries();
  std::set<LegendMark> looked;
  for (const SwatchLook& look : kLooks) {
    size_t k = 0;
    while (k < entries.size() && entries[k].mark != look.mark) ++k;
    ASSERT_LT(k, entries.size()) << "no entry for mark " << int(look.mark);
    PixelRect swatch = legendSwatch(pic, k);
    ASSERT_EQ(swatch.width, kLegendSwatch);
    ASSERT_TRUE(pic.legend.contains(swatch.x, swatch.y));
    ASSERT_TRUE(pic.legend.contains(swatch.x + swatch.width - 1, swatch.y + swatch.height - 1));
    EXPECT_EQ(pic.at(swatch.x + look.x, swatch.y + look.y), look.colour)
        << entries[k].text << " at (" << look.x << ", " << look.y << ")";
    looked.insert(look.mark);
    // Its words, in the text colour, to the right of the swatch.
    PixelRect words{swatch.x + swatch.width + 2, swatch.y,
                    tinyTextWidth(entries[k].text, kLegendTextScale) + 10, swatch.height};
    EXPECT_GT(countIn(pic, words, picture::kText), 20) << entries[k].text;
  }
  EXPECT_EQ(looked.size(), entries.size()) << "an entry of the legend is not looked at";
}

}  // namespace

// Every legend text can be written in the tiny font, and no two of its
// glyphs look alike (a glyph copied over another would read as the wrong
// letter).
TEST(TinyFont, HasEveryLetterOfTheLegendAndNoTwoAlike) {
  for (const LegendEntry& e : checkLegendEntries()) EXPECT_TRUE(tinyFontHas(e.text)) << e.text;
  EXPECT_FALSE(tinyFontHas("a~b"));
  EXPECT_EQ(tinyGlyph('~'), nullptr);
  EXPECT_EQ(tinyGlyph('a'), tinyGlyph('A'));
  std::set<std::vector<uint8_t>> seen;
  int glyphs = 0;
  for (int c = 1; c < 128; ++c) {
    if (c >= 'a' && c <= 'z') continue;  // the capitals again
    const uint8_t* g = tinyGlyph(static_cast<char>(c));
    if (g == nullptr) continue;
    ++glyphs;
    EXPECT_TRUE(seen.insert(std::vector<uint8_t>(g, g + kTinyGlyphHeight)).second) << char(c);
  }
  EXPECT_GE(glyphs, 26 + 10 + 1);  // the capitals, the digits and a space at the least
  EXPECT_EQ(tinyTextWidth("AB", 2), (2 * kTinyGlyphAdvance - 1) * 2);
  EXPECT_EQ(tinyTextWidth("", 2), 0);
}

// The legend lies below a wide maze and to the right of a tall one, in its
// own part of the picture, every swatch drawn and worded; the maze's part
// is drawn as without it.
TEST(CheckPictureLegend, EverySwatchAndItsWords) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    bool below;
    PictureColour topLeft;  // the maze's own top-left pixel
  } cases[] = {
      {"wide", {"#########", "#R.....##", "#########"}, true, picture::kWall},
      {"tall", {"###", "#R#", "#.#", "#.#", "#.#", "###"}, false, picture::kWall},
      {"one cell", {"R"}, true, picture::kExit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MazeRows m = mazeFromRows(c.rows);
    MazeReport r = checkMaze(m.cells, m.width, m.height);
    CheckPicture pic = drawCheckPicture(m.cells, r);
    ASSERT_TRUE(pic.hasLegend());
    EXPECT_EQ(pic.legend.x, c.below ? 0 : pic.mazeWidth);
    EXPECT_EQ(pic.legend.y, c.below ? pic.mazeHeight : 0);
    EXPECT_LE(pic.legend.x + pic.legend.width, pic.width);
    EXPECT_LE(pic.legend.y + pic.legend.height, pic.height);
    EXPECT_EQ(pic.rgb.size(), static_cast<size_t>(pic.width) * pic.height * 3);
    expectLegendComplete(pic);
    // The maze's part shows the maze, and nothing of the legend's text colour.
    EXPECT_EQ(pic.at(0, 0), c.topLeft);
    EXPECT_EQ(countIn(pic, {0, 0, pic.mazeWidth, pic.mazeHeight}, picture::kText), 0);
  }
}

// A wide maze's legend takes as many columns as its width holds, and never
// makes the picture wider than the maze when one column fits.
TEST(CheckPictureLegend, ColumnsFollowTheMazesWidth) {
  MazeRows wide = mazeFromRows({std::string(1024, '#'), "R" + std::string(1023, '.')});
  MazeReport r = checkMaze(wide.cells, wide.width, wide.height);
  CheckPicture pic = drawCheckPicture(wide.cells, r);
  ASSERT_EQ(pic.scale, 1);
  EXPECT_GT(pic.legendColumns, 1);
  EXPECT_EQ(pic.width, 1024);
  EXPECT_LE(pic.legend.height, 200);
  expectLegendComplete(pic);
}

// Long, thin mazes: a legend that would run along the whole length is left
// out, and nothing is drawn that large; a maze long enough to need the full
// length but not too large keeps it.
TEST(CheckPictureLegend, LongThinMazesAreBounded) {
  struct Case {
    int width, height;
    bool legend;
  } cases[] = {
      {1, kMaxMazeCells, false},
      {kMaxMazeCells, 1, false},
      {2048, 2048, true},
      {10, 4000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    std::vector<MazeCell> cells(static_cast<size_t>(c.width) * c.height, cellOf(255, 255, 255));
    cells[0] = cellOf(255, 0, 0);
    MazeReport r = checkMaze(cells, c.width, c.height);
    CheckPicture pic = drawCheckPicture(cells, r);
    EXPECT_EQ(pic.hasLegend(), c.legend);
    EXPECT_LE(static_cast<int64_t>(pic.width) * pic.height,
              std::max<int64_t>(kMaxLegendPicturePixels, static_cast<int64_t>(pic.mazeWidth) * pic.mazeHeight));
    if (!c.legend) {
      EXPECT_EQ(pic.width, pic.mazeWidth);
      EXPECT_EQ(pic.height, pic.mazeHeight);
    }
    EXPECT_EQ(pic.at(0, 0), picture::kStart);
  }
}

// A pixel whose alpha is below 255 gets a corner of its own colour, over
// whatever else its cell shows; an opaque one does not. On cells too small
// for shapes it is the cell's colour, below every other mark.
TEST(CheckPictureLegend, TranslucentPixelsAreMarked) {
  MazeRows m = mazeFromRows({"#####", "#R..#", "#.#.#", "#...#", "#####"});
  auto at = [&](int x, int y) -> MazeCell& { return m.cells[static_cast<size_t>(y) * m.width + x]; };
  at(2, 1).alpha = 128;  // grass, on the way to nowhere
  at(2, 2).alpha = 0;    // a wall
  at(1, 1).alpha = 254;  // the start
  MazeReport r = checkMaze(m.cells, m.width, m.height);
  CheckPicture pic = drawCheckPicture(m.cells, r);
  ASSERT_EQ(pic.scale, 32);
  auto px = [&](int cx, int cy, int dx, int dy) { return pic.at(cx * 32 + dx, cy * 32 + dy); };
  for (auto [cx, cy] : {std::pair{2, 1}, std::pair{2, 2}, std::pair{1, 1}}) {
    SCOPED_TRACE(testing::Message() << cx << ", " << cy);
    EXPECT_EQ(px(cx, cy, 31, 31), picture::kTranslucent);
    EXPECT_EQ(px(cx, cy, 24, 31), picture::kTranslucent);
    EXPECT_NE(px(cx, cy, 16, 16), picture::kTranslucent);  // the cell itself still shows
  }
  EXPECT_EQ(px(2, 2, 16, 16), picture::kWall);
  EXPECT_EQ(px(1, 1, 5, 5), picture::kStart);  // the start's ring stays
  EXPECT_EQ(px(3, 1, 31, 31), picture::kGrass);  // opaque: no corner
  EXPECT_EQ(countIn(pic, {0, 0, pic.mazeWidth, pic.mazeHeight}, picture::kTranslucent),
            3 * countIn(pic, {2 * 32, 1 * 32, 32, 32}, picture::kTranslucent));

  // One to three pixels a cell: a flat colour, the last in precedence.
  // No exit, so no path: (5, 1) is plain grass.
  std::string wall(400, '#'), row1 = "#R" + std::string(397, '.') + "#";
  MazeRows flat = mazeFromRows({wall, row1, wall});
  auto flatAt = [&](int x, int y) -> MazeCell& { return flat.cells[static_cast<size_t>(y) * 400 + x]; };
  flatAt(5, 1).alpha = 100;  // grass
  flatAt(1, 1).alpha = 100;  // the start: its own colour wins
  flatAt(2, 0).alpha = 100;  // a wall
  MazeReport fr = checkMaze(flat.cells, flat.width, flat.height);
  CheckPicture fp = drawCheckPicture(flat.cells, fr);
  ASSERT_EQ(fp.scale, 2);
  EXPECT_EQ(fp.at(5 * 2, 1 * 2), picture::kTranslucent);
  EXPECT_EQ(fp.at(2 * 2 + 1, 1), picture::kTranslucent);
  EXPECT_EQ(fp.at(1 * 2, 1 * 2), picture::kStart);
  EXPECT_EQ(fp.at(6 * 2, 1 * 2), picture::kGrass);
  EXPECT_EQ(fp.at(3 * 2, 0), picture::kWall);
}

// A JPEG always gets a word, even when every colour came through exact;
// its stray colours get the lossy advice instead of anti-aliasing's.
TEST(MazeCheckLossy, AJpegGetsItsOwnAdvice) {
  MazeRows clean = mazeFromRows({"#####", "#R..#", "#.#..", "#####"});
  MazeReport png = checkMaze(clean.cells, clean.width, clean.height, ImageFormat::Png);
  MazeReport jpeg = checkMaze(clean.cells, clean.width, clean.height, ImageFormat::Jpeg);
  EXPECT_TRUE(png.warnings().empty());
  EXPECT_EQ(jpeg.warnings(), std::vector<MazeWarning>{MazeWarning::LossyFormat});
  EXPECT_TRUE(jpeg.playable());
  const std::string formatLine =
      "Format: JPEG, a lossy format: its compression changes colours, so a maze's exact colours "
      "do not survive it. Save mazes as PNG, which keeps every colour exact.\n";
  EXPECT_NE(formatMazeReport(jpeg).find("\n" + formatLine), std::string::npos) << formatMazeReport(jpeg);
  EXPECT_EQ(formatMazeReport(png).find("Format:"), std::string::npos);
  EXPECT_EQ(formatVerdict(jpeg), "Verdict: playable, but: a JPEG, whose compression changes colours.\n");
  EXPECT_EQ(formatVerdict(png), "Verdict: playable.\n");

  MazeRows nudged = mazeFromRows({"#####", "#Rr.#", "#.#.o", "#####"});
  const std::string lossyAdvice =
      "  The cause is the JPEG's lossy compression, which changes colours: save the maze as PNG, "
      "from the drawing rather than from a JPEG.\n";
  const std::string fixAdvice =
      "  --fix FIXED.png writes a copy with the near misses (1 cell) set to their exact colours; a "
      "near-red cell after the start takes its neighbours' kind instead, so that the start never "
      "moves.\n";
  std::string fromJpeg = formatMazeReport(checkMaze(nudged.cells, nudged.width, nudged.height, ImageFormat::Jpeg));
  EXPECT_NE(fromJpeg.find(lossyAdvice), std::string::npos) << fromJpeg;
  EXPECT_EQ(fromJpeg.find("anti-aliasing"), std::string::npos) << fromJpeg;
  EXPECT_NE(fromJpeg.find(fixAdvice), std::string::npos) << fromJpeg;
  std::string fromPng = formatMazeReport(checkMaze(nudged.cells, nudged.width, nudged.height));
  EXPECT_EQ(fromPng.find(lossyAdvice), std::string::npos) << fromPng;
  EXPECT_NE(fromPng.find("anti-aliasing"), std::string::npos) << fromPng;
  EXPECT_NE(fromPng.find(fixAdvice), std::string::npos) << fromPng;
  // Orange alone is no near miss: nothing for --fix to do, and it says nothing.
  MazeRows far = mazeFromRows({"#####", "#R..#", "#.#.o", "#####"});
  std::string farText = formatMazeReport(checkMaze(far.cells, far.width, far.height));
  EXPECT_EQ(farText.find("--fix"), std::string::npos) << farText;
}
