/*
 * Holds the file as one string, with an index of byte offsets into it. parse() rebuilds that index
 * from the string at construction and after every edit, so lookups and edits agree with the bytes.
 * set() edits the string directly, which makes all earlier offsets stale until parse() has run
 * again.
 */
#include "app/SettingsText.h"

#include <utility>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// [a, b) of `text` without the spaces and tabs at either end.
void trimRange(const std::string& text, size_t& a, size_t& b) {
  while (a < b && isBlank(text[a])) ++a;
  while (b > a && isBlank(text[b - 1])) --b;
}

}  // namespace

SettingsText::SettingsText(std::string bytes) : text(std::move(bytes)) { parse(); }

void SettingsText::parse() {
  lines.clear();
  all.clear();
  std::string section;
  // Offsets count from the start of the whole text, mark included, so set() can use them as they
  // are.
  size_t at = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int number = 0;
  while (at < text.size()) {
    Line l;
    ++number;
    l.begin = at;
    size_t newline = text.find('\n', at);
    l.next = newline == std::string::npos ? text.size() : newline + 1;
    l.end = newline == std::string::npos ? text.size() : newline;
    if (l.end > l.begin && text[l.end - 1] == '\r') --l.end;
    at = l.next;
    size_t a = l.begin, b = l.end;
    trimRange(text, a, b);
    if (a < b && text[a] == '[') {
      size_t close = text.find(']', a);
      // A header without its bracket, or with the next one only on a later line, takes the rest of
      // its line: "[view" heads view.
      size_t nameEnd = close == std::string::npos || close > b ? b : close;
      size_t nameBegin = a + 1;
      trimRange(text, nameBegin, nameEnd);
      section = text.substr(nameBegin, nameEnd - nameBegin);
      l.header = true;
    } else if (a < b && text[a] != '#' && text[a] != ';') {
      size_t equals = text.find('=', a);
      // With no equals sign the key runs to the line's end and the empty value sits there, which
      // is where set() adds one.
      if (equals == std::string::npos || equals >= b) equals = b;
      size_t keyEnd = equals, valueBegin = equals < b ? equals + 1 : b, valueEnd = b;
      size_t keyBegin = a;
      trimRange(text, keyBegin, keyEnd);
      trimRange(text, valueBegin, valueEnd);
      l.valueBegin = valueBegin;
      l.valueEnd = valueEnd;
      l.entry = static_cast<int>(all.size());
      all.push_back(Entry{section, text.substr(keyBegin, keyEnd - keyBegin),
                          text.substr(valueBegin, valueEnd - valueBegin), number});
    }
    l.section = section;
    lines.push_back(l);
  }
}

// The pointer leads into `all`, so the next set() that changes the text makes it invalid.
const SettingsText::Entry* SettingsText::find(const std::string& section,
                                              const std::string& key) const {
  for (size_t i = all.size(); i-- > 0;)
    if (all[i].section == section && all[i].key == key) return &all[i];
  return nullptr;
}

void SettingsText::set(const std::string& section, const std::string& key,
                       const std::string& value) {
  // The line that counts gets the new value in place of its old one.
  for (size_t i = lines.size(); i-- > 0;) {
    // This reference dies in parse(), hence the return straight after it.
    const Line& l = lines[i];
    if (l.entry < 0 || all[static_cast<size_t>(l.entry)].section != section ||
        all[static_cast<size_t>(l.entry)].key != key)
      continue;
    if (text.compare(l.valueBegin, l.valueEnd - l.valueBegin, value) == 0) return;
    bool hasEquals = text.find('=', l.begin) < l.end;
    text.replace(l.valueBegin, l.valueEnd - l.valueBegin, hasEquals ? value : " = " + value);
    parse();
    return;
  }
  // A new line, in the file's own line ends, after the last line of the
  // section's last stretch that is not blank; or the section anew at the end.
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string line = key + " = " + value + eol;
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].section != section) continue;
    // Steps back over empty lines, so a new key joins its section's text and the gap before the
    // next header stays. The header itself stops the walk in a section with no keys.
    size_t last = i;
    while (last > 0 && lines[last].begin == lines[last].end && !lines[last].header) --last;
    size_t where = lines[last].next;
    // A last line without its line end gets one first.
    bool unended = where == text.size() && (where == 0 || text[where - 1] != '\n');
    text.insert(where, unended ? eol + line : line);
    parse();
    return;
  }
  std::string tail;
  // Ends an unfinished last line, then leaves one empty line: "a = 1" becomes "a = 1", a blank,
  // "[window]", "width = 800".
  if (!text.empty() && text.back() != '\n') tail += eol;
  if (!text.empty()) tail += eol;
  tail += "[" + section + "]" + eol + line;
  text += tail;
  parse();
}
