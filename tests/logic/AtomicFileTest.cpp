#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ImageFixtures.h"
#include "base/AtomicFile.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = ScratchFolder;

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

mode_t typeOf(const std::string& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

}  // namespace

// A new file, then a replacement: the whole content each time, the
// replaced file's permissions kept, and no temporary left beside it.
TEST(AtomicFile, CreatesAndReplacesWhole) {
  Scratch s;
  std::string out = s.path("out.txt");
  EXPECT_EQ(writeFileAtomically(out, "first\n"), "");
  EXPECT_EQ(readFile(out), "first\n");
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  EXPECT_EQ(writeFileAtomically(out, std::string(100000, 'x')), "");
  EXPECT_EQ(readFile(out), std::string(100000, 'x'));
  struct stat st {};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(writeFileAtomically(out, ""), "");
  EXPECT_EQ(readFile(out), "");
  EXPECT_EQ(s.names(), (std::set<std::string>{"out.txt"}));

  // Streaming, in pieces; a writer dropped before its commit leaves the
  // old file as it was and takes its temporary with it.
  {
    AtomicFileWriter writer(out);
    ASSERT_GE(writer.fd(), 0) << writer.failure();
    EXPECT_TRUE(writer.write("half "));
    EXPECT_EQ(s.names().size(), 2u);  // the temporary beside the file
  }
  EXPECT_EQ(readFile(out), "");
  EXPECT_EQ(s.names(), (std::set<std::string>{"out.txt"}));
  AtomicFileWriter writer(out);
  EXPECT_TRUE(writer.write("one, "));
  EXPECT_TRUE(writer.write("two"));
  EXPECT_EQ(writer.commit(), "");
  EXPECT_EQ(readFile(out), "one, two");
  EXPECT_EQ(s.names(), (std::set<std::string>{"out.txt"}));
}

// Whatever is not a regular file is refused and left exactly as it was: a
// device stays a device (the real /dev is never touched: the nodes are made
// in a scratch folder), a pipe a pipe (and nothing waits on it), a folder a
// folder; a link to one of them likewise, and a link to nothing.
TEST(AtomicFile, RefusesWhatIsNotARegularFile) {
  Scratch s;
  ASSERT_EQ(mkfifo(s.path("pipe").c_str(), 0644), 0);
  fs::create_directory(s.dir / "folder");
  bool devices = mknod(s.path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  if (!devices) std::printf("[ note ] mknod is not allowed here: the device cases are left out\n");
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", s.path("socket").c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_symlink(s.dir / "pipe", s.dir / "link_to_pipe");
  fs::create_symlink(s.dir / "folder", s.dir / "link_to_folder");
  fs::create_symlink(s.dir / "nothing", s.dir / "link_to_nothing");
  if (devices) fs::create_symlink(s.dir / "null", s.dir / "link_to_null");

  struct Case {
    const char* name;
    mode_t type;  // what it is, and stays
    const char* reason;
  } cases[] = {
      {"pipe", S_IFIFO, "it is a named pipe, not a regular file"},
      {"folder", S_IFDIR, "it is a folder, not a regular file"},
      {"socket", S_IFSOCK, "it is a socket, not a regular file"},
      {"null", S_IFCHR, "it is a device, not a regular file"},
      {"link_to_pipe", S_IFLNK, "it is a link to a named pipe, not to a regular file"},
      {"link_to_folder", S_IFLNK, "it is a link to a folder, not to a regular file"},
      {"link_to_null", S_IFLNK, "it is a link to a device, not to a regular file"},
      {"link_to_nothing", S_IFLNK, "it is a link to a file that does not exist"},
  };
  std::set<std::string> before = s.names();
  for (const Case& c : cases) {
    if (!devices && (std::string(c.name) == "null" || std::string(c.name) == "link_to_null")) continue;
    SCOPED_TRACE(c.name);
    std::string target = s.path(c.name);
    EXPECT_EQ(writeTargetProblem(target), c.reason);
    EXPECT_EQ(writeFileAtomically(target, "picture"), c.reason);
    AtomicFileWriter writer(target);
    EXPECT_EQ(writer.fd(), -1);
    EXPECT_EQ(writer.commit(), c.reason);
    EXPECT_EQ(typeOf(target), c.type);
  }
  EXPECT_EQ(s.names(), before);  // nothing made, nothing replaced
  EXPECT_FALSE(fs::exists(s.dir / "nothing"));
  if (devices) {
    struct stat st {};
    ASSERT_EQ(stat(s.path("null").c_str(), &st), 0);
    EXPECT_EQ(st.st_rdev, makedev(1, 3));
  }
  close(sock);
}

// A link to a regular file is followed: the file it names gets the new
// content in place, and the link stays a link.
TEST(AtomicFile, WritesThroughALinkToARegularFile) {
  Scratch s;
  fs::create_directory(s.dir / "real");
  ASSERT_TRUE(writeBytes(s.path("real/picture.png"), "old"));
  fs::create_symlink("real/picture.png", s.dir / "link.png");  // relative, as users make them
  EXPECT_EQ(writeTargetProblem(s.path("link.png")), "");
  EXPECT_EQ(writeFileAtomically(s.path("link.png"), "new"), "");
  EXPECT_EQ(typeOf(s.path("link.png")), S_IFLNK);
  EXPECT_EQ(readFile(s.path("real/picture.png")), "new");
  EXPECT_EQ(s.names(), (std::set<std::string>{"link.png", "real"}));
  EXPECT_EQ(fs::directory_iterator(s.dir / "real")->path().filename(), "picture.png");
}

// The names the game's temporaries once had (OUT.part<pid>, <file>.tmp.<pid>)
// are not used, and a link planted under any name beside the target is
// never written through: the file it points at stays as it was.
TEST(AtomicFile, PlantedLinksAreNotFollowed) {
  Scratch s;
  ASSERT_TRUE(writeBytes(s.path("victim"), "keep me"));
  std::string pid = std::to_string(getpid());
  for (std::string name : {"out.png.part" + pid, "out.png.tmp." + pid, "best_times.txt.tmp." + pid,
                           "best_times.txt.part" + pid})
    fs::create_symlink(s.dir / "victim", s.dir / name);
  EXPECT_EQ(writeFileAtomically(s.path("out.png"), "picture"), "");
  EXPECT_EQ(writeFileAtomically(s.path("best_times.txt"), "times"), "");
  EXPECT_EQ(readFile(s.path("victim")), "keep me");
  EXPECT_EQ(readFile(s.path("out.png")), "picture");
  EXPECT_EQ(typeOf(s.path("out.png")), S_IFREG);
  EXPECT_EQ(s.names().size(), 7u);  // the victim, the four links and the two files
}

// Any name that can be made can be written: the temporary's name does not
// grow with the target's. Names past the limit fail with the system's reason.
TEST(AtomicFile, LongNamesAndMissingFolders) {
  Scratch s;
  std::string longest(255, 'n');
  ASSERT_TRUE(writeBytes(s.path(longest), "made by hand"));  // the name can be made
  EXPECT_EQ(writeFileAtomically(s.path(longest), "picture"), "");
  EXPECT_EQ(readFile(s.path(longest)), "picture");
  std::string name250 = std::string(246, 'p') + ".png";
  EXPECT_EQ(writeFileAtomically(s.path(name250), "picture"), "");
  EXPECT_EQ(readFile(s.path(name250)), "picture");
  EXPECT_EQ(writeFileAtomically(s.path(longest + "x"), "picture"), "File name too long");
  EXPECT_EQ(writeFileAtomically(s.path("no/such/folder/out.png"), "picture"),
            "No such file or directory");
  EXPECT_EQ(writeFileAtomically("", "picture"), "no file name given");
  EXPECT_EQ(writeFileAtomically(s.path("folder/"), "x"), "it names a folder, not a file");
  fs::create_directory(s.dir / "folder");
  EXPECT_EQ(writeFileAtomically(s.path("folder/"), "x"), "it is a folder, not a regular file");
  EXPECT_EQ(s.names(), (std::set<std::string>{longest, name250, "folder"}));
}

// A folder that cannot be written: the reason, and the old file unchanged.
TEST(AtomicFile, AFolderThatCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
  Scratch s;
  ASSERT_TRUE(writeBytes(s.path("out.txt"), "old"));
  fs::permissions(s.dir, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(writeFileAtomically(s.path("out.txt"), "new"), "Permission denied");
  fs::permissions(s.dir, fs::perms::owner_all);
  EXPECT_EQ(readFile(s.path("out.txt")), "old");
}

// A temporary left by a write that was killed is removed by the next write
// into the folder once it is a minute old: only a plain file of exactly our
// name pattern, never a fresh one (a write under way in another game), nor
// anything else that merely looks alike.
TEST(AtomicFile, StaleTemporariesOfOursAreRemoved) {
  Scratch s;
  auto age = [&](const std::string& name, long seconds) {
    struct timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, s.path(name).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << name;
  };
  struct Case {
    const char* name;
    long age;
    bool removed;
  } cases[] = {
      {".tarvish-abcd1234.tmp", 120, true},
      {".tarvish-zz99zz99.tmp", 61 * 60 * 24, true},
      {".tarvish-fresh000.tmp", 5, false},
      {".tarvish-ABCD1234.tmp", 120, false},   // not our letters
      {".tarvish-abcd12345.tmp", 120, false},  // one too many
      {"tarvish-abcd1234.tmp", 120, false},
      {".tarvish-abcd1234.tmp.keep", 120, false},
  };
  for (const Case& c : cases) {
    std::ofstream(s.path(c.name)) << "a copy of the record";
    age(c.name, c.age);
  }
  ASSERT_EQ(mkdir(s.path(".tarvish-dir00000.tmp").c_str(), 0700), 0);
  age(".tarvish-dir00000.tmp", 120);
  ASSERT_EQ(symlink("elsewhere", s.path(".tarvish-link0000.tmp").c_str()), 0);
  age(".tarvish-link0000.tmp", 120);

  EXPECT_EQ(writeFileAtomically(s.path("best_times.txt"), "new\n"), "");
  for (const Case& c : cases) EXPECT_EQ(s.names(c.name).count(c.name) == 0, c.removed) << c.name;
  EXPECT_EQ(typeOf(s.path(".tarvish-dir00000.tmp")), static_cast<mode_t>(S_IFDIR));
  EXPECT_EQ(typeOf(s.path(".tarvish-link0000.tmp")), static_cast<mode_t>(S_IFLNK));
  EXPECT_EQ(readFile(s.path("best_times.txt")), "new\n");
}
