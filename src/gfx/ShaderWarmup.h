#pragma once
#include <string>
#include <thread>
#include <vector>


// The software renderer compiles machine code for each program in each
// state it is first drawn in, on the thread that draws: at a first start
// (Mesa's shader cache empty) that is most of the first frame's time,
// while the second core waits. A warm-up rehearses those draws on a thread
// of its own, with an OpenGL context of its own in a small window that is
// never shown, while the game's window opens: the same programs from the
// same files, drawn in the same states into a framebuffer of the same
// formats. What it compiles lands in Mesa's shader cache, where the game's
// own first draws find it. It changes nothing the game draws; when it
// cannot run (no X display, no such context, no thread) the game only
// compiles its code itself, as it always did.

// How a rehearsed draw feeds its vertices: the layouts the game's draws use.
enum class WarmupVertices {
  Model,      // position, texture coordinates and normal: three float arrays
  Markers,    // a float position, two bytes of texture coordinates
  Overlay,    // a float position and texture coordinates, two each
  Particles,  // a corner, then a float centre and size and four bytes of colour a particle
};

// How a rehearsed draw writes its pixels.
enum class WarmupBlend { Opaque, Alpha, Add, Premultiplied };

// One of the game's draws as the renderer sees it.
struct WarmupDraw {
  int program = 0;  // index into the programs given to start
  WarmupVertices vertices = WarmupVertices::Model;
  WarmupBlend blend = WarmupBlend::Opaque;
  bool depthTest = true;
  bool depthWrite = true;
  bool cullFaces = true;
  // The texture's sampling, as gfx/GpuObjects.h's TextureSampling says it.
  bool repeat = false;
  bool smooth = true;
  bool mipmaps = false;
  int textureWidth = 256;  // powers of two, as the game's images are
  int textureHeight = 256;
  // Into a texture with a depth buffer of the window's, as the particles'
  // half-resolution layer is drawn (overlay/ParticleLayer.h), the window's
  // depth copied into it first; else into the window's own framebuffer.
  bool intoLayer = false;
};

// A program to rehearse, by its shader files.
struct WarmupProgram {
  std::string vertexPath;
  std::string fragmentPath;
};

class ShaderWarmup {
 public:
  ShaderWarmup() = default;
  ShaderWarmup(const ShaderWarmup&) = delete;
  ShaderWarmup& operator=(const ShaderWarmup&) = delete;
  ~ShaderWarmup();

  // Starts the rehearsal; before any other X or OpenGL call of the process
  // (it makes Xlib safe for threads). Once only.
  void start(std::vector<WarmupProgram> programs, std::vector<WarmupDraw> draws);
  // Waits for the rehearsal to end. Safe to repeat.
  void stop();

 private:
  std::thread worker;
};
