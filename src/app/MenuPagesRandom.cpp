// The random maze page: a size, a seed typed in or drawn, the best time of
// that maze, and the daily maze (app/MenuPages.h).
#include <allegro5/allegro.h>

#include <atomic>
#include <ctime>
#include <mutex>
#include <thread>

#include "app/Game.h"
#include "app/LevelSource.h"
#include "app/MenuPages.h"
#include "app/MenuPlay.h"
#include "base/Threads.h"
#include "world/DailyMaze.h"
#include "world/MazeRun.h"
#include "world/RandomMaze.h"

namespace {

// Lets the player choose a size and seed for a random maze, or take the daily one, and shows the
// best time of each. Best times are kept by the hash of a maze's cells, so the maze must be
// generated before its time can be looked up. Each change of size or seed therefore asks HashJob
// for a new hash, the row shows "..." meanwhile, and tick collects the result and rebuilds the
// list. Typed digits live in texts of their own until they are applied to the size or seed.
uint64_t randomMazeHash(int size, uint64_t seed) {
  return mazeContentHash(mazeCellsOf(generateRandomMaze(size, seed)), size, size);
}

// The hash of one random maze (its best time's key), made on a thread of its
// own: a maze of 2047 x 2047 takes a moment to make. A new ask replaces the
// one before; without a thread it is made at once.
class HashJob {
 public:
  // The worker writes into this object, and destroying a std::thread that is still joinable ends
  // the program, so the job waits for it here.
  ~HashJob() { join(); }
  // Waits for the job before to finish, so only one worker runs at a time and the caller is held
  // up as long as that takes.
  void ask(int size, uint64_t seed) {
    join();
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Without this, take could hand out the former maze's hash under the new size and seed.
      ready = false;
    }
    // Written without the lock because the worker has been joined above and a new one never
    // touches these two.
    askedSize = size;
    askedSeed = seed;
    // The worker gets its own copies of size and seed. If no thread starts, finish runs here; the
    // lock above is already released, so it can take the mutex.
    if (!startThread(worker, [this, size, seed] { finish(randomMazeHash(size, seed)); }))
      finish(randomMazeHash(size, seed));
  }
  // The hash once made, for the size and seed it was asked for.
  bool take(int& size, uint64_t& seed, uint64_t& hash) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!ready) return false;
    // Each result is handed out once; later calls return false until another ask is done.
    ready = false;
    size = askedSize, seed = askedSeed, hash = result;
    return true;
  }

 private:
  // Called with the hash already made, so the lock is held only for the storing and take never
  // waits for a maze to be generated.
  void finish(uint64_t hash) {
    std::lock_guard<std::mutex> lock(mutex);
    result = hash;
    ready = true;
  }
  void join() {
    if (worker.joinable()) worker.join();
  }
  std::thread worker;
  // Guards ready and result, the two fields the worker shares with take.
  std::mutex mutex;
  bool ready = false;
  uint64_t result = 0;
  int askedSize = 0;
  uint64_t askedSeed = 0;
};

// The ids start at 1, so the typingLine of 0 set at first matches no row.
enum RandomLine { kSize = 1, kSeed, kDraw, kBest, kPlay, kGap, kDaily, kBack };

class RandomPage : public MenuPage {
 public:
  // The size, seed and daily maze are set up once in the page's life, so coming back finds them as
  // they were. The best times are read each time, so one set meanwhile shows.
  void enter(Game& game, MenuScreen&) override {
    if (!started) {
      started = true;
      // The last random maze played, or 41 and a seed drawn.
      for (const RecentMaze& r : game.menu.state.recent)
        if (r.kind == RecentMaze::Kind::Random) {
          // Only the size carries over from the recent maze; the seed is drawn anew below.
          size = r.size;
          break;
        }
      seed = drawRandomSeed();
      // The daily maze follows the UTC date, so it changes at the same moment everywhere, whatever
      // the local time.
      const CivilDate today = utcDateOf(static_cast<int64_t>(std::time(nullptr)));
      daily = dailyMazeSeed(today);
      char date[16];
      std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
      dailyDate = date;
      dailyHash = randomMazeHash(kDailyMazeSize, daily);
      askBest();
    }
    times = quietBestTimes();
    heading = {"Random maze"};
    foot = {"Left and Right: the size; digits: the seed (Backspace rubs out)"};
    build();
  }

  void tick(Game&, MenuScreen&) override {
    int s = 0;
    uint64_t sd = 0, h = 0;
    // A hash is taken only if it belongs to the size and seed now shown.
    if (job.take(s, sd, h) && s == size && sd == seed) {
      hash = h;
      hashKnown = true;
      build();
    }
  }

  // Digits and Backspace edit the Size or Seed row. Any other character ends the typing and
  // returns false, so the key still does its usual work in the menu.
  bool key(Game&, MenuScreen&, const ALLEGRO_EVENT& event) override {
    if (event.type != ALLEGRO_EVENT_KEY_CHAR) return false;
    const int id = menu.currentId();
    const int c = event.keyboard.unichar;
    const bool digit = c >= '0' && c <= '9';
    const bool rub = event.keyboard.keycode == ALLEGRO_KEY_BACKSPACE;
    if ((id == kSeed || id == kSize) && (digit || rub)) {
      std::string& text = id == kSeed ? seedText : sizeText;
      if (!typing || typingLine != id) {
        if (typing && typingLine == kSize) applySizeText();
        // A first digit replaces the value, while a first Backspace edits it: with the seed 123,
        // typing 7 gives "7" and Backspace gives "12".
        text = digit ? "" : id == kSeed ? std::to_string(seed) : std::to_string(size);
      }
      typing = true;
      typingLine = id;
      // 20 digits are the length of the largest 64-bit seed. Four for the size keep std::stoi well
      // within an int.
      if (digit && text.size() < (id == kSeed ? 20u : 4u)) text += static_cast<char>(c);
      if (rub && !text.empty()) text.pop_back();
      // The seed follows every keystroke. The size waits until the typing ends, so the 5 of a
      // half-typed 51 is not adjusted on the way.
      if (id == kSeed) applySeedText();
      build();
      return true;
    }
    // Any other key ends the typing: a size typed is taken as the nearest allowed.
    if (typing) {
      if (typingLine == kSize) applySizeText();
      typing = false;
      build();
    }
    return false;
  }

  void adjust(Game&, MenuScreen&, const MenuItem& item, int direction) override {
    if (item.id != kSize) return;
    if (typing) applySizeText();
    // Steps of 2 keep an odd size odd.
    const int next = std::clamp(size + 2 * direction, kRandomMazeMinSize, kRandomMazeMaxSize);
    if (next == size) return;
    size = next;
    askBest();
    build();
  }

  // A size still being typed is applied first, so the maze played is the one the text asked for.
  // Enter on the seed plays the maze, as the Play line does.
  void choose(Game& game, MenuScreen& screen, const MenuItem& item) override {
    if (typing) {
      if (typingLine == kSize) applySizeText();
      typing = false;
    }
    PlayedMaze maze;
    maze.kind = PlayedMaze::Kind::Random;
    switch (item.id) {
      case kSize:
        build();
        return;
      case kDraw:
        seed = drawRandomSeed();
        askBest();
        build();
        return;
      case kSeed:
      case kPlay:
        maze.size = size;
        maze.seed = seed;
        chooseMaze(game, maze);
        return;
      case kDaily:
        maze.size = kDailyMazeSize;
        maze.seed = daily;
        maze.daily = true;
        chooseMaze(game, maze);
        return;
      case kBack:
        screen.pop(game);
        return;
      default:
        return;
    }
  }

 private:
  bool started = false;
  int size = 41;
  uint64_t seed = 0;
  std::string seedText, sizeText;
  bool typing = false;
  int typingLine = 0;
  uint64_t hash = 0;
  bool hashKnown = false;
  uint64_t daily = 0, dailyHash = 0;
  std::string dailyDate;
  std::vector<std::pair<uint64_t, uint32_t>> times;
  HashJob job;

  void askBest() {
    hashKnown = false;
    job.ask(size, seed);
  }

  // Reads the digits into seed. An empty text leaves the seed as it was, so rubbing out the last
  // digit changes nothing until another is typed.
  void applySeedText() {
    uint64_t value = 0;
    bool ok = !seedText.empty();
    for (char ch : seedText) {
      const uint64_t d = static_cast<uint64_t>(ch - '0');
      // Tests before multiplying, since the product would wrap unseen. After 1844674407370955161 a
      // 5 still fits, but for a 6 the limit is 1844674407370955160, so it is refused.
      if (value > (UINT64_MAX - d) / 10) {
        ok = false;
        break;
      }
      value = value * 10 + d;
    }
    if (!ok) {
      if (!seedText.empty()) seedText.pop_back();  // over 18446744073709551615: the last digit goes
      return;
    }
    // A text with the same value, such as one with a leading 0, does not start another hash.
    if (value != seed) {
      seed = value;
      askBest();
    }
  }

  void applySizeText() {
    typing = false;
    int value = size;
    if (!sizeText.empty()) value = std::stoi(sizeText);
    // An even size goes up to the next odd one: 40 becomes 41. The clamp comes after, so the step
    // up cannot leave the range.
    if (value % 2 == 0) ++value;
    value = std::clamp(value, kRandomMazeMinSize, kRandomMazeMaxSize);
    if (value != size) {
      size = value;
      askBest();
    }
    sizeText.clear();
  }

  // While a row is being typed in, it shows the raw text with "_" as a cursor instead of the
  // applied value.
  void build() {
    std::vector<MenuItem> items;
    const std::string sizeShown = typing && typingLine == kSize ? sizeText + "_" : std::to_string(size) + " x " + std::to_string(size);
    items.push_back({"Size", sizeShown, kSize, true, true});
    items.push_back({"Seed", typing && typingLine == kSeed ? seedText + "_" : std::to_string(seed), kSeed});
    items.push_back({"Draw another seed", "", kDraw});
    std::string best = "...";
    // Until the hash is known the row stays at "...", so "none yet" is said only after a real
    // lookup.
    if (hashKnown) {
      std::optional<uint32_t> t = bestOf(times, hash);
      best = t ? runTimeText(*t) : "none yet";
    }
    items.push_back({"Best for this size and seed", best, kBest, false});
    items.push_back({"Play this maze", "", kPlay});
    items.push_back({"", "", kGap, false});
    std::optional<uint32_t> d = bestOf(times, dailyHash);
    items.push_back({"Daily maze, " + dailyDate + " (" + std::to_string(kDailyMazeSize) + " x " +
                         std::to_string(kDailyMazeSize) + ")",
                     d ? "best " + runTimeText(*d) : "not yet escaped", kDaily});
    items.push_back({"Back", "", kBack});
    menu.setItems(std::move(items));
  }
};

}  // namespace

std::unique_ptr<MenuPage> makeRandomPage() { return std::make_unique<RandomPage>(); }
