#pragma once
// The assets/ folder the makers write into: every file is named relative
// to it ("skybox_top.png", "models/rectangle.obj"), its folder is made when
// missing, and each file written is counted and listed.

#include <string>
#include <utility>

#include "Paint.h"

namespace assets {

class AssetFolder {
 public:
  // Files land under root/assets/.
  explicit AssetFolder(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  int filesWritten() const { return written_; }

  // Saves an image; the format follows the extension (.png or .jpg). Needs
  // Allegro's image add-on. Says what failed and returns false on failure.
  bool saveImage(const Image& img, const std::string& rel);
  // The same, relative to the root rather than assets/ (the desktop icons,
  // which the game does not read, go under data/).
  bool saveImageInRoot(const Image& img, const std::string& rel);
  bool saveText(const std::string& text, const std::string& rel);

 private:
  std::string fileName(const std::string& rel) const { return root_ + "/assets/" + rel; }
  bool saveImageAt(const Image& img, const std::string& path);

  std::string root_;
  int written_ = 0;
};

}  // namespace assets
