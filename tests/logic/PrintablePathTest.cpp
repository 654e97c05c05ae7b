/*
 * Checks printablePath in two passes: a table of whole strings with their exact output, then each
 * byte value alone, held to general rules. The table covers what depends on neighbouring bytes,
 * such as multi-byte UTF-8, which the single-byte pass cannot reach.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/PrintablePath.h"

// Ordinary paths print as they are; whatever could start a line or drive a
// terminal is escaped, and nothing is lost or merged on the way.
TEST(PrintablePath, EscapesWhatCouldForgeALine) {
  using namespace std::string_literals;
  // The strings are std::string so that the NUL row, built with the s suffix, keeps its full three
  // bytes. Some literals are split because a hex escape would swallow following hex digits.
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ordinary", "assets/mazes/maze_02.png", "assets/mazes/maze_02.png"},
      {"spaces and punctuation", "my mazes/#1 (final) 'b'.png", "my mazes/#1 (final) 'b'.png"},
      {"accented letters", "labyrinthe_\xc3\xa9t\xc3\xa9.png", "labyrinthe_\xc3\xa9t\xc3\xa9.png"},
      {"four-byte character", "\xf0\x9f\x90\x89.png", "\xf0\x9f\x90\x89.png"},
      {"backslash stays", "a\\nb.png", "a\\nb.png"},
      {"a forged line", "m.png\nGame successfully ended", "m.png\\nGame successfully ended"},
      {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
      {"terminal escape", "\x1b[2Jx.png", "\\x1b[2Jx.png"},
      {"delete and bell", "a\x7f\x07", "a\\x7f\\x07"},
      {"a NUL byte", "a\0b"s, "a\\x00b"},
      {"a byte that is not UTF-8", "a\xff.png", "a\\xff.png"},
      {"a lone continuation byte", "\x9b[31m", "\\x9b[31m"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a sequence cut short at the end", "a\xe2\x82", "a\\xe2\\x82"},
      {"a C1 control in UTF-8", "\xc2\x9b" "31m", "\\xc2\\x9b" "31m"},
      {"a line separator", "a\xe2\x80\xa8" "b", "a\\xe2\\x80\\xa8" "b"},
      {"a right-to-left override", "gnp.\xe2\x80\xae" "exe", "gnp.\\xe2\\x80\\xae" "exe"},
      {"a surrogate half", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(printablePath(c.in), c.out) << c.name;
  // Every byte value, alone: nothing printed is a control byte.
  for (int b = 0; b < 256; ++b) {
    std::string out = printablePath(std::string(1, static_cast<char>(b)));
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // below 0x20.
    for (char c : out) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << b;
    // Only 0x20 to 0x7e stay one character; a lone 0xff is not UTF-8 and becomes the four
    // characters \xff.
    EXPECT_EQ(out.size() == 1, b >= 0x20 && b < 0x7f) << b;
  }
}
