#pragma once
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

// A fresh folder under /tmp for one test's files, removed with all it holds
// (its permissions given back first, for a test that took them away).
struct ScratchFolder {
  std::filesystem::path dir;
  ScratchFolder() {
    char templ[] = "/tmp/tarvish_test_XXXXXX";
    const char* made = mkdtemp(templ);
    if (made != nullptr) dir = made;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string path(const std::string& name) const { return (dir / name).string(); }
  // The names in the folder that start with `prefix` (all of them for "").
  std::set<std::string> names(const std::string& prefix = "") const {
    std::set<std::string> out;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir)) {
      std::string name = e.path().filename();
      if (name.rfind(prefix, 0) == 0) out.insert(name);
    }
    return out;
  }
};
