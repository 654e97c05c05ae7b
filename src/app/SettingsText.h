#pragma once
#include <string>
#include <vector>

// The settings file as the player wrote it, read and changed line by line.
//
// Lines are "[section]", "key = value", blank, or comments ("#" or ";"
// first); a line of other text is a key with no value. Keys before any
// section belong to the section "". A key set on several lines counts as
// its last. The file's bytes are kept whole: a UTF-8 byte-order mark
// (which some editors write) is passed over when reading but kept, CRLF
// line ends are read as LF and kept, and a NUL is just a byte of its line.
// set() changes only the bytes of the one value it sets, or adds a line
// (and its section, if the file has none) in the file's own line ends; every
// other byte of the file stays as it was.
class SettingsText {
 public:
  struct Entry {
    std::string section, key, value;  // trimmed of spaces and tabs
    int line = 0;                     // from 1
  };

  explicit SettingsText(std::string bytes = "");

  const std::string& bytes() const { return text; }
  // Every key line, in the file's order.
  const std::vector<Entry>& entries() const { return all; }
  // The line that counts for [section] key: the last; null when none.
  const Entry* find(const std::string& section, const std::string& key) const;
  void set(const std::string& section, const std::string& key, const std::string& value);

 private:
  struct Line {
    size_t begin = 0, end = 0;  // the line's text, its line end left out
    size_t next = 0;            // where the next line begins
    std::string section;        // the section the line is in, or heads
    bool header = false;
    int entry = -1;             // index into `all`, for a key line
    size_t valueBegin = 0, valueEnd = 0;
  };
  void parse();
  std::string text;
  std::vector<Line> lines;
  std::vector<Entry> all;
};
