#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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

namespace {

std::string readAll(const std::string& path) {
  std::string text;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return "<missing>";
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

// The names in a folder, sorted, so a stray temporary shows.
std::string listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += n + " ";
  return out;
}

}  // namespace

// A new file and a replaced one both end up whole, with the mode a new
// file gets, and no temporary is left beside them.
TEST(SafeFile, WritesAWholeFileAndReplacesAnOldOne) {
  Kinds k;
  std::string why;
  const std::string fresh = k.path("fresh.png");
  ASSERT_TRUE(writeFileAtomically(fresh, "new bytes", 9, why)) << why;
  EXPECT_EQ(readAll(fresh), "new bytes");
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

  ASSERT_TRUE(writeFileAtomically(k.path("file"), "replaced", 8, why)) << why;
  EXPECT_EQ(readAll(k.path("file")), "replaced");
  // Through a link: the link is replaced by the file, what it named is kept.
  ASSERT_TRUE(writeFileAtomically(k.path("link"), "", 0, why)) << why;
  EXPECT_EQ(readAll(k.path("link")), "");
  EXPECT_FALSE(std::filesystem::is_symlink(k.dir / "link"));
  EXPECT_EQ(readAll(k.path("file")), "replaced");
  EXPECT_EQ(listing(k.dir), "empty file folder fresh.png link link_to_pipe link_to_zero pipe ");

  // Large enough for several writes.
  std::string big(3 << 20, 'x');
  ASSERT_TRUE(writeFileAtomically(fresh, big.data(), big.size(), why)) << why;
  EXPECT_EQ(readAll(fresh), big);
}

// Whatever is not a regular file is left alone and refused with a reason,
// and so is a folder that is not there; nothing is left behind.
TEST(SafeFile, RefusesTargetsThatAreNotFilesAndLeavesNothingBehind) {
  Kinds k;
  const std::string before = listing(k.dir);
  for (const char* name : {"folder", "pipe", "link_to_pipe", "link_to_zero", "missing/x.png", "folder/"}) {
    SCOPED_TRACE(name);
    std::string why;
    EXPECT_FALSE(writeFileAtomically(k.path(name), "x", 1, why));
    EXPECT_FALSE(why.empty());
  }
  std::string why;
  EXPECT_FALSE(writeFileAtomically("", "x", 1, why));
  EXPECT_EQ(listing(k.dir), before);
  EXPECT_TRUE(std::filesystem::is_empty(k.dir / "folder"));
  EXPECT_TRUE(std::filesystem::is_fifo(k.dir / "pipe"));
}

// A write that fails half way (here: over the largest file the process may
// write, as on a full disk) keeps the old file whole and leaves no
// temporary behind.
TEST(SafeFile, AFailedWriteKeepsTheOldFile) {
  Kinds k;
  struct rlimit old {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);  // a plain EFBIG instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string big(20000, 'z'), why;
  bool written = writeFileAtomically(k.path("file"), big.data(), big.size(), why);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(readAll(k.path("file")), "hello");
  EXPECT_EQ(listing(k.dir), "empty file folder link link_to_pipe link_to_zero pipe ");
}
