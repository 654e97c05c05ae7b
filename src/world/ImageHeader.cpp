/*
 * Opens the file, has the decoder's header reader find the size and closes it again; the outputs
 * change only on success.
 */
#include "world/ImageHeader.h"

#include <cstdio>

#include "base/SafeFile.h"
#include "gfx/ImageDecode.h"

bool peekImageSize(const char* path, int& width, int& height) {
  std::FILE* file = openRegularFile(path, "rb");
  if (file == nullptr) return false;
  ImageSize size;
  bool known = readImageSize(file, size);
  std::fclose(file);
  if (!known) return false;
  width = size.width;
  height = size.height;
  return true;
}
