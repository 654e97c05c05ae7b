/*
 * Gives tests a scratch directory and writes text or generated images into it, returning the full
 * path. The directory is made on first use and shared by later calls, so writing a name twice
 * replaces the earlier file. A name may contain subfolders, which are created as needed.
 */
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

#include <allegro5/allegro.h>

// A scratch directory for one test binary's files, removed at exit.
inline const std::filesystem::path& scratchDir() {
  static struct Dir {
    std::filesystem::path path;
    Dir() {
      // mkdtemp writes the final name over the X's, so this must be a writable array.
      char templ[] = "/tmp/tarvish_test_XXXXXX";
      path = mkdtemp(templ);
    }
    ~Dir() {
      // With an error code remove_all reports failures here instead of throwing out of a
      // destructor.
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } dir;
  return dir.path;
}

inline std::string writeFile(const std::string& name, const std::string& text) {
  std::filesystem::path p = scratchDir() / name;
  std::filesystem::create_directories(p.parent_path());
  // Binary mode and the explicit size keep CR LF and zero bytes as given.
  std::FILE* f = std::fopen(p.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return p.string();
}

// Saves a w x h image filled by fn(x, y) -> ALLEGRO_COLOR (y counted from the top).
template <typename Fn>
std::string writeImage(const std::string& name, int w, int h, Fn fn) {
  std::filesystem::path p = scratchDir() / name;
  std::filesystem::create_directories(p.parent_path());
  int flags = al_get_new_bitmap_flags();
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  ALLEGRO_BITMAP* b = al_create_bitmap(w, h);
  al_set_new_bitmap_flags(flags);
  ALLEGRO_BITMAP* old = al_get_target_bitmap();
  al_set_target_bitmap(b);
  al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_WRITEONLY);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) al_put_pixel(x, y, fn(x, y));
  al_unlock_bitmap(b);
  al_set_target_bitmap(old);
  al_save_bitmap(p.c_str(), b);
  al_destroy_bitmap(b);
  return p.string();
}
