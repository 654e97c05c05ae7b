// The editor's line of typing: characters in, control characters out, a
// bounded length, backspace over a whole character; a new maze's size read.
#include <gtest/gtest.h>

#include <string>

#include "app/EditorPrompt.h"

// Drives the prompt and the size parser directly, with no window or game: code points go in and
// UTF-8 bytes are compared, then a table of texts goes through parseMazeSize.
TEST(EditorPrompt, TypedCharactersAreKeptAsUtf8AndBounded) {
  EditorPrompt p;
  p.ask(EditorPrompt::Asks::SaveAs, "maze");
  // 0xD800 is a lone surrogate and 0x110000 lies past Unicode's end, so like the control codes
  // they add nothing; 0xE9, 0x20AC and 0x1F600 add two, three and four bytes.
  for (int c : {int{'.'}, int{'p'}, int{'n'}, int{'g'}, 8, 27, 127, 0x1F, 0xE9, 0x20AC, 0x1F600, 0xD800, 0x110000}) p.type(c);
  EXPECT_EQ(p.text, "maze.png\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  p.erase();  // the four bytes of the last character
  EXPECT_EQ(p.text, "maze.png\xC3\xA9\xE2\x82\xAC");
  p.erase();
  p.erase();
  EXPECT_EQ(p.text, "maze.png");
  EXPECT_NE(p.shown().find("Save as"), std::string::npos);
  for (size_t k = 0; k < EditorPrompt::kLongest + 10; ++k) p.type('a');
  EXPECT_EQ(p.text.size(), EditorPrompt::kLongest);
  p.close();
  EXPECT_FALSE(p.open());
  // One erase could not empty a text of kLongest bytes, so close() must have cleared it.
  p.erase();  // nothing to erase
  EXPECT_EQ(p.text, "");
}

TEST(EditorPrompt, ANewMazesSizeIsTwoSidesWithinTheLimits) {
  struct Case {
    const char* text;
    bool read;
    int width, height;
  };
  // 4096 x 1024 and 2048 x 2048 both make 4194304 cells and pass; 2049 x 2048 makes 2048 more and
  // is refused, though its sides are shorter than 4096.
  const Case cases[] = {
      {"41 x 41", true, 41, 41},  {"16x12", true, 16, 12},     {" 3 3 ", true, 3, 3},
      {"4096 X 1024", true, 4096, 1024}, {"2048 x 2048", true, 2048, 2048},
      {"2049 x 2048", false, 0, 0}, {"2 x 40", false, 0, 0},  {"41", false, 0, 0},
      {"41 x", false, 0, 0},      {"x 41", false, 0, 0},      {"41 x 41 x 2", false, 0, 0},
      {"-5 x 9", false, 0, 0},    {"99999999999999999999 x 5", false, 0, 0}, {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    std::string why;
    EXPECT_EQ(parseMazeSize(c.text, w, h, why), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(w, c.width) << c.text;
      EXPECT_EQ(h, c.height) << c.text;
    } else {
      EXPECT_FALSE(why.empty()) << c.text;
    }
  }
}
