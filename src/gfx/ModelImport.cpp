/*
 * Turns a model file into plain vertex arrays and texture file names. readModelFile gives Assimp a
 * file system that opens only regular files, flattens the scene's indexed triangles through
 * appendSceneTriangles, then works out a texture name per material. A kept mesh's material number
 * indexes that list of names, so both keep the scene's numbering. Everything is copied out because
 * the scene belongs to the importer and is freed with it on return.
 */
#include "gfx/ModelImport.h"

#include <assimp/IOStream.hpp>
#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/stat.h>

#include <cstdio>

#include "base/SafeFile.h"

// With "models/town/house.obj" and "tex\brick.png", the slash at 11 gives "models/town/" and the
// backslash at 3 leaves "brick.png". A model path without a slash gives the bare image name,
// relative to the working directory.
std::string materialTextureFileName(const std::string& modelPath, const std::string& texturePath) {
  size_t slash = modelPath.rfind('/');
  std::string directory = slash == std::string::npos ? "" : modelPath.substr(0, slash + 1);
  size_t last = texturePath.find_last_of("/\\");
  std::string name = last == std::string::npos ? texturePath : texturePath.substr(last + 1);
  return directory + name;
}

namespace {

// A read-only Assimp stream over a file opened by openRegularFile.
class RegularFileStream : public Assimp::IOStream {
 public:
  // Takes the open file over: the destructor closes it, so the caller must not.
  explicit RegularFileStream(std::FILE* file) : file(file) {}
  ~RegularFileStream() override { std::fclose(file); }

  size_t Read(void* buffer, size_t size, size_t count) override {
    return size == 0 ? 0 : std::fread(buffer, size, count, file);
  }
  size_t Write(const void*, size_t, size_t) override { return 0; }
  aiReturn Seek(size_t offset, aiOrigin origin) override {
    int whence = origin == aiOrigin_SET ? SEEK_SET : origin == aiOrigin_CUR ? SEEK_CUR : SEEK_END;
    return std::fseek(file, static_cast<long>(offset), whence) == 0 ? aiReturn_SUCCESS
                                                                     : aiReturn_FAILURE;
  }
  size_t Tell() const override {
    long at = std::ftell(file);
    return at < 0 ? 0 : static_cast<size_t>(at);
  }
  size_t FileSize() const override {
    // Asks the descriptor for the size, which leaves the read position where it was.
    struct stat st {};
    return fstat(fileno(file), &st) == 0 ? static_cast<size_t>(st.st_size) : 0;
  }
  void Flush() override {}

 private:
  std::FILE* file;
};

}  // namespace

bool RegularFileIOSystem::Exists(const char* path) const { return isRegularFile(path); }

Assimp::IOStream* RegularFileIOSystem::Open(const char* path, const char* mode) {
  std::string m = mode != nullptr ? mode : "rb";
  // Only plain reading modes pass: "wb", "ab" and "r+" all give null, which Assimp takes as a
  // failed open.
  if (m.empty() || m[0] != 'r' || m.find('+') != std::string::npos) return nullptr;
  std::FILE* file = openRegularFile(path, "rb");
  return file == nullptr ? nullptr : new RegularFileStream(file);
}

std::string oneLine(const std::string& text) {
  std::string line = text;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would compare as
  // negative and be blanked.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The count is tested first, so three indices exist before they are read. With 4 vertices, index 3
// passes and 4 fails.
bool isDrawableTriangle(unsigned indexCount, const unsigned* indices, unsigned vertexCount) {
  if (indexCount != 3 || indices == nullptr) return false;
  return indices[0] < vertexCount && indices[1] < vertexCount && indices[2] < vertexCount;
}

void appendSceneTriangles(const aiScene& scene, std::vector<glm::vec3>& vertices,
                          std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals,
                          std::vector<int>& meshMaterial, std::vector<int>& meshFirst,
                          std::vector<int>& meshCount) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr || mesh->mVertices == nullptr || mesh->mFaces == nullptr) continue;
    const aiVector3D* texture = mesh->mTextureCoords[0];
    // Ranges count from the start of the whole array: meshes of 2 and 4 triangles appended to
    // empty arrays give first 0, count 6 and first 6, count 12.
    int first = static_cast<int>(vertices.size());
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (!isDrawableTriangle(face.mNumIndices, face.mIndices, mesh->mNumVertices)) continue;
      // Shared vertices are written out again for each corner, and all three arrays grow together,
      // so one position serves for vertex, uv and normal.
      for (int k = 0; k < 3; ++k) {
        unsigned i = face.mIndices[k];
        const aiVector3D& p = mesh->mVertices[i];
        vertices.emplace_back(p.x, p.y, p.z);
        uvs.push_back(texture ? glm::vec2(texture[i].x, texture[i].y) : glm::vec2(0.0f));
        normals.push_back(mesh->mNormals
                              ? glm::vec3(mesh->mNormals[i].x, mesh->mNormals[i].y, mesh->mNormals[i].z)
                              : glm::vec3(0.0f));
      }
    }
    int count = static_cast<int>(vertices.size()) - first;
    if (count == 0) continue;  // points or lines only: nothing to draw
    // A skipped mesh adds to none of these three lists, so they stay in step, but their positions
    // can differ from the scene's mesh numbers.
    meshMaterial.push_back(mesh->mMaterialIndex < scene.mNumMaterials
                               ? static_cast<int>(mesh->mMaterialIndex)
                               : -1);
    meshFirst.push_back(first);
    meshCount.push_back(count);
  }
}

ModelFileData readModelFile(const char* path) {
  ModelFileData out;
  Assimp::Importer importer;
  importer.SetIOHandler(new RegularFileIOSystem());  // the importer owns it
  // Triangulate splits polygons, and SortByPType then puts points, lines and triangles in separate
  // meshes.
  const unsigned flags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                         aiProcess_Triangulate | aiProcess_SortByPType;  // 0x800B
  const aiScene* scene = importer.ReadFile(path, flags);
  if (scene == nullptr) {
    out.error = oneLine(importer.GetErrorString());
    return out;
  }
  // Triangles only, read with every index checked against its mesh.
  appendSceneTriangles(*scene, out.vertices, out.uvs, out.normals, out.meshMaterial,
                       out.meshFirst, out.meshCount);
  // Sized up front, so a material without a diffuse texture keeps its place as an empty string.
  out.materialTextures.resize(scene->mNumMaterials);
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    aiString texturePath;
    if (scene->mMaterials[m] == nullptr ||
        aiGetMaterialTexture(scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &texturePath) !=
            AI_SUCCESS)
      continue;
    out.materialTextures[m] = materialTextureFileName(path, texturePath.C_Str());
  }
  out.loaded = true;
  return out;
}
