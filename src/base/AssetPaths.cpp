/*
 * Finds the data folder and holds it as a prefix for asset paths; findAssetRoot stores nothing, so
 * its result must go through setAssetRoot.
 */
#include "base/AssetPaths.h"

#include <sys/stat.h>

namespace {

std::string& root() {
  static std::string value;
  return value;
}

bool hasAssets(const std::string& folder) {
  struct stat st {};
  // Without the ".", an empty folder would test "/assets" at the filesystem root.
  std::string path = (folder.empty() ? std::string(".") : folder) + "/assets";
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

const std::string& assetRoot() { return root(); }

void setAssetRoot(const std::string& value) {
  root() = value;
  // assetPath adds no separator, so the slash must be here.
  if (!root().empty() && root().back() != '/') root() += '/';
}

std::string assetPath(const char* path) { return root() + path; }

std::string findAssetRoot(const std::string& executable) {
  if (hasAssets("")) return "";
  if (executable.empty()) return "";
  std::string bin = parentOf(executable);
  std::string up = parentOf(bin);
  // For /opt/g/bin/x: /opt/g/bin, /opt/g, then /opt/g/share/tarvish.
  for (const std::string& folder : {bin, up, up + "/share/tarvish"})
    if (hasAssets(folder)) return folder + "/";
  return "";
}
