/*
 * Runs loadShaderProgram on good, missing and broken shader files and checks what it prints and
 * what it returns. writeFile puts the sources on disk and captureStdout collects the printed
 * lines. A missing vertex file ends the load with 0 after a character is read from standard input,
 * so those tests supply the input through StdinFeed. After a missing fragment file or a compile
 * error the program is still nonzero, and the test deletes it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "GlTestMain.h"
#include "TempFiles.h"
#include "gfx/ShaderLoader.h"

namespace {

const char* kVertex =
    "#version 330 core\r\n"
    "layout(location = 0) in vec3 p;\r\n"
    "void main() { gl_Position = vec4(p, 1.0); }\r\n";
// No newline after the last line, so a source that ends in an unfinished line is covered too.
const char* kFragment =
    "#version 330 core\n"
    "out vec4 c;\n"
    "void main() { c = vec4(1.0); }";

// Puts `text` on standard input for the duration of the test.
struct StdinFeed {
  // This initializer runs before the constructor body, so the real input is kept before dup2
  // replaces it.
  int saved = dup(0);
  explicit StdinFeed(const char* text) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], text, strlen(text)), (ssize_t)strlen(text));
    // With the write end closed, a reader gets end of file after the text instead of waiting; for
    // an empty text that is at once.
    close(fds[1]);
    dup2(fds[0], 0);
    close(fds[0]);
    // An end-of-file mark left on stdin could keep the next read from reaching the pipe.
    clearerr(stdin);
  }
  ~StdinFeed() {
    dup2(saved, 0);
    close(saved);
    clearerr(stdin);
  }
};

}  // namespace

TEST(ShaderLoader, CleanPairPrintsThreeLinesAndLinks) {
  std::string vs = writeFile("clean.vert", kVertex);  // CR LF line ends
  std::string fs = writeFile("clean.frag", kFragment);
  GLuint program = 0;
  std::string out = captureStdout([&] { program = loadShaderProgram(vs.c_str(), fs.c_str()); });
  EXPECT_EQ(out, "Compiling shader: " + vs + "\nCompiling shader: " + fs + "\nLinking program\n");
  ASSERT_NE(program, 0u);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_TRUE);
  glDeleteProgram(program);
  EXPECT_TRUE(glErrors().empty());
}

TEST(ShaderLoader, MissingVertexFilePrintsOneLineReadsOneCharacterAndGivesZero) {
  std::string fs = writeFile("only.frag", kFragment);
  std::string missing = (scratchDir() / "nowhere.vert").string();
  StdinFeed feed("ab");
  // Starts nonzero so that the 0 below has to come from the loader.
  GLuint program = 1;
  std::string out =
      captureStdout([&] { program = loadShaderProgram(missing.c_str(), fs.c_str()); });
  EXPECT_EQ(out, "Unable to open: " + missing + ".\n");
  EXPECT_EQ(program, 0u);
  EXPECT_EQ(std::getchar(), 'b');  // exactly one character was taken
  EXPECT_TRUE(glErrors().empty());
}

TEST(ShaderLoader, MissingVertexFileWithEmptyInputStillReturns) {
  std::string missing = (scratchDir() / "nowhere2.vert").string();
  StdinFeed feed("");
  EXPECT_EQ(loadShaderProgram(missing.c_str(), missing.c_str()), 0u);
}

TEST(ShaderLoader, MissingFragmentFileCompilesEmptySourceAndStillReturnsTheProgram) {
  std::string vs = writeFile("lonely.vert", kVertex);
  std::string missing = (scratchDir() / "nowhere.frag").string();
  GLuint program = 0;
  std::string out =
      captureStdout([&] { program = loadShaderProgram(vs.c_str(), missing.c_str()); });
  EXPECT_EQ(out.rfind("Compiling shader: " + vs + "\nCompiling shader: " + missing + "\n", 0), 0u);
  // the empty fragment source fails to compile, and its log is printed
  size_t link = out.find("Linking program\n");
  ASSERT_NE(link, std::string::npos);
  // Equal would mean nothing was printed between the second compile line and the link line.
  EXPECT_GT(link, ("Compiling shader: " + vs + "\nCompiling shader: " + missing + "\n").size());
  EXPECT_NE(program, 0u);
  GLint linked = GL_TRUE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  EXPECT_EQ(linked, GL_FALSE);
  glDeleteProgram(program);
  EXPECT_TRUE(glErrors().empty());
}

TEST(ShaderLoader, CompileErrorIsPrintedAndTheProgramIsStillReturned) {
  std::string vs = writeFile("broken.vert", "#version 330 core\nvoid main() { nonsense; }\n");
  std::string fs = writeFile("fine.frag", kFragment);
  GLuint program = 0;
  std::string out = captureStdout([&] { program = loadShaderProgram(vs.c_str(), fs.c_str()); });
  std::string first = "Compiling shader: " + vs + "\n";
  ASSERT_EQ(out.rfind(first, 0), 0u);
  size_t second = out.find("Compiling shader: " + fs + "\n");
  ASSERT_NE(second, std::string::npos);
  // The slice between the two compile lines must hold the vertex shader's log, so it has to be
  // printed before the fragment shader's turn.
  EXPECT_NE(out.substr(first.size(), second - first.size()).find("nonsense"), std::string::npos)
      << out;
  EXPECT_NE(out.find("Linking program\n"), std::string::npos);
  EXPECT_NE(program, 0u);
  glDeleteProgram(program);
  EXPECT_TRUE(glErrors().empty());
}
