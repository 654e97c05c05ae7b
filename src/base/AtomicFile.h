#pragma once
#include <string>
#include <string_view>

// Writing a file whole or not at all. Every file the game writes goes
// through here: the level checker's picture, the best times, and whatever
// is written later (settings, copies of mazes).
//
// How: a temporary file is made in the target's own folder under a fresh
// random name, created exclusively (nothing already there is opened, not
// even a symbolic link planted under that name), written, flushed to disk,
// renamed over the target, and the folder is flushed so that the rename
// lasts. A crash leaves the old file or the new one, never half of one; at
// worst a temporary ".tarvish-XXXXXXXX.tmp" beside it, which the next write
// into that folder removes once it is older than kStaleTemporarySeconds.
//
// The target:
// - nothing there yet, or a regular file: created, or replaced (keeping the
//   replaced file's permission bits);
// - a symbolic link: followed to the file it names, which is replaced; the
//   link stays a link. A link to anything but a regular file is refused like
//   that thing, and a link to nothing is refused;
// - a folder, a device, a named pipe or a socket: refused and left as it is
//   (the kind is looked at again just before the rename).
// The temporary's name is short and of fixed length and is opened relative
// to the folder, so any target name that can be made, the temporary can be
// made beside it.
//
// A failure comes back as its reason, a short phrase that fits a line
// "Could not write <path>: <reason>.", such as "it is a device, not a
// regular file" or "No space left on device"; success as "".

constexpr long kStaleTemporarySeconds = 60;

// Why `path` cannot be written as a file ("" when it can be tried): the
// target checks above, without writing anything.
std::string writeTargetProblem(const std::string& path);

// Writes `bytes` as the whole of the file at `path`.
std::string writeFileAtomically(const std::string& path, std::string_view bytes);

// The same for a writer that streams its output: make one (which creates
// the temporary), write through write() or fd(), then commit(). Destroying
// a writer that was not committed removes its temporary; the target is
// untouched.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const std::string& path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // The temporary, open for writing; -1 when it could not be made.
  int fd() const { return file; }
  // Why the last step failed; "" while all is well.
  const std::string& failure() const { return why; }
  bool write(std::string_view bytes);
  // Flushes the temporary to disk and renames it over the target. "" on
  // success, else the reason (and the temporary is gone).
  std::string commit();

 private:
  void abandon();
  int folder = -1;
  int file = -1;
  std::string name;       // the target's name in `folder`
  std::string temporary;  // the temporary's name in `folder`
  std::string why;
  bool syncFolder = true;  // false when the folder could be opened only as a path
};
