#pragma once
#include <cstdio>
#include <string>

#include "gfx/GL.h"

// Reads a shader file the way the game wants its source: every line is
// preceded by one newline and the line end itself (LF or CR LF) is dropped,
// so the text starts with a newline, has none at its end, and an empty file
// gives an empty text.
std::string assembleShaderSource(std::FILE* file);

// Opens a shader file and assembles its source; false when it cannot be
// opened or is not a regular file (a pipe or /dev/zero would never end).
bool readShaderFile(const char* path, std::string& source);

// The info-log rule of the loader: a log whose reported length is greater
// than `moreThan` is fetched into a zero-filled buffer of length + 1 bytes
// and printed on a line of its own. Shaders use 1, programs 0 (a program
// whose driver reports a length of exactly 1 prints an empty line).
template <typename FetchLog>
void printInfoLog(int reportedLength, int moreThan, FetchLog fetch);

// Sets up the OpenGL entry points through GLEW and tells whether every one
// the game calls is present. Needs a current context.
bool openglEntryPointsReady();

// Compiles the vertex and fragment files and links them into a program.
// Returns the program name, or 0 when the vertex file cannot be opened (then
// one character is read from standard input, so the line can be read) or when
// the OpenGL entry points are missing. Compile and link failures still return
// the program; the printed log is their only report.
GLuint loadShaderProgram(const char* vertexPath, const char* fragmentPath);

template <typename FetchLog>
void printInfoLog(int reportedLength, int moreThan, FetchLog fetch) {
  if (reportedLength <= moreThan) return;
  std::string buffer(static_cast<size_t>(reportedLength) + 1, '\0');
  fetch(reportedLength, buffer.data());
  std::printf("%s\n", buffer.c_str());
}

// A program that linked and can be drawn with. A program whose files were
// missing (0) or that failed to compile or link is kept by its users but
// never used, so it raises no OpenGL error.
bool programLinked(GLuint program);

// The uniform's location, or -1 (which OpenGL ignores) when the program
// cannot be used.
GLint uniformLocation(GLuint program, const char* name);
