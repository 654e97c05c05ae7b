/*
 * Opens regular files for reading by looking twice: at the path before the open, then at the
 * descriptor before it becomes a stdio stream. Refusals go through fail, which fills the caller's
 * record if there is one and supplies the null that openRegularFile returns. The descriptor is
 * openRegularFile's to close until fdopen succeeds; after that, closing the stream closes it.
 */
#include "base/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::FILE* fail(FileOpenError* failure, FileOpenError::Kind kind, int error, unsigned type) {
  if (failure != nullptr) {
    failure->kind = kind;
    failure->error = error;
    failure->type = type;
  }
  return nullptr;
}

std::FILE* failWithErrno(FileOpenError* failure, int error) {
  return fail(failure, fileErrorKind(error), error, 0);
}

}  // namespace

FileOpenError::Kind fileErrorKind(int error) {
  return error == ENOENT || error == ENOTDIR ? FileOpenError::Kind::Missing
                                             : FileOpenError::Kind::Unreadable;
}

std::string FileOpenError::describe() const {
  switch (kind) {
    case Kind::None: return "it can be read";
    case Kind::Missing: return "no such file";
    case Kind::NotRegular:
      if (S_ISDIR(type)) return "a folder, not a file";
      if (S_ISFIFO(type)) return "a named pipe, not a regular file";
      if (S_ISCHR(type) || S_ISBLK(type)) return "a device, not a regular file";
      if (S_ISSOCK(type)) return "a socket, not a regular file";
      return "not a regular file";
    case Kind::Unreadable:
      if (error == EACCES || error == EPERM) return "it cannot be read: permission denied";
      return std::string("it cannot be read: ") + std::strerror(error);
  }
  return "";
}

bool isRegularFile(const char* path) {
  struct stat st {};
  return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

std::FILE* openRegularFile(const char* path, const char* mode, FileOpenError* failure) {
  // A record left from an earlier call is cleared, so it reads None on success.
  if (failure != nullptr) *failure = FileOpenError{};
  if (path == nullptr || path[0] == '\0') return failWithErrno(failure, ENOENT);
  // Looked at before it is opened: opening some devices does something.
  struct stat st {};
  if (stat(path, &st) != 0) return failWithErrno(failure, errno);
  // The mask drops the permission bits and leaves the type that describe tests.
  if (!S_ISREG(st.st_mode)) return fail(failure, FileOpenError::Kind::NotRegular, 0, st.st_mode & S_IFMT);
  // O_NONBLOCK: a pipe put in the file's place since the look must not hold
  // the open up; it is refused just below.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return failWithErrno(failure, errno);
  // This asks about the open descriptor, not the path, so the answer holds for the very file that
  // will be read.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return fail(failure, FileOpenError::Kind::NotRegular, 0, st.st_mode & S_IFMT);
  }
  // The flag was wanted for the open alone; the other flags are kept.
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    close(fd);
    return failWithErrno(failure, error);
  }
  std::FILE* file = fdopen(fd, mode);
  if (file == nullptr) {
    int error = errno;
    close(fd);
    return failWithErrno(failure, error);
  }
  return file;
}
