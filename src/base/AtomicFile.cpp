#include "base/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string notRegular(mode_t mode, bool throughLink) {
  std::string kind = kindOf(mode);
  return (throughLink ? "it is a link to " : "it is ") + kind +
         (throughLink ? ", not to a regular file" : ", not a regular file");
}

// Where a write of `path` goes: the folder and the name in it, after
// following a symbolic link; or why it cannot go anywhere.
struct Target {
  std::string folder, name;
  bool exists = false;
  struct stat st {};
  std::string problem;
};

// Made as new strings rather than assigned into the caller's: GCC 12 at -O2
// warns (-Wrestrict, a false positive of its own, GCC bug 105651) on a
// string assigned from another that it cannot prove apart from it.
struct PathParts {
  std::string folder, name;
};
PathParts splitPath(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return PathParts{".", path};
  return PathParts{slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

Target resolve(const std::string& path) {
  Target t;
  if (path.empty()) {
    t.problem = "no file name given";
    return t;
  }
  std::string at = path;
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      t.problem = std::strerror(errno);
      return t;
    }
  } else {
    bool link = S_ISLNK(st.st_mode);
    if (link) {
      char* real = realpath(path.c_str(), nullptr);
      if (real == nullptr) {
        t.problem = errno == ENOENT ? "it is a link to a file that does not exist"
                                    : std::string("its link cannot be followed: ") + std::strerror(errno);
        return t;
      }
      at = real;
      std::free(real);
      if (stat(at.c_str(), &st) != 0) {
        t.problem = std::strerror(errno);
        return t;
      }
    }
    if (!S_ISREG(st.st_mode)) {
      t.problem = notRegular(st.st_mode, link);
      return t;
    }
    t.exists = true;
  }
  t.st = st;
  PathParts parts = splitPath(at);
  t.folder = std::move(parts.folder);
  t.name = std::move(parts.name);
  if (t.name.empty() || t.name == "." || t.name == "..") t.problem = "it names a folder, not a file";
  return t;
}

// ".tarvish-" and eight random letters or digits and ".tmp".
std::string temporaryName() {
  static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char random[8];
  if (getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    // No entropy yet (very early boot): the exclusive create still keeps it safe.
    unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) ^
                        (static_cast<unsigned long>(getpid()) << 16) ^
                        static_cast<unsigned long>(std::clock());
    for (unsigned char& r : random) r = static_cast<unsigned char>(mix >>= 5), mix *= 2654435761u;
  }
  std::string name = ".tarvish-";
  for (unsigned char r : random) name += alphabet[r % (sizeof alphabet - 1)];
  return name + ".tmp";
}

bool isOurTemporaryName(const char* name) {
  constexpr size_t kLength = sizeof ".tarvish-XXXXXXXX.tmp" - 1;
  if (std::strlen(name) != kLength || std::strncmp(name, ".tarvish-", 9) != 0 ||
      std::strcmp(name + 17, ".tmp") != 0)
    return false;
  for (const char* c = name + 9; c < name + 17; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
  return true;
}

// A write cut short by a kill leaves its temporary behind, a full copy of
// what was being written. Before the next write into the folder, such
// leftovers of ours (our exact name pattern, a plain file, untouched for a
// minute: no write still under way takes that long) are removed.
void removeStaleTemporaries(int folder) {
  int listing = dup(folder);
  DIR* dir = listing >= 0 ? fdopendir(listing) : nullptr;
  if (dir == nullptr) {
    if (listing >= 0) close(listing);
    return;
  }
  const time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    if (!isOurTemporaryName(entry->d_name)) continue;
    struct stat st {};
    if (fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
      continue;
    if (now - st.st_mtime > kStaleTemporarySeconds) unlinkat(folder, entry->d_name, 0);
  }
  closedir(dir);
}

}  // namespace

std::string writeTargetProblem(const std::string& path) { return resolve(path).problem; }

AtomicFileWriter::AtomicFileWriter(const std::string& path) {
  Target t = resolve(path);
  if (!t.problem.empty()) {
    why = t.problem;
    return;
  }
  name = t.name;
  folder = open(t.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 && errno == EACCES) {
    // A folder that can be written but not listed: still usable by name,
    // but it cannot be flushed.
    folder = open(t.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    syncFolder = false;
  }
  if (folder < 0) {
    why = std::strerror(errno);
    return;
  }
  if (syncFolder) removeStaleTemporaries(folder);
  for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
    temporary = temporaryName();
    // O_EXCL: never a file or link already there; 0666 less the umask, as any new file.
    file = openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    if (file < 0 && errno != EEXIST) break;
  }
  if (file < 0) {
    why = std::strerror(errno);
    temporary.clear();
    return;
  }
  if (t.exists) {
    // The replacement keeps the old file's permissions, and, where we may
    // give it, its owner.
    fchmod(file, t.st.st_mode & 0777);
    if (geteuid() == 0 && (t.st.st_uid != 0 || t.st.st_gid != 0)) {
      if (fchown(file, t.st.st_uid, t.st.st_gid) != 0) {
        // Not the old owner: the file is still written, as root's.
      }
    }
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  abandon();
  if (folder >= 0) close(folder);
}

void AtomicFileWriter::abandon() {
  if (file >= 0) close(file);
  file = -1;
  if (!temporary.empty()) unlinkat(folder, temporary.c_str(), 0);
  temporary.clear();
}

bool AtomicFileWriter::write(std::string_view bytes) {
  if (file < 0) {
    if (why.empty()) why = "the file is not open";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(file, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing could be written";
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

std::string AtomicFileWriter::commit() {
  if (file < 0) {
    if (why.empty()) why = "the file is not open";
    return why;
  }
  if (!why.empty()) {  // an earlier write failed
    abandon();
    return why;
  }
  if (fsync(file) != 0) why = std::strerror(errno);
  int closed = close(file);
  file = -1;
  if (closed != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty()) {
    // Looked at again: something put in the target's place since it was
    // first looked at is not replaced (rename would not follow it).
    struct stat st {};
    if (fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
      why = S_ISLNK(st.st_mode) ? "it became a link while it was written" : notRegular(st.st_mode, false);
  }
  if (why.empty() && renameat(folder, temporary.c_str(), folder, name.c_str()) != 0)
    why = std::strerror(errno);
  if (!why.empty()) {
    abandon();
    return why;
  }
  temporary.clear();
  // The rename is only lasting once the folder is on disk too.
  if (syncFolder) fsync(folder);
  return "";
}

std::string writeFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFileWriter writer(path);
  if (writer.fd() < 0) return writer.failure();
  writer.write(bytes);
  return writer.commit();
}
