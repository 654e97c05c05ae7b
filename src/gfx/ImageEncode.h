#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Encodes an image as a PNG in memory, with libpng: 8 bits a channel, red,
// green and blue, no alpha, nothing but the pixels (no time stamp), so the
// same pixels give the same bytes on every run. `rgb` holds width x height
// pixels of three bytes, row by row from the top. Writing the bytes to a
// file is the caller's business. False, with the reason in `why`, when
// libpng refuses (a side of 0, or a size it cannot hold).
bool encodePngRgb(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& out,
                  std::string& why);
