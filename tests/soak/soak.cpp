// A long run of the real game: its window, its event queue, its 60-a-second
// timer and its frames, with the demo's input played into the queue over
// and over from another thread. Every few seconds it reports the ticks run
// and the resident memory; at the end it checks that the game raised no
// OpenGL error, that its memory stayed flat after the warm-up and that it
// ended cleanly. The tick rate is reported; it is judged only when a least
// rate is given (scripts/soak.sh does, on a quiet machine; the test suite
// does not, since a shared machine's speed is luck).
//
//   soak [seconds] [warm-up seconds] [least ticks a second]
//   (run from the repository root, in an X server)
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "EventFeed.h"
#include "app/Game.h"

namespace {

double residentMegabytes() {
  long pages = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
  std::fclose(f);
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct DemoInput {
  EventFeed& feed;
  void key(ALLEGRO_EVENT_TYPE type, int code) { feed.key(type, code); }
  void button(ALLEGRO_EVENT_TYPE type, unsigned b) { feed.button(type, b); }
  void motion(int dx, int dy, int dz) { feed.axes(dx, dy, dz); }
  static void pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
  void hold(int code, double seconds) {
    key(ALLEGRO_EVENT_KEY_DOWN, code);
    pause(seconds);
    key(ALLEGRO_EVENT_KEY_UP, code);
  }
  // The play demo's walk through the shipped maze, about 14 seconds.
  void demoOnce() {
    motion(-262, 0, 0);
    motion(-261, -90, 0);
    pause(0.5);
    hold(ALLEGRO_KEY_W, 1.5);
    button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1);
    pause(1.2);
    button(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 1);
    hold(ALLEGRO_KEY_Z, 0.1);  // first person
    pause(0.5);
    hold(ALLEGRO_KEY_Z, 0.1);  // free camera
    hold(ALLEGRO_KEY_SPACE, 0.6);
    motion(0, 200, 0);
    hold(ALLEGRO_KEY_S, 0.4);
    hold(ALLEGRO_KEY_ALT, 0.1);  // the keys walk the player
    hold(ALLEGRO_KEY_W, 1.0);
    hold(ALLEGRO_KEY_Z, 0.1);  // third person
    motion(0, -200, 0);
    for (int i = 0; i < 50; ++i) motion(0, 0, 1);   // zoom to one bound
    for (int i = 0; i < 200; ++i) motion(0, 0, -1); // and the other
    for (int i = 0; i < 150; ++i) motion(0, 0, 1);  // and back near 45 degrees
    button(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 1);
    hold(ALLEGRO_KEY_S, 1.5);  // walk back to the start, emitting
    button(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 1);
    motion(523, 90, 0);  // face as at the start
    pause(3.5);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const double duration = argc > 1 ? std::atof(argv[1]) : 600.0;
  const double warmUp = argc > 2 ? std::atof(argv[2]) : 60.0;
  const double leastRate = argc > 3 ? std::atof(argv[3]) : 0.0;  // 0: not judged
  const double interval = 5.0;

  // Best times go to a folder of the soak's own, never the user's, removed
  // at the end.
  char data[] = "/tmp/tarvish_soak_XXXXXX";
  const bool ownData = mkdtemp(data) != nullptr;
  if (ownData) setenv("XDG_DATA_HOME", data, 1);
  struct RemovedAtEnd {
    const char* folder;
    ~RemovedAtEnd() {
      std::error_code ignored;
      if (folder != nullptr) std::filesystem::remove_all(folder, ignored);
    }
  } removedAtEnd{ownData ? data : nullptr};

  Game game{NoRun{}};
  std::FILE* quiet = std::freopen("/dev/null", "w", stdout);  // start-up's own lines
  (void)quiet;
  if (game.initialize() != 0) return 2;
  game.setDefaults();
  game.loadScene();
  std::fflush(stdout);


  EventFeed feed(game.eventQueue);

  struct Sample {
    double t, ticksPerSecond, megabytes;
  };
  std::vector<Sample> samples;
  samples.reserve(static_cast<size_t>(duration / interval) + 2);
  std::atomic<bool> done{false};

  std::thread input([&] {
    DemoInput player{feed};
    while (!done) player.demoOnce();
  });
  std::thread sampler([&] {
    auto start = std::chrono::steady_clock::now();
    uint64_t lastTicks = game.counters.ticks;
    double lastT = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::duration<double>(interval));
      double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      uint64_t ticks = game.counters.ticks;
      Sample s{t, static_cast<double>(ticks - lastTicks) / (t - lastT), residentMegabytes()};
      samples.push_back(s);
      std::fprintf(stderr, "%7.1f s  %5.1f ticks/s  %7.1f MB resident\n", s.t, s.ticksPerSecond,
                   s.megabytes);
      lastTicks = ticks;
      lastT = t;
      if (t >= duration) break;
    }
    done = true;
    feed.key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
  });

  game.runEventLoop();
  sampler.join();
  input.join();

  // Judge the samples after the warm-up.
  double slowest = 1e9, first = -1, highest = 0;
  for (const Sample& s : samples) {
    if (s.t <= warmUp) continue;
    if (first < 0) first = s.megabytes;
    slowest = std::min(slowest, s.ticksPerSecond);
    highest = std::max(highest, s.megabytes);
  }
  double growth = highest - first;
  std::fprintf(stderr, "after %.0f s: slowest %.1f ticks/s, resident memory grew %.1f MB, %llu OpenGL errors\n",
               warmUp, slowest, growth, static_cast<unsigned long long>(game.counters.openglErrors));
  bool ok = first >= 0 && growth <= 4.0 && game.counters.openglErrors == 0 && game.quit &&
            (leastRate <= 0.0 || slowest >= leastRate);
  std::fprintf(stderr, ok ? "soak: steady\n" : "soak: NOT steady\n");
  return ok ? 0 : 1;
}
