/*
 * Keeps the prompt's line of UTF-8 text, makes the question shown around it, and reads a typed
 * maze size into two numbers. type() adds a character whole or not at all, and erase() takes one
 * off with all its bytes. parseMazeSize() uses none of the prompt's state and writes width and
 * height only when it succeeds.
 */
#include "app/EditorPrompt.h"

#include <cctype>

#include "world/MazeEdit.h"

void EditorPrompt::type(int c) {
  // Surrogates and values past 0x10FFFF have no UTF-8 form.
  if (c < 32 || c == 127 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return;
  std::string bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    // Two bytes: 0xE9 gives 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29).
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  if (text.size() + bytes.size() <= kLongest) text += bytes;
}

void EditorPrompt::erase() {
  // Back over the continuation bytes (10xxxxxx) to the character's first.
  while (!text.empty()) {
    const unsigned char last = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

std::string EditorPrompt::shown() const {
  switch (asks) {
    case Asks::SaveAs: return "Save as (Enter saves, Escape gives up): " + text + "_";
    case Asks::NewMaze: return "New maze, width x height (Enter makes it, Escape gives up): " + text + "_";
    case Asks::Nothing: break;
  }
  return "";
}

bool parseMazeSize(const std::string& text, int& width, int& height, std::string& why) {
  // Two runs of digits, with spaces, an x or both between them and nothing else.
  int64_t sides[2] = {0, 0};
  int found = 0;
  size_t i = 0;
  auto skipSpaces = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  };
  skipSpaces();
  while (found < 2 && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    int64_t v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      v = v * 10 + (text[i] - '0');
      // Held one past the limit at every digit, so a long run of digits cannot overflow.
      if (v > kMaxMazeCells) v = kMaxMazeCells + 1;  // too large either way
      ++i;
    }
    sides[found++] = v;
    skipSpaces();
    // The x is taken only after the first number, so "41 x 41 x" leaves a character over and is
    // refused, as is "41" alone.
    if (found == 1 && i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
      ++i;
      skipSpaces();
    }
  }
  if (found != 2 || i != text.size()) {
    why = "give the width and the height, such as 41 x 41";
    return false;
  }
  const char* problem = newMazeSizeProblem(sides[0], sides[1]);
  if (*problem != '\0') {
    why = problem;
    return false;
  }
  width = static_cast<int>(sides[0]);
  height = static_cast<int>(sides[1]);
  return true;
}
