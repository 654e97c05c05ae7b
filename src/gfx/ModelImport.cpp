#include "gfx/ModelImport.h"

#include <assimp/scene.h>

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

void appendSceneTriangles(const aiScene& scene, std::vector<glm::vec3>& vertices,
                          std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals,
                          std::vector<int>& meshMaterial, std::vector<int>& meshFirst,
                          std::vector<int>& meshCount) {
  for (unsigned m = 0; m < scene.mNumMeshes; ++m) {
    const aiMesh* mesh = scene.mMeshes[m];
    if (mesh == nullptr || mesh->mVertices == nullptr || mesh->mFaces == nullptr) continue;
    const aiVector3D* texture = mesh->mTextureCoords[0];
    int first = static_cast<int>(vertices.size());
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      if (!isDrawableTriangle(face.mNumIndices, face.mIndices, mesh->mNumVertices)) continue;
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
    meshMaterial.push_back(mesh->mMaterialIndex < scene.mNumMaterials
                               ? static_cast<int>(mesh->mMaterialIndex)
                               : -1);
    meshFirst.push_back(first);
    meshCount.push_back(count);
  }
}
