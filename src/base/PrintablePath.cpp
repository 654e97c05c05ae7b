/*
 * Makes text printable in one pass from left to right: ASCII is settled byte by byte, while
 * anything from 0x80 up is measured by a strict UTF-8 decoder, whose code point decides between
 * copying the sequence and spelling out its bytes in hex. The index moves on by at least one byte
 * each round, so the pass ends on any input.
 */
#include "base/PrintablePath.h"

#include <cstdint>

namespace {

void appendHex(std::string& out, unsigned char byte) {
  static const char digits[] = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xf];
}

// The length of the valid UTF-8 sequence at text[i] (2 to 4), or 0.
size_t utf8Length(std::string_view text, size_t i, uint32_t& code) {
  unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length;
  uint32_t least;  // the smallest code point of that length: no overlong forms
  // Leads 0xc0 and 0xc1 could only begin overlong forms, so they are left out.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, least = 0x80, code = lead & 0x1f;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, least = 0x800, code = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, least = 0x10000, code = lead & 0x07;
  else return 0;
  // The caller keeps i below the size, so the subtraction cannot wrap.
  if (text.size() - i < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xc0) != 0x80) return 0;
    code = code << 6 | (c & 0x3f);
  }
  // The bytes e0 80 af decode to 0x2f, below the 0x800 that three bytes must reach, and are
  // refused.
  if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return 0;
  return length;
}

bool controlsALine(uint32_t code) {
  return (code >= 0x80 && code <= 0x9f) || code == 0x2028 || code == 0x2029 ||
         (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string printablePath(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\n') {
      out += "\\n", ++i;
    } else if (c == '\r') {
      out += "\\r", ++i;
    } else if (c == '\t') {
      out += "\\t", ++i;
    } else if (c < 0x80) {
      appendHex(out, c), ++i;  // the other controls and DEL
    } else {
      uint32_t code = 0;
      size_t length = utf8Length(text, i, code);
      if (length == 0) {
        // Only this byte is given up; the next is tried afresh as a lead.
        appendHex(out, c), ++i;
      } else {
        for (size_t k = 0; k < length; ++k) {
          if (controlsALine(code)) appendHex(out, static_cast<unsigned char>(text[i + k]));
          else out += text[i + k];
        }
        i += length;
      }
    }
  }
  return out;
}
