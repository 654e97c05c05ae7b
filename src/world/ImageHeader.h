#pragma once

// Reads an image's size from its file header without decoding it, the way
// the game's decoder reads it (gfx/ImageDecode.h). Knows PNG and JPEG;
// returns false for anything else, a broken header, or a path that is not
// a regular file.
bool peekImageSize(const char* path, int& width, int& height);
