#pragma once

// Reads an image's size from its file header without decoding it, so a
// maze too large to build is refused before its pixels take any memory.
// Knows PNG and JPEG; returns false for anything else (or a broken header).
bool peekImageSize(const char* path, int& width, int& height);
