#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/SafeFile.h"
#include "ImageFixtures.h"

namespace {

// A scratch folder with one file of every kind the game may be pointed at.
struct Kinds {
  std::filesystem::path dir;
  Kinds() {
    char templ[] = "/tmp/tarvish_safefile_XXXXXX";
    dir = mkdtemp(templ);
    writeBytes(path("file"), "hello");
    writeBytes(path("empty"), "");
    std::filesystem::create_symlink(dir / "file", dir / "link");
    mkfifo(path("pipe").c_str(), 0600);
    std::filesystem::create_symlink(dir / "pipe", dir / "link_to_pipe");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_symlink("/dev/zero", dir / "link_to_zero");
  }
  ~Kinds() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
};

}  // namespace

// A pipe with no writer would block an ordinary open for good, and a device
// like /dev/zero never ends: neither is opened, and neither is a directory.
TEST(SafeFile, OnlyRegularFilesAreOpened) {
  Kinds k;
  struct Case {
    std::string path;
    bool regular;
  } cases[] = {
      {k.path("file"), true},          {k.path("empty"), true},
      {k.path("link"), true},          {k.path("pipe"), false},
      {k.path("link_to_pipe"), false}, {k.path("folder"), false},
      {k.path("link_to_zero"), false}, {"/dev/null", false},
      {"/dev/zero", false},            {k.path("missing"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(isRegularFile(c.path.c_str()), c.regular);
    std::FILE* f = openRegularFile(c.path.c_str(), "rb");
    EXPECT_EQ(f != nullptr, c.regular);
    if (f != nullptr) std::fclose(f);
  }
  EXPECT_FALSE(isRegularFile(nullptr));
}

TEST(SafeFile, AnOpenedFileReadsAndBlocksLikeAnyOther) {
  Kinds k;
  std::FILE* f = openRegularFile(k.path("link").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, f), 5u);
  EXPECT_STREQ(text, "hello");
  EXPECT_EQ(std::fgetc(f), EOF);
  std::fclose(f);
}

// Why a file could not be opened, told apart: nothing there, the wrong kind
// of file, or one the system would not open.
TEST(SafeFile, FailuresSayWhy) {
  Kinds k;
  using Kind = FileOpenError::Kind;
  std::filesystem::create_symlink(k.dir / "nothing", k.dir / "dangling");
  struct Case {
    std::string path;
    Kind kind;
    const char* text;
  } cases[] = {
      {k.path("file"), Kind::None, nullptr},
      {k.path("missing"), Kind::Missing, "no such file"},
      {k.path("dangling"), Kind::Missing, "no such file"},
      {k.path("file") + "/below", Kind::Missing, "no such file"},  // ENOTDIR
      {"", Kind::Missing, "no such file"},
      {k.path("folder"), Kind::NotRegular, "a folder, not a file"},
      {k.path("pipe"), Kind::NotRegular, "a named pipe, not a regular file"},
      {k.path("link_to_zero"), Kind::NotRegular, "a device, not a regular file"},
      {std::string(5000, 'a'), Kind::Unreadable, "it cannot be read: File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.substr(0, 80));
    FileOpenError why;
    std::FILE* f = openRegularFile(c.path.c_str(), "rb", &why);
    EXPECT_EQ(f != nullptr, c.kind == Kind::None);
    if (f != nullptr) std::fclose(f);
    EXPECT_EQ(why.kind, c.kind);
    if (c.text != nullptr) {
      EXPECT_EQ(why.describe(), c.text);
    }
  }
  // Root opens any file whatever its permissions, so permission denied is
  // checked where errno becomes a kind, and for real when not root.
  EXPECT_EQ(fileErrorKind(EACCES), FileOpenError::Kind::Unreadable);
  EXPECT_EQ(fileErrorKind(EPERM), FileOpenError::Kind::Unreadable);
  EXPECT_EQ(fileErrorKind(ENOENT), FileOpenError::Kind::Missing);
  EXPECT_EQ(fileErrorKind(ENOTDIR), FileOpenError::Kind::Missing);
  EXPECT_EQ((FileOpenError{FileOpenError::Kind::Unreadable, EACCES, 0}.describe()),
            "it cannot be read: permission denied");
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(k.path("file").c_str(), 0), 0);
    FileOpenError why;
    EXPECT_EQ(openRegularFile(k.path("file").c_str(), "rb", &why), nullptr);
    EXPECT_EQ(why.describe(), "it cannot be read: permission denied");
  }
}
