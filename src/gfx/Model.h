#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/GL.h"
#include "gfx/GpuObjects.h"
#include "gfx/Texture.h"

// A textured triangle mesh on the GPU, with its textures, its shader
// program's uniform locations and the matrix it is drawn with. A Model is
// one or more meshes: runs of consecutive triangles sharing one texture.
// The vertex data stays in memory after upload, but for a model uploaded in
// pieces (a level behind the loading screen), which lets each array go as
// it reaches the renderer: the renderer keeps its own copy.
//
// The shader program is shared by every user of it and belongs to the Game,
// which deletes it once at shutdown; a Model only borrows it.
class Model {
 public:
  bool ready = false;
  GpuVertexArray vertexArray;
  GpuBuffer vertexBuffer;
  GpuBuffer uvBuffer;
  GpuBuffer normalBuffer;
  std::vector<glm::vec3> vertices;  // three per triangle, meshes one after another
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec3> normals;
  glm::mat4 mvp{1.0f};  // written by the caller before each draw
  // The program, borrowed, with "varMVP" and "varTextureSampler"; the
  // imported models' programs also take these.
  ProgramUse shader;
  GLint viewLocation = -1;
  GLint modelLocation = -1;
  GLint lightLocation = -1;
  // How opaque the model is drawn, 1 whole to 0 not at all, for a program
  // that takes "varOpacity" (the imported models'); below 1 it is blended
  // over what is already drawn.
  float opacity = 1.0f;
  GLint opacityLocation = -1;
  std::vector<std::unique_ptr<Texture>> textures;
  std::vector<int> meshFirst;
  std::vector<int> meshCount;
  std::vector<int> meshTexture;  // index into textures, or -1: draw without binding one
  int materialCount = 0;

  Model() = default;
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  ~Model();

  // Imports a model file with Assimp: its triangles, and one texture per
  // distinct diffuse texture file of its materials, looked for in the
  // model's own directory. Faces that are not triangles are left out, and a
  // mesh without normals or texture coordinates gets zeros for them.
  bool importFile(const char* path, GLuint shaderProgram);
  // Appends one mesh of ready triangles with its own texture.
  bool addMesh(const std::vector<glm::vec3>& positions, const std::vector<glm::vec2>& meshUvs,
               const std::vector<glm::vec3>& meshNormals, const char* texturePath,
               GLuint shaderProgram, bool clampTexture);
  // The same, taking the arrays over when the Model is still empty, so a
  // large mesh is not held twice.
  bool addMesh(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
               std::vector<glm::vec3>&& meshNormals, const char* texturePath,
               GLuint shaderProgram, bool clampTexture);
  void setUp(GLuint shaderProgram);
  // Uploading in pieces, for a level made behind the loading screen: the
  // arrays taken over as addMesh takes them, the buffers made to their full
  // size but left empty; uploadPiece then fills them a piece at a time,
  // and the model is ready (is drawn) once the last piece is in.
  bool addMeshInPieces(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
                       std::vector<glm::vec3>&& meshNormals, const char* texturePath,
                       GLuint shaderProgram, bool clampTexture);
  // Uploads at most `bytes` more; true once everything is in (at once for a
  // model made any other way).
  bool uploadPiece(size_t bytes);
  // The bytes of the three arrays, and how many of them are on the GPU.
  size_t arrayBytes() const;
  // Vertices of all the meshes, whether the arrays are still here or not.
  size_t vertexCount() const;
  size_t uploadedBytes() const { return ready ? arrayBytes() : uploaded; }
  void draw();
  // Draws only the given ranges of vertices (first[i] up to first[i] +
  // count[i]), in increasing order and not overlapping, as draw would draw
  // them: each mesh with its texture, the triangles in their order.
  void drawRanges(const GLint* first, const GLsizei* count, GLsizei ranges);
  // Frees the textures, the buffers and the arrays. Safe to run twice.
  void release();

 private:
  size_t uploaded = 0;  // of arrayBytes(), while uploading in pieces
  bool inPieces = false;
  size_t partBytes[3] = {};  // of the three arrays, when uploaded in pieces
  // The program, uniforms and attributes of a draw; false when nothing is to be drawn.
  bool beginDraw();
  void bindMeshTexture(size_t mesh);
  void addTexturedMesh(int first, const char* texturePath, bool clampTexture);
  // An empty model takes the arrays over, with the mesh's texture.
  void takeArrays(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
                  std::vector<glm::vec3>&& meshNormals, const char* texturePath, bool clampTexture);
  // The program and its uniforms' places.
  void findUniforms(GLuint shaderProgram);
};
