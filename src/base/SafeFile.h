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
