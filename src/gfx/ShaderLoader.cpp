/*
 * Turns a pair of shader files into an OpenGL program and reports trouble on standard output. A
 * file's bytes pass through readShaderFile and assembleShaderSource into one string, which
 * compileShader hands to the driver before loadShaderProgram links both stages. The GLEW entry
 * points are global, so openglEntryPointsReady has to succeed with a current context before the
 * rest can call OpenGL. Compile and link failures are not returned to the caller, so programLinked
 * is the test to make before a program is used, and uniformLocation makes it itself.
 */
#include "gfx/ShaderLoader.h"

#include <cstdio>

#include "base/PrintablePath.h"
#include "base/SafeFile.h"

std::string assembleShaderSource(std::FILE* file) {
  std::string source;
  std::string line;
  // An int, so that EOF stays distinct from a byte of value 255.
  int c;
  bool inLine = false;
  auto endLine = [&] {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    source += '\n';
    source += line;
    line.clear();
    inLine = false;
  };
  while ((c = std::fgetc(file)) != EOF) {
    if (c == '\n') {
      endLine();
    } else {
      line += static_cast<char>(c);
      inLine = true;
    }
  }
  // A file that ends in a line end has inLine false here, so "a\n" gives "\na" with no extra empty
  // line.
  if (inLine) endLine();  // a last line without its line end
  return source;
}

bool openglEntryPointsReady() {
  // Must be set before glewInit: GLEW then looks up entry points even where the driver does not
  // list their extension.
  glewExperimental = GL_TRUE;
  if (glewInit() != GLEW_OK) return false;
  // Every entry point beyond OpenGL 1.1 that the game calls.
  const void* needed[] = {
      (void*)glCreateShader, (void*)glShaderSource, (void*)glCompileShader,
      (void*)glGetShaderiv, (void*)glGetShaderInfoLog, (void*)glCreateProgram,
      (void*)glAttachShader, (void*)glLinkProgram, (void*)glGetProgramiv,
      (void*)glGetProgramInfoLog, (void*)glDeleteShader, (void*)glDeleteProgram,
      (void*)glUseProgram, (void*)glGetUniformLocation, (void*)glUniformMatrix4fv,
      (void*)glUniform1i, (void*)glUniform3f, (void*)glGenVertexArrays,
      (void*)glBindVertexArray, (void*)glDeleteVertexArrays, (void*)glGenBuffers,
      (void*)glBindBuffer, (void*)glBufferData, (void*)glBufferSubData,
      (void*)glDeleteBuffers, (void*)glEnableVertexAttribArray,
      (void*)glDisableVertexAttribArray, (void*)glVertexAttribPointer,
      (void*)glVertexAttribDivisor, (void*)glDrawArraysInstanced,
      (void*)glGenerateMipmap, (void*)glActiveTexture, (void*)glIsProgram,
      (void*)glUniform2f, (void*)glGenFramebuffers, (void*)glBindFramebuffer,
      (void*)glDeleteFramebuffers, (void*)glFramebufferTexture2D,
      (void*)glFramebufferRenderbuffer, (void*)glCheckFramebufferStatus,
      (void*)glGetFramebufferAttachmentParameteriv, (void*)glGenRenderbuffers,
      (void*)glBindRenderbuffer, (void*)glRenderbufferStorage, (void*)glDeleteRenderbuffers,
      (void*)glBlitFramebuffer,
  };
  // The table holds the pointers' values as they were when it was built, so it has to be filled
  // after glewInit.
  for (const void* entry : needed)
    if (entry == nullptr) return false;
  return true;
}

// On failure source is left untouched; loadShaderProgram relies on this for its empty fragment
// text.
bool readShaderFile(const char* path, std::string& source) {
  std::FILE* file = openRegularFile(path, "r");
  if (file == nullptr) return false;
  source = assembleShaderSource(file);
  std::fclose(file);
  return true;
}

namespace {


void compileShader(GLuint shader, const char* path, const std::string& source) {
  std::printf("Compiling shader: %s\n", printablePath(path).c_str());
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint status = GL_FALSE;
  GLint logLength = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // The reported length counts the closing null, so a length of 1 is an empty log and prints
  // nothing.
  printInfoLog(logLength, 1, [shader](GLsizei size, char* buffer) {
    glGetShaderInfoLog(shader, size, nullptr, buffer);
  });
}

}  // namespace

GLuint loadShaderProgram(const char* vertexPath, const char* fragmentPath) {
  // Set up the entry points on every call; without them nothing below can run.
  if (!openglEntryPointsReady()) {
    std::printf("Unable to load shaders %s and %s: the OpenGL entry points are missing.\n",
                printablePath(vertexPath).c_str(), printablePath(fragmentPath).c_str());
    return 0;
  }
  // Both shaders exist before either file is read, so an early return from here on must delete
  // both.
  GLuint vertexShader = glCreateShader(GL_VERTEX_SHADER);
  GLuint fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);

  std::string vertexSource;
  if (!readShaderFile(vertexPath, vertexSource)) {
    std::printf("Unable to open: %s.\n", printablePath(vertexPath).c_str());
    // Flushed first, because getchar blocks and the message could otherwise still sit in the
    // buffer.
    std::fflush(stdout);
    std::getchar();  // the game pauses here for one key, to let the line be read
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return 0;
  }
  // A missing fragment file is not reported here: its empty source fails to
  // compile and the compiler's log says so.
  std::string fragmentSource;
  readShaderFile(fragmentPath, fragmentSource);

  compileShader(vertexShader, vertexPath, vertexSource);
  compileShader(fragmentShader, fragmentPath, fragmentSource);

  std::printf("Linking program\n");
  GLuint program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  GLint status = GL_FALSE;
  GLint logLength = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &status);
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
  printInfoLog(logLength, 0, [program](GLsizei size, char* buffer) {
    glGetProgramInfoLog(program, size, nullptr, buffer);
  });

  // Still attached, the shaders are only marked for deletion here and go when the program is
  // deleted.
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  return program;
}

// The order matters: 0 is turned away before any OpenGL call, since it is also what
// loadShaderProgram returns when the entry points are missing, and glIsProgram comes before
// glGetProgramiv, which raises an error for a name that is no program.
bool programLinked(GLuint program) {
  if (program == 0 || !glIsProgram(program)) return false;
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked == GL_TRUE;
}

GLint uniformLocation(GLuint program, const char* name) {
  return programLinked(program) ? glGetUniformLocation(program, name) : -1;
}
