#include "gfx/ModelImport.h"

std::string materialTextureFileName(const std::string& modelPath, const std::string& texturePath) {
  size_t slash = modelPath.rfind('/');
  std::string directory = slash == std::string::npos ? "" : modelPath.substr(0, slash + 1);
  size_t last = texturePath.rfind('/');
  std::string name = last == std::string::npos ? texturePath : texturePath.substr(last + 1);
  return directory + name;
}

bool isDrawableTriangle(unsigned indexCount, const unsigned* indices, unsigned vertexCount) {
  if (indexCount != 3 || indices == nullptr) return false;
  return indices[0] < vertexCount && indices[1] < vertexCount && indices[2] < vertexCount;
}
