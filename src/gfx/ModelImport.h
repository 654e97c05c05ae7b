#pragma once
#include <string>
#include <vector>

#include <assimp/DefaultIOSystem.h>

#include <glm/glm.hpp>

struct aiScene;

// The rules of a model import that need no GPU.

// The file a material's diffuse texture is loaded from: the model's own
// directory (everything up to and including its last "/") followed by the
// last component of the material's path (after its last slash or
// backslash, so a material written on Windows as .\wall.jpg finds
// wall.jpg). So a model can only name images that lie beside it.
std::string materialTextureFileName(const std::string& modelPath, const std::string& texturePath);

// What Assimp reads a model through: only regular files, as everywhere in
// the game, so a named pipe or a device in place of the model or of its
// material file is "not there" instead of a start-up that never ends.
// Writing is refused. Give one to an Importer with SetIOHandler (the
// importer then owns it).
class RegularFileIOSystem : public Assimp::DefaultIOSystem {
 public:
  bool Exists(const char* path) const override;
  Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;
};

// Assimp's reason for a failed import as one line: line ends and other
// control characters become spaces, and surrounding spaces go.
std::string oneLine(const std::string& text);

// A face the game can draw: exactly three indices, each inside the mesh.
bool isDrawableTriangle(unsigned indexCount, const unsigned* indices, unsigned vertexCount);

// The triangles of an imported scene, appended mesh by mesh to a model's
// arrays: three vertices per triangle, zero normals or texture coordinates
// where the file has none. Faces that are not triangles (points, lines) and
// indices outside their mesh are left out, and a mesh with nothing left is
// skipped. For each mesh kept, its material index (checked against the
// scene's materials, -1 when out of range), first vertex and vertex count.
void appendSceneTriangles(const aiScene& scene, std::vector<glm::vec3>& vertices,
                          std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals,
                          std::vector<int>& meshMaterial, std::vector<int>& meshFirst,
                          std::vector<int>& meshCount);

// A model file read and turned into triangles, with nothing of the GPU:
// what Model::importFile draws from. It can be made on any thread, so the
// game reads its model while the window opens (gfx/AssetPreload.h).
struct ModelFileData {
  bool loaded = false;
  std::string error;  // Assimp's reason as one line, when not loaded
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> normals;
  std::vector<int> meshMaterial;  // per mesh kept: its material, or -1
  std::vector<int> meshFirst;
  std::vector<int> meshCount;
  // Per material: the file its diffuse texture is loaded from
  // (materialTextureFileName), or "" when it names none.
  std::vector<std::string> materialTextures;
};

// Reads path with Assimp through RegularFileIOSystem (triangulated,
// identical vertices joined). Prints nothing.
ModelFileData readModelFile(const char* path);
