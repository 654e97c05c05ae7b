// Run files: what is written reads back the same; a long run is small; any
// other bytes are refused with a line that says what is wrong.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/RunFile.h"

namespace {

// Ten minutes of a player: W held down long corridors with Shift now and
// then, the mouse moving in bursts most of the time, a few camera steps and
// a wheel turn or two.
std::vector<TickInput> tenMinutesOfPlay(uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(rng) == 0; };
  std::vector<TickInput> inputs;
  TickInput in;
  int burst = 0;
  for (int t = 0; t < 10 * 60 * 60; ++t) {
    if (chance(90)) in.forward = !in.forward;
    if (chance(200)) in.run = !in.run;
    if (chance(300)) in.left = !in.left;
    if (chance(400)) in.button = !in.button;
    if (chance(2000)) in.firstPerson = !in.firstPerson;
    if (chance(3000)) in.zoom += 1.0f;
    if (burst == 0 && chance(20)) burst = std::uniform_int_distribution<int>(5, 60)(rng);
    in.lookX = burst > 0 ? std::uniform_int_distribution<int>(-12, 12)(rng) : 0;
    in.lookY = burst > 0 && chance(3) ? std::uniform_int_distribution<int>(-4, 4)(rng) : 0;
    if (burst > 0) --burst;
    inputs.push_back(in);
  }
  return inputs;
}

RunFile sampleRun() {
  RunFile run;
  run.gameVersion = "1.0";
  run.mazeHash = 0x0123456789abcdefull;
  run.mazeWidth = 41;
  run.mazeHeight = 41;
  run.randomSize = 41;
  run.randomSeed = 18446744073709551615ull;
  run.mazePath = "levels/my maze.png";
  run.mouseSensitivity = 0.009f;
  run.invertLook = true;
  run.start = RunStart{{6, 0, 6}, {6, 1, 6}, {1, 0, 0}, 1.5707963f, -0.785f, {0, 5, 5}, 10.0f};
  run.result = RunResult::Escaped;
  run.inputs = tenMinutesOfPlay(3);
  run.clockTicks = static_cast<uint32_t>(run.inputs.size()) - 7;
  for (uint32_t t = 0; t < run.inputs.size(); ++t)
    if (checksumKeptAfter(t, static_cast<uint32_t>(run.inputs.size()))) run.checksums.push_back(t * 977u + 5u);
  return run;
}

void expectSame(const RunFile& a, const RunFile& b) {
  EXPECT_EQ(a.gameVersion, b.gameVersion);
  EXPECT_EQ(a.mazeHash, b.mazeHash);
  EXPECT_EQ(a.mazeWidth, b.mazeWidth);
  EXPECT_EQ(a.mazeHeight, b.mazeHeight);
  EXPECT_EQ(a.randomSize, b.randomSize);
  EXPECT_EQ(a.randomSeed, b.randomSeed);
  EXPECT_EQ(a.mazePath, b.mazePath);
  EXPECT_EQ(a.mouseSensitivity, b.mouseSensitivity);
  EXPECT_EQ(a.invertLook, b.invertLook);
  EXPECT_EQ(a.start.position, b.start.position);
  EXPECT_EQ(a.start.boxCenter, b.start.boxCenter);
  EXPECT_EQ(a.start.direction, b.start.direction);
  EXPECT_EQ(a.start.cameraYaw, b.start.cameraYaw);
  EXPECT_EQ(a.start.cameraPitch, b.start.cameraPitch);
  EXPECT_EQ(a.start.cameraPosition, b.start.cameraPosition);
  EXPECT_EQ(a.start.followDistance, b.start.followDistance);
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.clockTicks, b.clockTicks);
  EXPECT_EQ(a.checksums, b.checksums);
  EXPECT_TRUE(a.inputs == b.inputs);
}

}  // namespace

TEST(RunFile, WhatIsWrittenReadsBackTheSame) {
  const RunFile run = sampleRun();
  const std::string bytes = encodeRunFile(run);
  RunFile back;
  std::string why;
  ASSERT_TRUE(decodeRunFile(bytes, back, why)) << why;
  expectSame(run, back);
  // Ten minutes of play in a few tens of kB.
  EXPECT_LT(bytes.size(), 60u * 1024) << bytes.size();

  RunFile empty;  // a run of no ticks at all
  ASSERT_TRUE(decodeRunFile(encodeRunFile(empty), back, why)) << why;
  EXPECT_TRUE(back.inputs.empty());
}

TEST(RunFile, TheChecksumsKeptAreEverySixtiethTickAndTheLast) {
  EXPECT_TRUE(checksumKeptAfter(59, 1000));
  EXPECT_FALSE(checksumKeptAfter(60, 1000));
  EXPECT_TRUE(checksumKeptAfter(119, 1000));
  EXPECT_TRUE(checksumKeptAfter(999, 1000));
  EXPECT_FALSE(checksumKeptAfter(998, 1000));
  EXPECT_TRUE(checksumKeptAfter(0, 1));
}

// Any other bytes: a line that says what is wrong, never a crash, a hang or
// a huge allocation (a count is checked against the bytes there are before
// anything is made of it).
TEST(RunFile, OtherBytesAreRefusedWithTheirReason) {
  const std::string good = encodeRunFile(sampleRun());
  auto withU32 = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return s;
  };
  // Where the counts stand: after the magic, version, game version (1 + 3),
  // hash, size, random, path (2 + 18), mouse (5), start (60), result (5).
  const size_t ticksAt = 8 + 2 + 4 + 8 + 8 + 4 + 8 + 2 + 18 + 5 + 60 + 5;
  const size_t checksumsAt = ticksAt + 4;
  const size_t inputsAt = checksumsAt + 4 + sampleRun().checksums.size() * 8;
  std::string versionTwo = good;
  versionTwo[8] = 2;
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "it is not a run file"},
      {"random bytes", std::string(5000, '\x5a'), "it is not a run file"},
      {"a picture", "\x89PNG\r\n\x1a\n and the rest", "it is not a run file"},
      {"another version", versionTwo, "it is a run file of another version (2, this game reads 1)"},
      {"cut in the header", good.substr(0, 40), "it is cut short in its header"},
      {"cut in the checksums", good.substr(0, checksumsAt + 40), "it is cut short in its checksums"},
      {"cut in the inputs", good.substr(0, good.size() - 10), "it is cut short in its inputs"},
      {"more after the inputs", good + "x", "it goes on after its inputs"},
      {"four billion ticks", withU32(ticksAt, 0xffffffffu), "it claims more ticks than a run can have (four hours)"},
      {"too few checksums", withU32(checksumsAt, 3), "it holds 3 checksums where its ticks have 600"},
      {"a huge input count", withU32(inputsAt, 0xfffffff0u), "its inputs claim more bytes than its ticks can take"},
      {"too large", std::string(kMaxRunFileBytes + 1, 'T'), "it is larger than a run file can be (16 MiB)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunFile out;
    std::string why;
    EXPECT_FALSE(decodeRunFile(c.bytes, out, why));
    EXPECT_EQ(why, c.why);
  }
  // Every cut of a good file is refused, none crashes.
  for (size_t n = 0; n < good.size(); n += 97) {
    RunFile out;
    std::string why;
    EXPECT_FALSE(decodeRunFile(good.substr(0, n), out, why)) << n;
    EXPECT_FALSE(why.empty()) << n;
  }
}

// A byte changed in the inputs still reads: as other inputs, or as damage
// from a tick on. Either way it is the replay that says where the run stops
// holding, not the reading.
TEST(RunFile, AByteChangedInTheInputsStillReads) {
  const RunFile run = sampleRun();
  const std::string good = encodeRunFile(run);
  int differ = 0, damaged = 0;
  for (size_t back = 1; back < 2000; back += 37) {
    std::string bytes = good;
    bytes[bytes.size() - back] = static_cast<char>(bytes[bytes.size() - back] ^ 0x24);
    RunFile changed;
    std::string why;
    ASSERT_TRUE(decodeRunFile(bytes, changed, why)) << back << ": " << why;
    if (!changed.inputsDamage.empty()) {
      ++damaged;
      EXPECT_NE(changed.inputsDamage.find(" at tick "), std::string::npos) << changed.inputsDamage;
    } else {
      differ += !(changed.inputs == run.inputs);
    }
  }
  EXPECT_EQ(differ + damaged, 55);
}

// The inputs' own encoding, against what it must refuse.
TEST(RunFile, TheInputsEncodingRefusesWhatMeansNothing) {
  struct Case {
    const char* name;
    std::string bytes;
    uint32_t ticks;
    const char* why;
    size_t read;  // the inputs read before it
  } cases[] = {
      {"a byte of no meaning", std::string("\x03\xe0", 2), 2, "its inputs hold a byte that means nothing at tick 1", 1},
      {"a full tick's reserved bit", std::string("\xd0", 1), 1, "its inputs hold a byte that means nothing at tick 0", 0},
      {"keys of no meaning", std::string("\xc1\x00\xf0", 3), 1, "its inputs hold keys that mean nothing at tick 0", 0},
      {"repeats past the end", std::string("\x84", 1), 3, "its inputs run past its ticks at tick 0", 0},
      {"more than its ticks", std::string("\x01\x01", 2), 1, "its inputs run past its ticks at tick 1", 1},
      {"fewer than its ticks", std::string("\x01", 1), 2, "its inputs end at tick 1", 1},
      {"a number of six bytes", std::string("\xc2\xff\xff\xff\xff\xff\x01", 7), 1,
       "its inputs hold a number longer than any at tick 0", 0},
      {"cut in a number", std::string("\xc2\xff", 2), 1, "its inputs are cut short at tick 0", 0},
      {"motion beyond any window", std::string("\xc2\xfe\xff\xff\x0f", 5), 1,
       "its inputs move the pointer or the zoom beyond any window at tick 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TickInput> out;
    std::string why;
    EXPECT_FALSE(decodeInputs(c.bytes, c.ticks, out, why));
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(out.size(), c.read);
  }
  // The small token's motion, both ends of its range, and a repeat.
  std::vector<TickInput> ticks(5);
  ticks[0].lookX = -8, ticks[0].lookY = 3;
  ticks[1].lookX = 7, ticks[1].lookY = -4;
  ticks[2].lookX = 8;  // one past: a full token
  ticks[3].forward = true;
  std::vector<TickInput> back;
  std::string why;
  const std::string bytes = encodeInputs(ticks);
  ASSERT_TRUE(decodeInputs(bytes, 5, back, why)) << why;
  EXPECT_TRUE(back == ticks);
  EXPECT_EQ(bytes.size(), 1 + 1 + 2 + 3 + 3u);  // the last lets go of W: a full token
}
