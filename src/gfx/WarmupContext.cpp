// The warm-up's own X connection and OpenGL context (gfx/ShaderWarmup.h).
// No GLEW here: its entry points are the game's, set up on the game's
// thread while this one runs, so the warm-up fetches its own.
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/ShaderWarmup.h"
#include "gfx/WarmupContext.h"

namespace {

// The entry points beyond OpenGL 1.1 the rehearsal calls.
struct Entry {
  // Held per rehearsal in a local of rehearseDraws, null until fetchAll fills them. OpenGL 1.1
  // functions such as glGenTextures have no member here because they are called directly.
  PFNGLCREATESHADERPROC createShader;
  PFNGLSHADERSOURCEPROC shaderSource;
  PFNGLCOMPILESHADERPROC compileShader;
  PFNGLCREATEPROGRAMPROC createProgram;
  PFNGLATTACHSHADERPROC attachShader;
  PFNGLLINKPROGRAMPROC linkProgram;
  PFNGLDELETESHADERPROC deleteShader;
  PFNGLDELETEPROGRAMPROC deleteProgram;
  PFNGLUSEPROGRAMPROC useProgram;
  PFNGLGENBUFFERSPROC genBuffers;
  PFNGLBINDBUFFERPROC bindBuffer;
  PFNGLBUFFERDATAPROC bufferData;
  PFNGLDELETEBUFFERSPROC deleteBuffers;
  PFNGLGENVERTEXARRAYSPROC genVertexArrays;
  PFNGLBINDVERTEXARRAYPROC bindVertexArray;
  PFNGLDELETEVERTEXARRAYSPROC deleteVertexArrays;
  PFNGLENABLEVERTEXATTRIBARRAYPROC enableAttribute;
  PFNGLDISABLEVERTEXATTRIBARRAYPROC disableAttribute;
  PFNGLVERTEXATTRIBPOINTERPROC attributePointer;
  // Sets whether an array advances per vertex (0) or per instance (1); only the particle layout
  // uses 1.
  PFNGLVERTEXATTRIBDIVISORPROC attributeDivisor;
  PFNGLDRAWARRAYSINSTANCEDPROC drawArraysInstanced;
  PFNGLACTIVETEXTUREPROC activeTexture;
  PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
  PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
  PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
  PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
  PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
  // Copies the window's depth into the layer before a draw with intoLayer set.
  PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
};

// T is deduced from the member passed in, so the untyped address is cast to exactly that member's
// function type.
template <typename T>
bool fetch(T& entry, const char* name) {
  entry = reinterpret_cast<T>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
  return entry != nullptr;
}

// Stops at the first name that is not found and leaves the later members null, so no entry may be
// called after a false result. A new member of Entry needs its line here too.
bool fetchAll(Entry& gl) {
  return fetch(gl.createShader, "glCreateShader") && fetch(gl.shaderSource, "glShaderSource") &&
         fetch(gl.compileShader, "glCompileShader") && fetch(gl.createProgram, "glCreateProgram") &&
         fetch(gl.attachShader, "glAttachShader") && fetch(gl.linkProgram, "glLinkProgram") &&
         fetch(gl.deleteShader, "glDeleteShader") && fetch(gl.deleteProgram, "glDeleteProgram") &&
         fetch(gl.useProgram, "glUseProgram") && fetch(gl.genBuffers, "glGenBuffers") &&
         fetch(gl.bindBuffer, "glBindBuffer") && fetch(gl.bufferData, "glBufferData") &&
         fetch(gl.deleteBuffers, "glDeleteBuffers") &&
         fetch(gl.genVertexArrays, "glGenVertexArrays") &&
         fetch(gl.bindVertexArray, "glBindVertexArray") &&
         fetch(gl.deleteVertexArrays, "glDeleteVertexArrays") &&
         fetch(gl.enableAttribute, "glEnableVertexAttribArray") &&
         fetch(gl.disableAttribute, "glDisableVertexAttribArray") &&
         fetch(gl.attributePointer, "glVertexAttribPointer") &&
         fetch(gl.attributeDivisor, "glVertexAttribDivisor") &&
         fetch(gl.drawArraysInstanced, "glDrawArraysInstanced") &&
         fetch(gl.activeTexture, "glActiveTexture") &&
         fetch(gl.genFramebuffers, "glGenFramebuffers") &&
         fetch(gl.bindFramebuffer, "glBindFramebuffer") &&
         fetch(gl.deleteFramebuffers, "glDeleteFramebuffers") &&
         fetch(gl.framebufferTexture, "glFramebufferTexture2D") &&
         fetch(gl.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
         fetch(gl.genRenderbuffers, "glGenRenderbuffers") &&
         fetch(gl.bindRenderbuffer, "glBindRenderbuffer") &&
         fetch(gl.renderbufferStorage, "glRenderbufferStorage") &&
         fetch(gl.deleteRenderbuffers, "glDeleteRenderbuffers") &&
         fetch(gl.blitFramebuffer, "glBlitFramebuffer");
}

// The X side: a connection, a window never mapped, a context current on it.
class Surface {
 public:
  // Also cleans up after an open that failed half way: each member starts as null or 0 and is
  // released only if it was made. The connection closes last, since the other calls go through it.
  ~Surface() {
    if (display == nullptr) return;
    if (context != nullptr) {
      // A context that is still current is not destroyed until it is released, so it is released
      // first.
      glXMakeContextCurrent(display, None, None, nullptr);
      glXDestroyContext(display, context);
    }
    if (window != 0) XDestroyWindow(display, window);
    if (colormap != 0) XFreeColormap(display, colormap);
    XCloseDisplay(display);
  }

  // The framebuffer the game's window gets (8 bits a channel with alpha, a
  // 24-bit depth buffer, double-buffered), so the compiled code is the
  // code the game's draws look for.
  bool open() {
    // Makes the connection, window and context in turn and returns false at the first step that
    // fails, leaving what was made to the destructor. The context becomes current on the calling
    // thread only, so the OpenGL calls that follow must come from that same thread.
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE, GLX_RGBA_BIT, GLX_DOUBLEBUFFER, True,
                              GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                              GLX_ALPHA_SIZE, 8, GLX_DEPTH_SIZE, 24, GLX_STENCIL_SIZE, 0, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), attributes, &count);
    if (configs == nullptr) return false;
    // The sizes asked for are least sizes, and a larger depth buffer comes
    // first: the one of exactly these sizes, as the window's is.
    GLXFBConfig config = nullptr;
    // Takes the first exact match. A configuration with a 32-bit depth buffer or 8 stencil bits
    // satisfies the request above but is passed over here, and so is a multisampled one.
    for (int i = 0; i < count && config == nullptr; ++i) {
      int depth = 0, stencil = 0, alpha = 0, samples = 0;
      glXGetFBConfigAttrib(display, configs[i], GLX_DEPTH_SIZE, &depth);
      glXGetFBConfigAttrib(display, configs[i], GLX_STENCIL_SIZE, &stencil);
      glXGetFBConfigAttrib(display, configs[i], GLX_ALPHA_SIZE, &alpha);
      glXGetFBConfigAttrib(display, configs[i], GLX_SAMPLE_BUFFERS, &samples);
      if (depth == 24 && stencil == 0 && alpha == 8 && samples == 0) config = configs[i];
    }
    // Frees only the array; the chosen configuration handle stays valid.
    XFree(configs);
    if (config == nullptr) return false;
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    if (visual == nullptr) return false;
    const Window root = RootWindow(display, visual->screen);
    // A window's colormap must be of the window's own visual, which need not be the root window's,
    // so one is created for it.
    colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    XSetWindowAttributes set{};
    set.colormap = colormap;
    window = XCreateWindow(display, root, 0, 0, 64, 64, 0, visual->depth, InputOutput,
                           visual->visual, CWColormap, &set);
    // The visual's depth and pointer were needed up to the window's creation, so it is freed only
    // now.
    XFree(visual);
    using CreateContext = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
    auto create = reinterpret_cast<CreateContext>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    if (create == nullptr || window == 0) return false;
    // The version the game's window asks for (Allegro's OpenGL 3.0).
    const int version[] = {GLX_CONTEXT_MAJOR_VERSION_ARB, 3, GLX_CONTEXT_MINOR_VERSION_ARB, 0, None};
    // The null share context keeps this context's textures, buffers and programs apart from those
    // of any other.
    context = create(display, config, nullptr, True, version);
    if (context == nullptr) return false;
    // The window is both the draw and the read surface; the depth copy in rehearseDraws reads from
    // it as framebuffer 0.
    return glXMakeContextCurrent(display, window, window, context) == True;
  }

 private:
  // Null or 0 means not made yet, which is what the destructor goes by.
  Display* display = nullptr;
  Colormap colormap = 0;
  Window window = 0;
  GLXContext context = nullptr;
};

// Returns a program name whether or not compiling and linking worked, and checks neither. An empty
// source, which ShaderWarmup::start passes for files it could not read, therefore still yields an
// entry in the caller's list.
GLuint linkProgram(const Entry& gl, const std::string& vertex, const std::string& fragment) {
  GLuint shaders[2] = {gl.createShader(GL_VERTEX_SHADER), gl.createShader(GL_FRAGMENT_SHADER)};
  const std::string* sources[2] = {&vertex, &fragment};
  GLuint program = gl.createProgram();
  for (int i = 0; i < 2; ++i) {
    const char* text = sources[i]->c_str();
    // With null for the lengths, the text is read up to its closing null.
    gl.shaderSource(shaders[i], 1, &text, nullptr);
    gl.compileShader(shaders[i]);
    gl.attachShader(program, shaders[i]);
  }
  gl.linkProgram(program);
  // The program keeps attached shaders alive, so they go when the program is deleted.
  for (GLuint shader : shaders) gl.deleteShader(shader);
  return program;
}

// A texture of the draw's side and sampling, every level a mipmapped one
// has; its pixels do not matter, only its kind.
GLuint makeTexture(const WarmupDraw& draw) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Sized for the largest level, 256 x 256 x 4 = 262144 bytes by default, so the same pixels serve
  // every smaller level. The cast comes first so that the product is computed as size_t.
  std::vector<uint8_t> pixels(static_cast<size_t>(draw.textureWidth) * draw.textureHeight * 4, 128);
  int level = 0;
  // Halves both sides down to 1 x 1, holding a side that reaches 0 at 1. A mipmapped 256 x 64
  // texture gets 256 x 64, 128 x 32 and so on to 4 x 1, 2 x 1 and 1 x 1, nine levels; without
  // mipmaps the loop ends after level 0.
  for (int w = draw.textureWidth, h = draw.textureHeight; w >= 1 || h >= 1; w /= 2, h /= 2, ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w > 0 ? w : 1, h > 0 ? h : 1, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    if (!draw.mipmaps || (w <= 1 && h <= 1)) break;
  }
  const GLint wrap = draw.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint filter = draw.smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Has to be set even without mipmaps: OpenGL's default minifying filter expects them, and a
  // texture with only level 0 would then be incomplete. In the same way the mipmap filters need
  // the full chain built above.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  !draw.mipmaps ? filter
                                : draw.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  return texture;
}

// One vertex array of a draw: its attribute, its components and their
// kind, normalised or not, and per instance or per vertex.
struct ArrayLayout {
  GLuint attribute;
  GLint components;
  GLenum type;
  // GL_TRUE maps a byte's 0 to 255 onto 0.0 to 1.0; with GL_FALSE a byte of 255 reaches the shader
  // as 255.0.
  GLboolean normalised;
  // 0 moves on with each vertex, 1 with each instance.
  GLuint divisor;
};

// The vertex arrays of each kind of draw, laid out as the game lays out
// its own (attributes 0 to 2; 3 to 5 for the particles); none past the
// count.
struct VertexLayout {
  int count;
  ArrayLayout arrays[3];
};

// Each inner row reads attribute, components, type, normalised, divisor. Particles leaves the
// switch and takes the return below it, so every path returns a layout. An attribute number above
// 5 would also need the loop in pointAttributes widened.
VertexLayout layoutOf(WarmupVertices vertices) {
  switch (vertices) {
    case WarmupVertices::Model:
      return {3, {{0, 3, GL_FLOAT, GL_FALSE, 0}, {1, 2, GL_FLOAT, GL_FALSE, 0}, {2, 3, GL_FLOAT, GL_FALSE, 0}}};
    case WarmupVertices::Markers:
      return {2, {{0, 3, GL_FLOAT, GL_FALSE, 0}, {1, 2, GL_UNSIGNED_BYTE, GL_FALSE, 0}, {}}};
    case WarmupVertices::Overlay:
      return {2, {{0, 2, GL_FLOAT, GL_FALSE, 0}, {1, 2, GL_FLOAT, GL_FALSE, 0}, {}}};
    case WarmupVertices::Particles:
      break;
  }
  // Attribute 3 is the corner, read per vertex; 4 and 5 hold one value for each particle and so
  // have divisor 1.
  return {3, {{3, 3, GL_FLOAT, GL_FALSE, 0}, {4, 4, GL_FLOAT, GL_FALSE, 1}, {5, 4, GL_UNSIGNED_BYTE, GL_TRUE, 1}}};
}

// Needs a vertex array object bound and at least as many buffers as the layout has arrays, at most
// three.
void pointAttributes(const Entry& gl, WarmupVertices vertices, const GLuint* buffers) {
  // Clears what the previous draw enabled: after a particle draw, attributes 3 to 5 would
  // otherwise stay on during a model draw.
  for (GLuint a = 0; a < 6; ++a) gl.disableAttribute(a);
  // Each array in a buffer of its own, as the game keeps them: the
  // renderer's vertex code depends on how the arrays lie in buffers.
  const VertexLayout layout = layoutOf(vertices);
  for (int i = 0; i < layout.count; ++i) {
    const ArrayLayout& array = layout.arrays[i];
    // The bind must come before attributePointer, which records the buffer bound at that moment
    // for its attribute.
    gl.bindBuffer(GL_ARRAY_BUFFER, buffers[i]);
    gl.enableAttribute(array.attribute);
    // Stride 0 means tightly packed, and the null pointer is offset 0 in the bound buffer.
    gl.attributePointer(array.attribute, array.components, array.type, array.normalised, 0, nullptr);
    gl.attributeDivisor(array.attribute, array.divisor);
  }
}

// Opaque only switches blending off; the factors left from an earlier draw then have no effect.
void setBlend(WarmupBlend blend) {
  if (blend == WarmupBlend::Opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  switch (blend) {
    case WarmupBlend::Alpha:
      // With a source alpha of 0.25 the result is 0.25 of the source plus 0.75 of what was there.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case WarmupBlend::Add:
      glBlendFunc(GL_ONE, GL_ONE);
      break;
    // Only Premultiplied gets here, as Opaque has returned above. Its colour already carries its
    // alpha, so the source factor is one.
    default:
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
}

}  // namespace

// Sets up once, then runs each draw with its full state and removes its objects while the context
// is still current. False means that the surface or an entry point was not to be had and nothing
// was drawn; draws skipped for a bad index do not change the true result.
bool rehearseDraws(const std::vector<WarmupSource>& programs, const std::vector<WarmupDraw>& draws) {
  // Destroyed when the function returns, on every path, and so after the deletions at the end,
  // which need its context.
  Surface surface;
  Entry gl{};
  if (!surface.open() || !fetchAll(gl)) return false;
  std::vector<GLuint> linked;
  // One entry per source, failed ones included, so that WarmupDraw::program indexes this list as
  // it does the caller's.
  for (const WarmupSource& source : programs)
    linked.push_back(linkProgram(gl, source.vertex, source.fragment));

  // One small triangle's worth of every array, zeros: big enough for any
  // layout above, drawn off the tiny window's edge where it costs nothing.
  GLuint vertexArray = 0, buffers[3] = {};
  gl.genVertexArrays(1, &vertexArray);
  // Stays bound for all the draws; pointAttributes writes its settings into it.
  gl.bindVertexArray(vertexArray);
  gl.genBuffers(3, buffers);
  // 64 floats are 256 bytes. The largest need is the particles' corner array, 4 vertices of 3
  // floats, which is 48 bytes.
  const std::vector<float> zeros(64, 0.0f);
  for (GLuint buffer : buffers) {
    gl.bindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.bufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(zeros.size() * sizeof(float)),
                  zeros.data(), GL_STATIC_DRAW);
  }
  // The particles' layer: a colour texture and a depth buffer of the
  // window's kind.
  GLuint layer = 0, layerColour = 0, layerDepth = 0;
  gl.genFramebuffers(1, &layer);
  glGenTextures(1, &layerColour);
  glBindTexture(GL_TEXTURE_2D, layerColour);
  // Null pixels allocate the storage without filling it. The layer is 32 x 32, half the 64 x 64
  // window each way.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl.genRenderbuffers(1, &layerDepth);
  gl.bindRenderbuffer(GL_RENDERBUFFER, layerDepth);
  // 24 bits to match the window's depth buffer, because a depth blit requires both sides to have
  // the same depth format.
  gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, 32, 32);
  gl.bindFramebuffer(GL_FRAMEBUFFER, layer);
  gl.framebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerColour, 0);
  gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, layerDepth);
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  glDepthFunc(GL_LESS);
  for (const WarmupDraw& draw : draws) {
    // An index outside the program list skips the draw, which also protects the lookup in linked
    // below.
    if (draw.program < 0 || static_cast<size_t>(draw.program) >= linked.size()) continue;
    if (draw.intoLayer) {
      // Reading and drawing are bound separately for the copy: from the window's framebuffer 0
      // into the layer.
      gl.bindFramebuffer(GL_READ_FRAMEBUFFER, 0);
      gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, layer);
      // Halves 64 x 64 to 32 x 32. Depth can only be copied with GL_NEAREST, even when the size
      // changes.
      gl.blitFramebuffer(0, 0, 64, 64, 0, 0, 32, 32, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      // Binds the layer for reading as well as drawing, ending the split made for the copy.
      gl.bindFramebuffer(GL_FRAMEBUFFER, layer);
      glViewport(0, 0, 32, 32);
    } else {
      gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, 64, 64);
    }
    GLuint texture = makeTexture(draw);
    gl.useProgram(linked[static_cast<size_t>(draw.program)]);
    // Unit 0 is the one a sampler uniform reads when it was never set, and this code sets no
    // uniforms.
    gl.activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    pointAttributes(gl, draw.vertices, buffers);
    setBlend(draw.blend);
    // Each switch is set both ways, so nothing carries over from the draw before.
    if (draw.depthTest) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    glDepthMask(draw.depthWrite ? GL_TRUE : GL_FALSE);
    if (draw.cullFaces) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    // A particle is one instance of a four-vertex strip; the other kinds draw a single triangle of
    // three vertices.
    if (draw.vertices == WarmupVertices::Particles)
      gl.drawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
    else
      glDrawArrays(GL_TRIANGLES, 0, 3);
    // Waits until the draw has really been carried out, not just queued, before its texture is
    // deleted.
    glFinish();
    glDeleteTextures(1, &texture);
  }
  // A program in use is only marked for deletion, so it is put aside before the programs are
  // deleted below.
  gl.useProgram(0);
  gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.deleteFramebuffers(1, &layer);
  gl.deleteRenderbuffers(1, &layerDepth);
  glDeleteTextures(1, &layerColour);
  gl.deleteBuffers(3, buffers);
  gl.deleteVertexArrays(1, &vertexArray);
  for (GLuint program : linked) gl.deleteProgram(program);
  return true;
}
