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
//   u32 n, n bytes         the inputs, encoded (below)
//
// The inputs are a stream of one-byte tokens, each against the input
// before it (the first against a TickInput of nothing held):
//
//   0xxxxxxx   a tick with the last one's keys, modes and zoom, and the
//              pointer's motion small: x in bits 3-6 (-8 to 7), y in bits
//              0-2 (-4 to 3), two's complement
//   10nnnnnn   n + 1 ticks the same as the last, the pointer still
//   110fyxkc   a tick given in full: k the keys and modes follow (u16), x
//              and y the pointer's motion (zigzag varints; 0 unless
//              given), f the zoom (f32); c must be 0
//   111xxxxx   nothing: the inputs are damaged from there
//
// So a tick held down a corridor costs a fraction of a byte and a tick of
// the mouse turning one or a few: a 10-minute run is a few tens of kB. A
// byte changed anywhere still reads as some inputs, or as damage from its
// tick on: either way the replay says at which tick it stops holding.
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
  // As read: the ticks the run has, and when its inputs could be read only
  // up to inputs.size(), what is wrong there.
  uint32_t ticks = 0;
  std::string inputsDamage;
  // checksums[k] is the state's after tick 60 (k + 1) - 1, and the last the
  // state's after the last tick.
  std::vector<uint64_t> checksums;
};

// Which ticks have a checksum kept (0-based), for `ticks` ticks: every 60th
// and the last.
bool checksumKeptAfter(uint32_t tick, uint32_t ticks);

std::string encodeRunFile(const RunFile& run);
// False, with what is wrong in `why` ("it is not a run file", "it is cut
// short in its checksums", ...), for bytes that are not a run file; damage
// in the inputs is kept in inputsDamage, the inputs up to it read.
bool decodeRunFile(std::string_view bytes, RunFile& out, std::string& why);

// The run file at `path`, read as outside input: only a regular file, at
// most kMaxRunFileBytes. False with the reason in `why` ("no such file", or
// what decodeRunFile says).
bool readRunFile(const std::string& path, RunFile& out, std::string& why);

// Just the inputs' encoding. Decoding stops at the first damage, `out`
// holding the inputs before it.
std::string encodeInputs(const std::vector<TickInput>& inputs);
bool decodeInputs(std::string_view bytes, uint32_t ticks, std::vector<TickInput>& out,
                  std::string& why);
