#include "gfx/ShaderWarmup.h"

#include <X11/Xlib.h>
#include <malloc.h>

#include <utility>

#include "base/Threads.h"
#include "gfx/ShaderLoader.h"
#include "gfx/WarmupContext.h"

ShaderWarmup::~ShaderWarmup() { stop(); }

void ShaderWarmup::start(std::vector<WarmupProgram> programs, std::vector<WarmupDraw> draws) {
  if (worker.joinable()) return;
  // Two threads talk to the X server from here on; Xlib must know before
  // either opens a connection (Allegro asks the same, later, which is fine).
  if (XInitThreads() == 0) return;
  // Read here, as the loader reads them, so the compiled text is the very
  // text the game compiles: the same source finds the same cached code.
  std::vector<WarmupSource> sources;
  for (const WarmupProgram& program : programs) {
    WarmupSource source;
    if (!readShaderFile(program.vertexPath.c_str(), source.vertex) ||
        !readShaderFile(program.fragmentPath.c_str(), source.fragment))
      source = WarmupSource{};  // left out: the loader says what is wrong with it
    sources.push_back(std::move(source));
  }
  startThread(worker, [sources = std::move(sources), draws = std::move(draws)] {
    rehearseDraws(sources, draws);
    // Its context, its connection and the renderer they had are gone; the
    // allocator would keep what they freed: handed back, as start-up's
    // own work is (Game::startAndPlay).
    malloc_trim(0);
  });
}

void ShaderWarmup::stop() {
  if (worker.joinable()) worker.join();
}
