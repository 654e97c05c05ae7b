/*
 * Passes shader text through assembleShaderSource by way of a temporary file, and calls
 * printInfoLog with a lambda in the driver's place that records whether it was called and with
 * what size.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/ShaderLoader.h"

namespace {
// The rewind is needed because writing leaves the position at the end, where a read would find
// nothing. tmpfile opens in binary mode, so a \r\n reaches the loader unchanged.
std::string assembled(const std::string& fileText) {
  std::FILE* f = std::tmpfile();
  std::fwrite(fileText.data(), 1, fileText.size(), f);
  std::rewind(f);
  std::string s = assembleShaderSource(f);
  std::fclose(f);
  return s;
}
}  // namespace

TEST(ShaderSource, EveryLineIsPrecededByOneNewlineAndLineEndsAreDropped) {
  struct Case {
    const char* file;
    const char* source;
  } cases[] = {
      {"x\ny", "\nx\ny"},
      {"x\ny\n", "\nx\ny"},
      {"x\r\ny\r\n", "\nx\ny"},
      {"x\r\ny", "\nx\ny"},
      {"", ""},
      {"\n", "\n"},
      {"a\n\nb\n", "\na\n\nb"},
      {"#version 330 core\nvoid main() {}\n", "\n#version 330 core\nvoid main() {}"},
  };
  for (const Case& c : cases) EXPECT_EQ(assembled(c.file), c.source) << "file: " << c.file;
}

TEST(ShaderSource, InfoLogIsPrintedOnlyAboveTheThreshold) {
  struct Case {
    int length;
    int moreThan;
    bool fetched;
  } cases[] = {{0, 1, false}, {1, 1, false}, {2, 1, true}, {0, 0, false}, {1, 0, true}};
  for (const Case& c : cases) {
    bool fetched = false;
    int sizeGiven = -1;
    testing::internal::CaptureStdout();
    printInfoLog(c.length, c.moreThan, [&](int size, char* buffer) {
      fetched = true;
      sizeGiven = size;
      // a driver writes at most size bytes, the last one a NUL
      for (int i = 0; i + 1 < size; ++i) buffer[i] = 'L';
      if (size > 0) buffer[size - 1] = '\0';
    });
    std::fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(fetched, c.fetched) << c.length << " > " << c.moreThan;
    if (c.fetched) {
      EXPECT_EQ(sizeGiven, c.length);
      // The length counts the closing NUL: length 2 prints one L and a newline, and length 1 with
      // threshold 0 prints the newline alone.
      EXPECT_EQ(out, std::string(c.length - 1, 'L') + "\n");
    } else {
      EXPECT_EQ(out, "");
    }
  }
}
