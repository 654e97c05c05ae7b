#pragma once
#include <string>
#include <string_view>

// A path (or any text from outside: a file name, an argument) made safe to
// print on a line of its own. A file name may hold any byte but '/' and NUL:
// printed raw, a newline in it would forge a line of the log ("Game
// successfully ended"), and an escape byte would drive the terminal.
//
// What is escaped, everything else passing through unchanged (so ordinary
// paths, accented letters included, print as they are):
// - the control bytes 0x00 - 0x1f and 0x7f: \n, \r, \t, the rest as \xNN;
// - bytes that are not part of valid UTF-8, as \xNN (in a terminal that is
//   not UTF-8 some of them are controls too);
// - the characters that control a line when written in UTF-8: the C1
//   controls U+0080 - U+009F, the line and paragraph separators U+2028 and
//   U+2029, and the bidirectional overrides and isolates (U+202A - U+202E,
//   U+2066 - U+2069), which can show a line as something it is not; each
//   byte of them as \xNN.
// A backslash is left as it is: the result is for reading, not for parsing
// back, and no backslash can start a new line.
std::string printablePath(std::string_view text);
