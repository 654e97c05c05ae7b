/*
 * Writes images and text to disk for the makers. Both public image savers only build a path and
 * leave the work to saveImageAt, which copies the pixels into an Allegro bitmap and saves that.
 * Failures go to stderr and return false, and written_ rises only after a complete write.
 */
#include "AssetFolder.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>

namespace assets {

namespace {

// Uses the error_code overload so a failure is reported here, not thrown; a folder that already
// exists is no error.
bool makeFolderOf(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) {
    std::fprintf(stderr, "make_assets: could not make the folder of %s: %s\n", path.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

bool AssetFolder::saveImage(const Image& img, const std::string& rel) {
  return saveImageAt(img, fileName(rel));
}

bool AssetFolder::saveImageInRoot(const Image& img, const std::string& rel) {
  return saveImageAt(img, root_ + "/" + rel);
}

bool AssetFolder::saveImageAt(const Image& img, const std::string& path) {
  if (!makeFolderOf(path)) return false;
  ALLEGRO_BITMAP* bmp = al_create_bitmap(img.w, img.h);
  if (!bmp) {
    std::fprintf(stderr, "make_assets: cannot create a %dx%d bitmap\n", img.w, img.h);
    return false;
  }
  // This format puts the bytes in memory as R, G, B, A, so rows of px can be copied unconverted.
  ALLEGRO_LOCKED_REGION* lr = al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
  if (!lr) {
    std::fprintf(stderr, "make_assets: cannot lock a %dx%d bitmap\n", img.w, img.h);
    al_destroy_bitmap(bmp);
    return false;
  }
  for (int y = 0; y < img.h; ++y) {
    // The pitch can exceed w * 4 or be negative, hence the row-by-row copy and the signed offset.
    auto* row = static_cast<uint8_t*>(lr->data) + static_cast<ptrdiff_t>(y) * lr->pitch;
    std::copy_n(&img.px[static_cast<size_t>(y) * img.w * 4], img.w * 4, row);
  }
  al_unlock_bitmap(bmp);
  bool ok = al_save_bitmap(path.c_str(), bmp);
  al_destroy_bitmap(bmp);
  if (!ok) {
    std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    return false;
  }
  ++written_;
  std::printf("  %s (%dx%d)\n", path.c_str(), img.w, img.h);
  return true;
}

bool AssetFolder::saveText(const std::string& text, const std::string& rel) {
  const std::string path = fileName(rel);
  if (!makeFolderOf(path)) return false;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose comes first so the file is closed even after a short write; it can also fail while
  // flushing buffered data.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_assets: could not write %s\n", path.c_str());
    return false;
  }
  ++written_;
  std::printf("  %s\n", path.c_str());
  return true;
}

}  // namespace assets
