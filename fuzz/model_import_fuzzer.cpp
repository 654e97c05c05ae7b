// Any bytes read as an OBJ file, through Assimp with the game's flags and
// the game's own walk over the result: it must never read outside the
// arrays it is given, and what it keeps must be whole triangles. The bytes
// are written to a file and read from there, as the game reads its model
// (Assimp's in-memory reading takes other paths, with faults of its own).
#include <stdlib.h>
#include <unistd.h>

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx/ModelImport.h"

// Assimp's OBJ reader makes a 4 MB read buffer for every file and zeroes
// it. Fresh memory costs a page fault every 4 KiB on a virtual machine, so
// that alone held the search to a dozen inputs a second. Blocks of 1 MB and
// more are kept for the next request of the same size instead of being
// returned; they are still the sanitizer's own allocations, bounds and all.
#include <malloc.h>

#include <new>

namespace {
constexpr size_t kLargeBlock = 1u << 20;
void* spareBlock = nullptr;
size_t spareSize = 0;
}  // namespace

void* operator new(size_t size) {
  if (size >= kLargeBlock && spareBlock != nullptr && spareSize == size) {
    void* p = spareBlock;
    spareBlock = nullptr;
    return p;
  }
  if (void* p = malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return malloc(size ? size : 1); }
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  size_t size = malloc_usable_size(p);
  if (size >= kLargeBlock && spareBlock == nullptr) {
    spareBlock = p;
    spareSize = size;
    return;
  }
  free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {
void check(bool ok) {
  if (!ok) __builtin_trap();
}

char modelFolder[] = "/tmp/tarvish_fuzz_XXXXXX";

// The folder and its file go when the run ends (libFuzzer ends a timed run
// through exit), so that runs do not pile folders up in /tmp.
void removeModelFolder() {
  std::remove((std::string(modelFolder) + "/m.obj").c_str());
  rmdir(modelFolder);
}

const std::string& modelPath() {
  static std::string path = [] {
    if (mkdtemp(modelFolder) == nullptr) return std::string();
    std::atexit(removeModelFolder);
    return std::string(modelFolder) + "/m.obj";
  }();
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Setting one up costs more than an import; it reads through the game's
  // own file access, as the game's importer does.
  static Assimp::Importer importer;
  static bool ready = (importer.SetIOHandler(new RegularFileIOSystem()), true);
  (void)ready;
  const unsigned flags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                         aiProcess_Triangulate | aiProcess_SortByPType;
  if (modelPath().empty()) return 0;
  std::FILE* file = std::fopen(modelPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  const aiScene* scene = importer.ReadFile(modelPath(), flags);
  if (scene == nullptr) return 0;

  std::vector<glm::vec3> vertices, normals;
  std::vector<glm::vec2> uvs;
  std::vector<int> material, first, count;
  appendSceneTriangles(*scene, vertices, uvs, normals, material, first, count);

  check(vertices.size() % 3 == 0);
  check(uvs.size() == vertices.size() && normals.size() == vertices.size());
  check(material.size() == first.size() && count.size() == first.size());
  size_t next = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    check(static_cast<size_t>(first[i]) == next);  // meshes cover the arrays without gaps
    check(count[i] > 0 && count[i] % 3 == 0);
    check(material[i] >= -1 && material[i] < static_cast<int>(scene->mNumMaterials));
    next += static_cast<size_t>(count[i]);
  }
  check(next == vertices.size());
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    aiString path;
    if (aiGetMaterialTexture(scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &path) == AI_SUCCESS) {
      std::string name = materialTextureFileName("assets/models/m.obj", path.C_Str());
      check(name.rfind("assets/models/", 0) == 0);
      // never outside the model's folder, whichever separator the file uses
      check(name.find_first_of("/\\", 14) == std::string::npos);
    }
  }
  return 0;
}
