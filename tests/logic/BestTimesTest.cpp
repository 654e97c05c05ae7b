#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "app/BestTimes.h"
#include "app/RunSession.h"
#include "ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using Scratch = ScratchFolder;

std::string readFile(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::string captured(const std::function<void()>& fn) {
  testing::internal::CaptureStdout();
  fn();
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

std::string record(std::initializer_list<std::pair<uint64_t, uint32_t>> entries) {
  BestTimes t;
  t.entries = entries;
  return t.serialize();
}

// Another game, in a process of its own: it reads the record as a game does
// at start-up, says it is ready, waits for the word, then records its time
// and reports whether the game would have said "New best!". Each step is
// started by the test, so the order of the two games is the test's choice.
class OtherGame {
 public:
  // Like the game, it tries again while another holds the lock, unless
  // `once`.
  OtherGame(const std::string& file, uint64_t maze, uint32_t ticks, bool once = false) {
    int ready[2], go[2], done[2];
    if (pipe(ready) != 0 || pipe(go) != 0 || pipe(done) != 0) return;
    std::fflush(stdout);
    pid = fork();
    if (pid == 0) {
      int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      BestTimes times;
      times.load(file);
      char c = 'r';
      if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(2);
      c = times.record(maze, ticks) ? 'y' : 'n';
      while (!once && times.lastSave == BestTimes::SaveResult::Busy) {
        poll(nullptr, 0, 1);  // the game's next tick
        times.saveUnsaved();
      }
      _exit(write(done[1], &c, 1) == 1 ? 0 : 2);
    }
    close(ready[1]), close(go[0]), close(done[1]);
    readyFd = ready[0], goFd = go[1], doneFd = done[0];
  }
  ~OtherGame() {
    if (pid > 0) waitpid(pid, nullptr, 0);
    for (int fd : {readyFd, goFd, doneFd})
      if (fd >= 0) close(fd);
  }
  // Waits until the game has read the record.
  bool waitReady() {
    char c = 0;
    return pid > 0 && read(readyFd, &c, 1) == 1 && c == 'r';
  }
  void go() {
    char c = 'g';
    EXPECT_EQ(write(goFd, &c, 1), 1);
  }
  // Waits for the game to finish; whether it was a new best.
  bool newBest() {
    char c = 0;
    EXPECT_EQ(read(doneFd, &c, 1), 1);
    int status = -1;
    waitpid(pid, &status, 0);
    pid = -1;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return c == 'y';
  }
  // True once the game has finished recording (or ended), without waiting.
  bool finished() const {
    pollfd p{doneFd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }
  pid_t id() const { return pid; }

 private:
  pid_t pid = -1;
  int readyFd = -1, goFd = -1, doneFd = -1;
};

// A lock on `file` held by this process, as a game in the middle of a save holds it.
struct HeldLock {
  int fd;
  explicit HeldLock(const std::string& file) : fd(open(file.c_str(), O_RDWR | O_CREAT, 0600)) {
    EXPECT_EQ(flock(fd, LOCK_EX), 0);
  }
  ~HeldLock() { close(fd); }
};

// Whether process `pid` is waiting for a file lock (the kernel lists
// waiters in /proc/locks with "->").
bool waitingForLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream words(line);
    std::string number, arrow, kind, advisory, mode, owner;
    words >> number >> arrow >> kind >> advisory >> mode >> owner;
    if (arrow == "->" && owner == std::to_string(pid)) return true;
  }
  return false;
}

}  // namespace

// The case that lost a better time: two games on the same maze and the same
// record, both started before either escaped. Whichever saves first, the
// better time is what the file keeps, only a time that beats the file's is
// "New best!", and the record's other mazes stay.
TEST(BestTimes, AnotherGamesBetterTimeIsKept) {
  const uint64_t maze = 0xabc, other = 0x99;
  const uint32_t fast = 12, slow = 150;
  enum class Order { FastFirst, SlowFirst, Together };
  for (Order order : {Order::FastFirst, Order::SlowFirst, Order::Together}) {
    SCOPED_TRACE(order == Order::FastFirst ? "fast first" : order == Order::SlowFirst ? "slow first"
                                                                                       : "together");
    Scratch s;
    std::string file = s.path("best_times.txt");
    writeFile(file, record({{other, 500}}));
    OtherGame a(file, maze, fast), b(file, maze, slow);
    ASSERT_TRUE(a.waitReady());
    ASSERT_TRUE(b.waitReady());
    bool aBest = false, bBest = false;
    switch (order) {
      case Order::FastFirst:
        a.go(), aBest = a.newBest();
        b.go(), bBest = b.newBest();
        EXPECT_FALSE(bBest) << "the slower game said New best! after the faster one saved";
        break;
      case Order::SlowFirst:
        b.go(), bBest = b.newBest();
        a.go(), aBest = a.newBest();
        EXPECT_TRUE(bBest);
        break;
      case Order::Together:  // within a moment of each other: the lock decides
        a.go(), b.go();
        aBest = a.newBest(), bBest = b.newBest();
        break;
    }
    EXPECT_TRUE(aBest);
    EXPECT_EQ(readFile(file), record({{other, 500}, {maze, fast}}));
    EXPECT_EQ(s.names("best_times.txt"),
              (std::set<std::string>{"best_times.txt", "best_times.txt.lock"}));
  }
}

// In this game too the record is merged: the entries after a save are the
// file's, so the overlay shows the better time another game saved.
TEST(BestTimes, TheEntriesFollowTheFile) {
  Scratch s;
  std::string file = s.path("best_times.txt");
  BestTimes mine;
  captured([&] { mine.load(file); });
  writeFile(file, record({{1, 40}, {2, 70}}));  // another game saved meanwhile
  EXPECT_FALSE(mine.record(1, 45));
  EXPECT_EQ(mine.best(1), 40u);
  EXPECT_EQ(mine.best(2), 70u);
  EXPECT_TRUE(mine.record(2, 69));
  EXPECT_EQ(readFile(file), record({{1, 40}, {2, 69}}));
}

// This game's better time stands against a file that holds a worse one for
// the same maze (an older copy put back, say): the merge keeps the better
// of the two for every maze, whichever side it comes from.
TEST(BestTimes, AMergeKeepsTheBetterTimeOfAMazeOnBothSides) {
  Scratch s;
  std::string file = s.path("best_times.txt");
  writeFile(file, record({{1, 90}}));
  BestTimes mine;
  captured([&] { mine.load(file); });
  EXPECT_TRUE(mine.record(1, 40));
  writeFile(file, record({{1, 90}, {2, 50}}));  // the older copy, with another maze
  EXPECT_TRUE(mine.record(3, 10));
  EXPECT_EQ(mine.best(1), 40u);
  EXPECT_EQ(mine.best(2), 50u);
  EXPECT_EQ(readFile(file), record({{1, 40}, {2, 50}, {3, 10}}));
}

// The file is read again only under the lock, and the lock is never waited
// on: a game that finishes while another process holds it (a game stopped
// in the middle of its save, or anything that opened it) goes on at once,
// its time kept, and saves it, merged with what the holder saved, once the
// lock is free. Waiting would show in the kernel's list of lock waiters.
TEST(BestTimes, AHeldLockIsNeverWaitedOn) {
  if (!std::ifstream("/proc/locks")) GTEST_SKIP() << "no /proc/locks to see a waiting game in";
  Scratch s;
  std::string file = s.path("best_times.txt");
  OtherGame game(file, 1, 100, true);
  ASSERT_TRUE(game.waitReady());
  {
    HeldLock lock(file + ".lock");
    game.go();
    while (!game.finished()) ASSERT_FALSE(waitingForLock(game.id())) << "the game waits for the lock";
    EXPECT_TRUE(game.newBest());
    EXPECT_FALSE(fs::exists(file)) << "written without the lock";
  }

  BestTimes mine;
  captured([&] { mine.load(file); });
  std::string said;
  {
    HeldLock lock(file + ".lock");
    said = captured([&] { EXPECT_TRUE(mine.record(1, 100)); });
    EXPECT_EQ(mine.lastSave, BestTimes::SaveResult::Busy);
    EXPECT_EQ(mine.best(1), 100u);  // kept, and shown
    EXPECT_EQ(mine.saveUnsaved(), BestTimes::SaveResult::Busy);
    writeFile(file, record({{2, 30}}));  // what the lock holder saves
    // A new maze read meanwhile keeps the time that is not saved yet.
    captured([&] { mine.load(file); });
    EXPECT_EQ(mine.best(1), 100u);
    EXPECT_EQ(mine.best(2), 30u);
  }
  EXPECT_EQ(said, "") << "nothing is said before the tries of the next ticks";
  EXPECT_EQ(mine.saveUnsaved(), BestTimes::SaveResult::Saved);
  EXPECT_FALSE(mine.hasUnsaved());
  EXPECT_EQ(readFile(file), record({{2, 30}, {1, 100}}));
}

// The run tries again on the ticks after the win; after two seconds of
// tries one line says the time is kept for the next chance, which the
// game's end is; saved then, a line says so.
TEST(BestTimes, TheRunTriesAgainThenSaysSoOnce) {
  Scratch s;
  std::string file = s.path("best_times.txt");
  RunSession session;
  captured([&] { session.bestTimes.load(file); });
  std::string during;
  {
    HeldLock lock(file + ".lock");
    during = captured([&] {
      session.bestTimes.record(7, 300);
      for (uint32_t t = 0; t < 3 * RunSession::kRetryWindowTicks; ++t) session.retrySave();
    });
    EXPECT_TRUE(session.bestTimes.hasUnsaved());
  }
  EXPECT_EQ(during, "Best times could not be saved now: another process holds " + file +
                        ".lock. The time is kept and will be saved at the next chance (the next "
                        "win, or when the game ends).\n");
  EXPECT_FALSE(fs::exists(file));
  std::string atTheEnd = captured([&] { session.saveBeforeQuit(); });
  EXPECT_EQ(atTheEnd, "Best times: the time kept earlier is saved now, in " + file + ".\n");
  EXPECT_EQ(readFile(file), record({{7, 300}}));

  // Still held at the end: a line says the time is lost, and the end is not held up.
  {
    HeldLock lock(file + ".lock");
    captured([&] { session.bestTimes.record(7, 200); });
    std::string lost = captured([&] { session.saveBeforeQuit(); });
    EXPECT_EQ(lost, "Best times could not be saved to " + file + ": another process still holds " +
                        file + ".lock, so this game's unsaved time is lost.\n");
  }
  EXPECT_EQ(readFile(file), record({{7, 300}}));
}

// A damaged record, and one over the size limit, are kept aside under a
// name of their own, never over an earlier copy; a fresh record replaces
// them. What was in them is kept byte for byte.
TEST(BestTimes, DamagedRecordsAreKeptAsideEachUnderItsOwnName) {
  Scratch s;
  std::string file = s.path("best_times.txt");
  std::string big = "tarvish best times\n";
  while (big.size() <= kMaxBestTimesBytes) big += "00000000000000aa 600\n";
  const std::string damaged[] = {"tarvish best times\nfirst damage\n", "not even a header\n", big};
  std::set<std::string> kept;
  for (const std::string& text : damaged) {
    writeFile(file, text);
    BestTimes t;
    std::string loaded = captured([&] { t.load(file); });
    EXPECT_NE(loaded.find("starting a fresh record, the old file to be kept beside it."),
              std::string::npos) << loaded;
    std::string out = captured([&] { EXPECT_TRUE(t.record(7, 60)); });
    EXPECT_EQ(readFile(file), record({{7, 60}}));
    std::set<std::string> now = s.names("best_times.txt.damaged-");
    ASSERT_EQ(now.size(), kept.size() + 1) << out;
    std::string added;
    for (const std::string& name : now)
      if (!kept.count(name)) added = name;
    EXPECT_EQ(out, "Best times: the old record " + file + " was kept as " + s.path(added) + ".\n");
    EXPECT_EQ(readFile(s.path(added)), text);
    kept = now;
  }
  // best_times.txt.damaged-<date>-<n>, n counting up from 1 on one day.
  for (const std::string& name : kept) {
    ASSERT_EQ(name.size(), std::string("best_times.txt.damaged-2024-01-31-1").size()) << name;
    EXPECT_EQ(name[27], '-') << name;
    EXPECT_EQ(name[30], '-') << name;
  }
  EXPECT_EQ(kept.begin()->back(), '1');
  EXPECT_EQ(kept.rbegin()->back(), '3');
}

// A record the game cannot read, or one that is not a file, is never
// replaced: the time is kept in the game, and the line says why.
TEST(BestTimes, WhatCannotBeReadIsNeverReplaced) {
  Scratch s;
  std::string fifo = s.path("best_times.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  BestTimes t;
  captured([&] { t.load(fifo); });
  bool best = false;
  std::string out = captured([&] { best = t.record(5, 90); });
  EXPECT_TRUE(best);
  EXPECT_EQ(t.best(5), 90u);
  EXPECT_EQ(out, "Best times could not be saved to " + fifo +
                     ": it could not be read (not a regular file), and saving would lose it.\n");
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The game never writes a record larger than it reads back: a save that
// would pass the limit is refused, and the file stays as it was.
TEST(BestTimes, NoRecordIsWrittenThatCouldNotBeReadBack) {
  Scratch s;
  std::string file = s.path("best_times.txt");
  // A header of 19 bytes and lines of 21: as many as fit, a few bytes spare.
  BestTimes full;
  for (uint64_t maze = 1; maze <= (kMaxBestTimesBytes - 19) / 21; ++maze) full.entries.emplace_back(maze, 600);
  std::string text = full.serialize();
  ASSERT_LE(text.size(), kMaxBestTimesBytes);
  ASSERT_GT(text.size() + 21, kMaxBestTimesBytes);
  writeFile(file, text);
  BestTimes t;
  EXPECT_EQ(captured([&] { t.load(file); }), "");
  EXPECT_EQ(t.entries.size(), full.entries.size());
  std::string out = captured([&] { EXPECT_TRUE(t.record(0xffffffffffffull, 1)); });
  EXPECT_EQ(out, "Best times could not be saved to " + file +
                     ": the record would be larger than 1 MiB, more than the game reads back.\n");
  EXPECT_EQ(readFile(file), text);
}

// A record that is a link (kept in another folder, say) is written where the
// link points, and stays a link; so is a damaged one kept aside.
TEST(BestTimes, ALinkedRecordIsWrittenThrough) {
  Scratch s;
  fs::create_directory(s.dir / "elsewhere");
  std::string real = s.path("elsewhere/times.txt"), file = s.path("best_times.txt");
  writeFile(real, "damaged\n");
  fs::create_symlink("elsewhere/times.txt", file);
  BestTimes t;
  captured([&] { t.load(file); });
  captured([&] { EXPECT_TRUE(t.record(3, 33)); });
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(readFile(real), record({{3, 33}}));
  std::set<std::string> aside;
  for (const fs::directory_entry& e : fs::directory_iterator(s.dir / "elsewhere"))
    aside.insert(e.path().filename());
  ASSERT_EQ(aside.size(), 2u);
  EXPECT_EQ(readFile(s.path("elsewhere/" + *aside.rbegin())), "damaged\n");
}
