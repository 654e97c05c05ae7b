#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/TickInput.h"

// A run as a file: everything needed to play it again, and to prove it.
//
// The simulation is a function of the level, the settings that change play
// and one input a tick, so a run is those: the maze it was played on (its
// content hash and size, a random maze's size and seed, an image's path as
// it was played), the mouse's sensitivity and inversion, the state the run
// began in, and the input of every tick. The checksum of the state every
// 60 ticks (and at the end) says where a replay parts from the run, and the
// result (won by an exit or a goal, and on which tick) is what a replay
// must arrive at.
//
// The file, little-endian throughout:
//
//   "TARVRUN\n"            magic, 8 bytes
//   u16 version            kRunFileVersion
//   u8 n, n bytes          the game's version
//   u64 hash, u32 w, u32 h the maze's content hash and size
//   u32 size, u64 seed     a random maze's (size 0: an image)
//   u16 n, n bytes         the image's path as it was played (may be empty)
//   f32, u8                the mouse's sensitivity, its vertical inversion
//   15 x f32               the start (RunStart, in its order)
//   u8 result, u32 clock   how the run ended (RunResult) and its clock's ticks
//   u32 ticks              the inputs, one a tick
//   u32 n, n x u64         the state's checksum after every 60th tick and
//                          after the last
//   u32 n, u32 m, m bytes  the inputs, encoded (below) into n bytes, then
//                          deflated (zlib) into m
//
// Each input is written against the one before it (the first against a
// TickInput of nothing held): a byte saying which of its parts follow
// (1 the held keys and modes as u16, 2 the pointer's x motion, 4 its y
// motion, as zigzag varints, 8 the zoom as f32; the motion is 0 unless
// given, the rest as before), or the byte 0x80 and a varint n for n more
// ticks the same as the last. Held through a corridor, a minute is a few
// bytes; the pointer's motion, small numbers that repeat, deflates well.
//
// A run file is outside input: any bytes, any size. Reading never trusts a
// count before checking it against the bytes there are and the bounds
// below, and refuses with one line that says what is wrong.

constexpr uint16_t kRunFileVersion = 1;
constexpr size_t kMaxRunFileBytes = size_t{16} << 20;
constexpr uint32_t kMaxRunTicks = 4u * 60u * 60u * 60u;  // four hours
constexpr int32_t kMaxLookPixels = 1 << 20;

// The simulation's state when a run begins (after a reload the player may
// stand elsewhere than the start).
struct RunStart {
  glm::vec3 position{0.0f}, boxCenter{0.0f}, direction{0.0f, 0.0f, 1.0f};
  float cameraYaw = 0.0f, cameraPitch = 0.0f;
  glm::vec3 cameraPosition{0.0f};
  float followDistance = 0.0f;
};

enum class RunResult : uint8_t { Unfinished = 0, Escaped = 1, ReachedGoal = 2 };

struct RunFile {
  std::string gameVersion;
  uint64_t mazeHash = 0;
  uint32_t mazeWidth = 0, mazeHeight = 0;
  uint32_t randomSize = 0;  // 0: played from an image
  uint64_t randomSeed = 0;
  std::string mazePath;
  float mouseSensitivity = 0.003f;
  bool invertLook = false;
  RunStart start;
  RunResult result = RunResult::Unfinished;
  uint32_t clockTicks = 0;  // the run's clock at the end
  std::vector<TickInput> inputs;
  // checksums[k] is the state's after tick 60 (k + 1) - 1, and the last the
  // state's after the last tick.
  std::vector<uint64_t> checksums;
};

// Which ticks have a checksum kept (0-based), for `ticks` ticks: every 60th
// and the last.
bool checksumKeptAfter(uint32_t tick, uint32_t ticks);

std::string encodeRunFile(const RunFile& run);
// False, with what is wrong in `why` ("it is not a run file", "it is cut
// short in its inputs", ...), for bytes that are not a whole, sane run file.
bool decodeRunFile(std::string_view bytes, RunFile& out, std::string& why);

// Just the inputs' encoding (for measuring and testing it).
std::string encodeInputs(const std::vector<TickInput>& inputs);
bool decodeInputs(std::string_view bytes, uint32_t ticks, std::vector<TickInput>& out,
                  std::string& why);
