#include "gfx/Model.h"

#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "base/PrintablePath.h"
#include "gfx/ModelImport.h"
#include "gfx/ShaderLoader.h"

Model::~Model() { release(); }

bool Model::importFile(const char* path, GLuint shaderProgram) {
  Assimp::Importer importer;
  importer.SetIOHandler(new RegularFileIOSystem());  // the importer owns it
  std::printf("Loading model: %s\n", printablePath(path).c_str());
  const unsigned flags = aiProcess_CalcTangentSpace | aiProcess_JoinIdenticalVertices |
                         aiProcess_Triangulate | aiProcess_SortByPType;  // 0x800B
  const aiScene* scene = importer.ReadFile(path, flags);
  if (scene == nullptr) {
    // The path, then Assimp's own reason, on one line.
    std::string reason = printablePath(oneLine(importer.GetErrorString()));
    if (reason.empty()) reason = "no reason given";
    std::printf("Couldn't load model. Error Importing Asset: %s (%s)\n", printablePath(path).c_str(),
                reason.c_str());
    return false;
  }

  // Triangles only, read with every index checked against its mesh; the
  // material indices become texture indices below.
  appendSceneTriangles(*scene, vertices, uvs, normals, meshTexture, meshFirst, meshCount);

  // One texture per distinct file name; a file that failed keeps its name,
  // so it is tried only once.
  materialCount = static_cast<int>(scene->mNumMaterials);
  std::vector<int> materialTexture(scene->mNumMaterials, -1);
  for (unsigned m = 0; m < scene->mNumMaterials; ++m) {
    aiString texturePath;
    if (scene->mMaterials[m] == nullptr ||
        aiGetMaterialTexture(scene->mMaterials[m], aiTextureType_DIFFUSE, 0, &texturePath) !=
            AI_SUCCESS)
      continue;
    std::string fileName = materialTextureFileName(path, texturePath.C_Str());
    int found = findTextureByName(textures, fileName);
    if (found < 0) {
      found = static_cast<int>(textures.size());
      textures.push_back(std::make_unique<Texture>());
      textures.back()->load(fileName.c_str(), false);
    }
    materialTexture[m] = found;
  }
  for (int& t : meshTexture)
    t = (t >= 0 && t < static_cast<int>(materialTexture.size())) ? materialTexture[t] : -1;

  setUp(shaderProgram);
  ready = true;
  return true;
}

bool Model::addMesh(const std::vector<glm::vec3>& positions,
                    const std::vector<glm::vec2>& meshUvs,
                    const std::vector<glm::vec3>& meshNormals, const char* texturePath,
                    GLuint shaderProgram, bool clampTexture) {
  int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), positions.begin(), positions.end());
  uvs.insert(uvs.end(), meshUvs.begin(), meshUvs.end());
  normals.insert(normals.end(), meshNormals.begin(), meshNormals.end());
  addTexturedMesh(first, texturePath, clampTexture);
  setUp(shaderProgram);
  ready = true;
  return true;
}

bool Model::addMesh(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
                    std::vector<glm::vec3>&& meshNormals, const char* texturePath,
                    GLuint shaderProgram, bool clampTexture) {
  if (!vertices.empty())
    return addMesh(positions, meshUvs, meshNormals, texturePath, shaderProgram, clampTexture);
  vertices = std::move(positions);
  uvs = std::move(meshUvs);
  normals = std::move(meshNormals);
  addTexturedMesh(0, texturePath, clampTexture);
  setUp(shaderProgram);
  ready = true;
  return true;
}

void Model::addTexturedMesh(int first, const char* texturePath, bool clampTexture) {
  meshFirst.push_back(first);
  meshTexture.push_back(static_cast<int>(textures.size()));
  textures.push_back(std::make_unique<Texture>());
  textures.back()->load(texturePath, clampTexture);
  meshCount.push_back(static_cast<int>(vertices.size()) - first);
}

namespace {
template <typename T>
void upload(GLuint& buffer, const std::vector<T>& data) {
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
               GL_STATIC_DRAW);
}
void deleteBuffer(GLuint& buffer) {
  if (buffer != 0) glDeleteBuffers(1, &buffer);
  buffer = 0;
}
}  // namespace

void Model::setUp(GLuint shaderProgram) {
  deleteBuffer(vertexBuffer);
  deleteBuffer(uvBuffer);
  deleteBuffer(normalBuffer);
  if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);

  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  upload(vertexBuffer, vertices);
  upload(uvBuffer, uvs);
  upload(normalBuffer, normals);

  program = shaderProgram;
  programUsable = programLinked(program);
  mvpLocation = uniformLocation(program, "varMVP");
  viewLocation = uniformLocation(program, "varV");
  modelLocation = uniformLocation(program, "varM");
  GLint sampler = uniformLocation(program, "varTextureSampler");
  for (const std::unique_ptr<Texture>& t : textures) t->samplerLocation = sampler;
  lightLocation = uniformLocation(program, "varLightPosition");
  opacityLocation = uniformLocation(program, "varOpacity");
}

bool Model::beginDraw() {
  if (!ready || !programUsable) return false;
  static const glm::mat4 identity(1.0f);
  glUseProgram(program);
  glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, &mvp[0][0]);
  glUniformMatrix4fv(modelLocation, 1, GL_FALSE, &identity[0][0]);
  glUniformMatrix4fv(viewLocation, 1, GL_FALSE, &identity[0][0]);
  glUniform3f(lightLocation, 5.0f, 5.0f, 5.0f);
  glUniform1f(opacityLocation, opacity);

  // The attributes go on whichever vertex array is bound; set-up code binds
  // them, draws never do.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, uvBuffer);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, normalBuffer);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  return true;
}

void Model::bindMeshTexture(size_t mesh) {
  assert(mesh < meshTexture.size() && meshFirst.size() == meshCount.size() &&
         meshTexture.size() == meshFirst.size() && "a mesh needs its first vertex, count and texture");
  if (meshTexture[mesh] == -1) {
    // A mesh without a texture samples none: whatever was bound last would
    // otherwise show through.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  assert(static_cast<size_t>(meshTexture[mesh]) < textures.size() && "a mesh's texture is missing");
  const Texture* texture = textures[meshTexture[mesh]].get();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture->glTexture);
  glUniform1i(texture->samplerLocation, 0);
}

void Model::draw() {
  if (opacity <= 0.0f || !beginDraw()) return;
  const bool blended = opacity < 1.0f && opacityLocation >= 0;
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  for (size_t i = 0; i < meshFirst.size(); ++i) {
    bindMeshTexture(i);
    glDrawArrays(GL_TRIANGLES, meshFirst[i], meshCount[i]);
  }
  if (blended) glDisable(GL_BLEND);
  glUseProgram(0);
}

void Model::drawRanges(const GLint* first, const GLsizei* count, GLsizei ranges) {
  if (ranges <= 0 || !beginDraw()) return;
  if (meshFirst.size() == 1) {  // the maze's models: one texture, one call
    bindMeshTexture(0);
    glMultiDrawArrays(GL_TRIANGLES, first, count, ranges);
  } else {
    for (size_t i = 0; i < meshFirst.size(); ++i) {
      bindMeshTexture(i);
      GLint meshBegin = meshFirst[i], meshEnd = meshFirst[i] + meshCount[i];
      for (GLsizei r = 0; r < ranges; ++r) {
        GLint begin = std::max(first[r], meshBegin), end = std::min(first[r] + count[r], meshEnd);
        if (begin < end) glDrawArrays(GL_TRIANGLES, begin, end - begin);
      }
    }
  }
  glUseProgram(0);
}

void Model::release() {
  textures.clear();  // each texture frees its bitmap, and with it the OpenGL texture
  deleteBuffer(vertexBuffer);
  deleteBuffer(uvBuffer);
  deleteBuffer(normalBuffer);
  if (vertexArray != 0) glDeleteVertexArrays(1, &vertexArray);
  vertexArray = 0;
  program = 0;  // borrowed from the Game, which deletes it
  programUsable = false;
  ready = false;
  meshTexture.clear();
  meshCount.clear();
  meshFirst.clear();
  std::vector<glm::vec3>().swap(normals);
  std::vector<glm::vec2>().swap(uvs);
  std::vector<glm::vec3>().swap(vertices);
}
