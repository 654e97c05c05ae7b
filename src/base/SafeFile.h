#pragma once
#include <cstdio>
#include <string>

// Every file the game reads goes through these. Only a regular file is
// opened: a named pipe would block the game for good, a device such as
// /dev/zero never ends, and a directory has nothing to read. Whatever is
// not a regular file is treated as missing, so it gets the same line as a
// file that is not there. (Files the game writes: base/AtomicFile.h.)

// Why a file could not be opened, for a message that tells a missing file
// from one of the wrong kind or one the system would not open.
struct FileOpenError {
  enum class Kind {
    None,
    Missing,     // nothing there, or a part of the path is not a folder
    NotRegular,  // a folder, device, named pipe or socket; `type` says which
    Unreadable,  // there, but the system would not open it; `error` says why
  };
  Kind kind = Kind::None;
  int error = 0;      // errno of the failed open, for Unreadable
  unsigned type = 0;  // the file's type bits (S_IFMT), for NotRegular

  // "no such file", "a folder, not a file", "it cannot be read: Permission
  // denied", ...: a phrase for a line about the file.
  std::string describe() const;
};

// The kind of failure an errno from opening or looking at a file means:
// ENOENT and ENOTDIR are Missing, anything else (EACCES, ELOOP, EIO...)
// Unreadable.
FileOpenError::Kind fileErrorKind(int error);

// True when path names a regular file (after following links).
bool isRegularFile(const char* path);

// Opens path for reading with fopen's mode (e.g. "rb"), or returns null and
// leaves the file alone when it is not a regular file, saying why in
// `failure` when given. Never blocks on the open itself, and the file is
// checked again once open, so nothing swapped in meanwhile gets through.
std::FILE* openRegularFile(const char* path, const char* mode, FileOpenError* failure = nullptr);
