// A sound file is checked before Allegro's mixer sees it: the header's
// rate, channels, sample size and data length, against what the file holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/SoundFile.h"

namespace {

// Builds small WAV files in memory and checks the exact complaint wavProblem gives for each, an
// empty one meaning playable. A Wav starts as a good file, each table row changes what it needs,
// and bytes() lays the result out as RIFF chunks through the little-endian writers. Damage no
// field can describe is made by cutting or replacing the bytes.
void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i) & 0xFF);
}
void put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

struct Wav {
  // Table rows fill these members by position, so their order matters: Wav{8000, 1, 2, 8} is rate,
  // format, channels, bits.
  uint32_t rate = 22050;
  uint16_t format = 1, channels = 1, bits = 16;
  uint32_t dataHeld = 2000;  // bytes of sound the file holds
  // Signed and 64 bits wide, so that -1 stays distinct from a claim of 0xFFFFFFFF.
  int64_t dataClaimed = -1;  // what its data chunk says; -1: what it holds
  bool junkChunkFirst = false;

  std::string bytes() const {
    std::string fmt;
    put16(fmt, format);
    put16(fmt, channels);
    put32(fmt, rate);
    // Unsigned arithmetic, so the largest rate wraps round instead of overflowing.
    put32(fmt, rate * channels * (bits / 8u));
    put16(fmt, static_cast<uint16_t>(channels * (bits / 8u)));
    put16(fmt, bits);
    std::string body = "WAVE";
    // The size of 3 leaves out the pad byte that keeps chunks even. The explicit 8 is needed
    // because the literal holds zero bytes.
    if (junkChunkFirst) body += std::string("LIST") + std::string("\x03\0\0\0abc\0", 8);
    body += "fmt ";
    put32(body, static_cast<uint32_t>(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, dataClaimed < 0 ? dataHeld : static_cast<uint32_t>(dataClaimed));
    body += std::string(dataHeld, '\x10');
    std::string file = "RIFF";
    // Counts what follows this field, from the bytes really held: 4 + 24 + 8 + 2000 = 2036 by
    // default. A false claim thus stands only in the data chunk.
    put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
  }
};

}  // namespace

TEST(SoundFile, OnlyAPlayableHeaderReachesTheMixer) {
  struct Case {
    const char* what;
    Wav wav;
    const char* problem;  // "" for playable
  } cases[] = {
      {"the shipped kind: 16-bit mono", Wav{}, ""},
      {"8-bit stereo at 8000", Wav{8000, 1, 2, 8}, ""},
      {"192000 a second", Wav{192000}, ""},
      {"a chunk before the format, with its pad byte", [] { Wav w; w.junkChunkFirst = true; return w; }(), ""},
      {"a rate of 4294967295", Wav{4294967295u}, "its rate, 4294967295 a second, is not from 8000 to 192000"},
      {"a rate of 0", Wav{0}, "its rate, 0 a second, is not from 8000 to 192000"},
      {"no channels", Wav{22050, 1, 0}, "it has 0 channels, not one or two"},
      {"three channels", Wav{22050, 1, 3}, "it has 3 channels, not one or two"},
      {"24-bit samples", Wav{22050, 1, 1, 24}, "its samples are 24-bit, not 8- or 16-bit"},
      {"not PCM", Wav{22050, 3}, "not plain PCM"},
      {"a data chunk of no bytes", [] { Wav w; w.dataHeld = 0; return w; }(),
       "it holds no sound (its data chunk is empty)"},
      {"data claiming 0xFFFFFFFF bytes", [] { Wav w; w.dataClaimed = 0xFFFFFFFFu; return w; }(),
       "its header claims 4294967295 bytes of sound, more than the 2000 the file holds"},
      {"data claiming 0x7FFFFFFF bytes", [] { Wav w; w.dataClaimed = 0x7FFFFFFF; return w; }(),
       "its header claims 2147483647 bytes of sound, more than the 2000 the file holds"},
  };
  for (const Case& c : cases) {
    WavFormat f;
    EXPECT_EQ(wavProblem(c.wav.bytes(), &f), c.problem) << c.what;
    if (c.problem[0] == '\0') {
      EXPECT_EQ(f.rate, c.wav.rate) << c.what;
      EXPECT_EQ(f.dataBytes, c.wav.dataHeld) << c.what;
    }
  }
  // Not a WAV at all, cut short inside its header, or too large to be a sound.
  const std::string good = Wav{}.bytes();
  EXPECT_EQ(wavProblem(""), "not a WAV file");
  EXPECT_EQ(wavProblem(std::string("RIFF\x10\0\0\0WAVEjunk", 16)), "it has no format chunk");
  // The format chunk's 16 bytes begin at offset 20, so 30 keeps ten of them and 36 ends right
  // after them.
  EXPECT_EQ(wavProblem(good.substr(0, 30)), "its format chunk is cut short");
  EXPECT_EQ(wavProblem(good.substr(0, 36)), "it has no data chunk");
  // These bytes lack the RIFF signature too, so the expected message also pins that size is judged
  // first.
  EXPECT_EQ(wavProblem(std::string(kMaxSoundFileBytes + 1, 'R')), "it is over 16 MiB, too large for a sound");
}
