#pragma once
#include <cstdio>

// Every file the game reads goes through these. Only a regular file is
// opened: a named pipe would block the game for good, a device such as
// /dev/zero never ends, and a directory has nothing to read. Whatever is
// not a regular file is treated as missing, so it gets the same line as a
// file that is not there.

// True when path names a regular file (after following links).
bool isRegularFile(const char* path);

// Opens path for reading with fopen's mode (e.g. "rb"), or returns null and
// leaves the file alone when it is not a regular file. Never blocks on the
// open itself, and the file is checked again once open, so nothing swapped
// in meanwhile gets through.
std::FILE* openRegularFile(const char* path, const char* mode);

#include <cstddef>
#include <string>

// Every file the game writes goes through this: the bytes go to a new
// temporary file of its own in the target's folder (created exclusively,
// so nothing already there is touched), are flushed to the disk, and the
// temporary is renamed over the target. So the target is either the old
// file or the whole new one, never half of either. A target that exists and
// is not a regular file (a folder, a named pipe, a device) is refused.
// On failure nothing is left behind and `why` says what went wrong.
bool writeFileAtomically(const std::string& path, const void* data, size_t size, std::string& why);
