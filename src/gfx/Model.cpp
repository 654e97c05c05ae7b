#include "gfx/Model.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "base/PrintablePath.h"
#include "gfx/AssetPreload.h"
#include "gfx/ModelImport.h"
#include "gfx/ShaderLoader.h"

Model::~Model() { release(); }

// A file that cannot be read returns false before anything in the model has changed. A texture
// that fails to load does not fail the import.
bool Model::importFile(const char* path, GLuint shaderProgram) {
  std::printf("Loading model: %s\n", printablePath(path).c_str());
  // Read ahead while the window opened, when the game asked for that.
  ModelFileData file;
  AssetPreload* preload = activeAssetPreload();
  // A model already taken from the preload goes through the same checks as one read here, so its
  // failure is reported in the same words.
  if (preload == nullptr || !preload->takeModel(path, file)) file = readModelFile(path);
  if (!file.loaded) {
    // The path, then Assimp's own reason, on one line.
    std::string reason = printablePath(file.error);
    if (reason.empty()) reason = "no reason given";
    std::printf("Couldn't load model. Error Importing Asset: %s (%s)\n", printablePath(path).c_str(),
                reason.c_str());
    return false;
  }
  // Must be taken before the vertices are appended: the file counts its meshes from its own vertex
  // 0. With 300 vertices already held, starts 0 and 36 become 300 and 336.
  const int base = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), file.vertices.begin(), file.vertices.end());
  uvs.insert(uvs.end(), file.uvs.begin(), file.uvs.end());
  normals.insert(normals.end(), file.normals.begin(), file.normals.end());
  meshTexture.insert(meshTexture.end(), file.meshMaterial.begin(), file.meshMaterial.end());
  for (int first : file.meshFirst) meshFirst.push_back(base + first);
  meshCount.insert(meshCount.end(), file.meshCount.begin(), file.meshCount.end());

  // One texture per distinct file name; a file that failed keeps its name,
  // so it is tried only once. The material indices become texture indices.
  materialCount = static_cast<int>(file.materialTextures.size());
  // Maps material to texture, -1 meaning none. In a model without textures, the names "a.png", ""
  // and "a.png" give 0, -1 and 0, with one texture loaded.
  std::vector<int> materialTexture(file.materialTextures.size(), -1);
  for (size_t m = 0; m < file.materialTextures.size(); ++m) {
    const std::string& fileName = file.materialTextures[m];
    if (fileName.empty()) continue;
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

// Needs one texture coordinate and one normal for each position, since a draw reads all three
// arrays at the same index. Each call uploads the whole model again, not just the new mesh.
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
  // Arrays can be moved in only while the model is empty. Otherwise they are appended: named
  // parameters are lvalues, so this call picks the copying overload and does not recurse.
  if (!vertices.empty())
    return addMesh(positions, meshUvs, meshNormals, texturePath, shaderProgram, clampTexture);
  takeArrays(std::move(positions), std::move(meshUvs), std::move(meshNormals), texturePath,
             clampTexture);
  setUp(shaderProgram);
  ready = true;
  return true;
}

void Model::takeArrays(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
                       std::vector<glm::vec3>&& meshNormals, const char* texturePath,
                       bool clampTexture) {
  vertices = std::move(positions);
  uvs = std::move(meshUvs);
  normals = std::move(meshNormals);
  // Comes after the move, because the mesh's count is taken from the size of vertices.
  addTexturedMesh(0, texturePath, clampTexture);
}

bool Model::addMeshInPieces(std::vector<glm::vec3>&& positions, std::vector<glm::vec2>&& meshUvs,
                            std::vector<glm::vec3>&& meshNormals, const char* texturePath,
                            GLuint shaderProgram, bool clampTexture) {
  if (!vertices.empty())
    return addMesh(positions, meshUvs, meshNormals, texturePath, shaderProgram, clampTexture);
  takeArrays(std::move(positions), std::move(meshUvs), std::move(meshNormals), texturePath,
             clampTexture);
  // setUp's buffers are made as the upload reaches them (uploadPiece): the
  // software renderer clears a new buffer's memory, a second or more for
  // all of a large maze's at once.
  vertexArray.create();
  findUniforms(shaderProgram);
  uploaded = 0;
  partBytes[0] = vertices.size() * sizeof(glm::vec3);
  partBytes[1] = uvs.size() * sizeof(glm::vec2);
  partBytes[2] = normals.size() * sizeof(glm::vec3);
  inPieces = true;
  ready = arrayBytes() == 0;
  return true;
}

size_t Model::arrayBytes() const {
  if (inPieces) return partBytes[0] + partBytes[1] + partBytes[2];
  return vertices.size() * sizeof(glm::vec3) + uvs.size() * sizeof(glm::vec2) +
         normals.size() * sizeof(glm::vec3);
}

size_t Model::vertexCount() const {
  return inPieces ? partBytes[0] / sizeof(glm::vec3) : vertices.size();
}

namespace {
// A new buffer larger than this is a piece of the upload by itself: making
// it costs what uploading a piece does.
constexpr size_t kPieceOfItsOwn = size_t{4} << 20;
}  // namespace

namespace {

// Hands the pages of [begin, end) that lie wholly inside it back to the
// system: what has gone to the renderer is never read here again, and a
// large maze's arrays would otherwise stand in memory twice over, ours and
// the renderer's copy, until the last piece is in.
void releasePages(const char* begin, const char* end) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  uintptr_t last = reinterpret_cast<uintptr_t>(end) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

template <typename T>
void letGo(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

}  // namespace

bool Model::uploadPiece(size_t bytes) {
  if (ready) return true;
  // The three arrays one after another, as if they were one. Each array is
  // let go of as its pieces go: their pages as they are sent, the array
  // once it is all in.
  const char* data[3] = {reinterpret_cast<const char*>(vertices.data()),
                         reinterpret_cast<const char*>(uvs.data()),
                         reinterpret_cast<const char*>(normals.data())};
  GpuBuffer* buffers[3] = {&vertexBuffer, &uvBuffer, &normalBuffer};
  size_t start = 0;
  for (int p = 0; p < 3; ++p) {
    const size_t size = partBytes[p];
    const size_t end = start + size;
    GpuBuffer& buffer = *buffers[p];
    if (bytes > 0 && uploaded == start && buffer.name() == 0) {
      buffer.create();  // at its full size, empty
      buffer.upload(nullptr, size);
      if (size > kPieceOfItsOwn) bytes = 0;  // making it was this piece's work
    }
    while (bytes > 0 && uploaded < end) {
      size_t offset = uploaded - start;
      size_t piece = std::min(bytes, size - offset);
      buffer.uploadPart(offset, data[p] + offset, piece);
      uploaded += piece;
      bytes -= piece;
    }
    if (uploaded >= end && size > 0 && data[p] != nullptr) {
      if (p == 0) letGo(vertices);
      if (p == 1) letGo(uvs);
      if (p == 2) letGo(normals);
    } else if (uploaded > start && uploaded < end) {
      releasePages(data[p], data[p] + (uploaded - start));  // what is sent so far
    }
    start = end;
  }
  ready = uploaded >= arrayBytes();
  return ready;
}

// Expects the mesh's vertices to be at the end of the array already, starting at first. Each mesh
// gets its own texture here, even when the path repeats.
void Model::addTexturedMesh(int first, const char* texturePath, bool clampTexture) {
  meshFirst.push_back(first);
  meshTexture.push_back(static_cast<int>(textures.size()));
  textures.push_back(std::make_unique<Texture>());
  textures.back()->load(texturePath, clampTexture);
  meshCount.push_back(static_cast<int>(vertices.size()) - first);
}

namespace {
template <typename T>
void upload(GpuBuffer& buffer, const std::vector<T>& data) {
  buffer.create();
  buffer.upload(data.data(), data.size() * sizeof(T));
}
}  // namespace

void Model::setUp(GLuint shaderProgram) {
  // Made afresh for every mesh added: the arrays hold all of them.
  vertexBuffer.release();
  uvBuffer.release();
  normalBuffer.release();
  vertexArray.release();

  vertexArray.create();
  upload(vertexBuffer, vertices);
  upload(uvBuffer, uvs);
  upload(normalBuffer, normals);

  // Last, so that the newest texture gets its sampler location too.
  findUniforms(shaderProgram);
}

// Must run again after a texture is added: bindMeshTexture reads the sampler location from the
// texture, not from the shader.
void Model::findUniforms(GLuint shaderProgram) {
  shader.attach(shaderProgram);
  viewLocation = shader.find("varV");
  modelLocation = shader.find("varM");
  for (const std::unique_ptr<Texture>& t : textures) t->samplerLocation = shader.sampler;
  lightLocation = shader.find("varLightPosition");
  opacityLocation = shader.find("varOpacity");
}

// On false no OpenGL state has been touched and the caller just returns; on true the program stays
// in use until the caller sets it to 0.
bool Model::beginDraw() {
  if (!ready || !shader.usable) return false;
  static const glm::mat4 identity(1.0f);
  // Precedes the uniforms, because glUniform calls act on the program in use.
  glUseProgram(shader.program);
  glUniformMatrix4fv(shader.mvp, 1, GL_FALSE, &mvp[0][0]);
  glUniformMatrix4fv(modelLocation, 1, GL_FALSE, &identity[0][0]);
  glUniformMatrix4fv(viewLocation, 1, GL_FALSE, &identity[0][0]);
  glUniform3f(lightLocation, 5.0f, 5.0f, 5.0f);
  glUniform1f(opacityLocation, opacity);

  // The attributes go on whichever vertex array is bound; set-up code binds
  // them, draws never do.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.name());
  glEnableVertexAttribArray(0);
  // The pointer call records the buffer bound at that moment, so each bind must come right before
  // its own. Stride 0 means the values are tightly packed.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, uvBuffer.name());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, normalBuffer.name());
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
  // The 0 is the texture unit made active above, not a texture name.
  glUniform1i(texture->samplerLocation, 0);
}

void Model::draw() {
  if (opacity <= 0.0f || !beginDraw()) return;
  // If the shader has no opacity uniform, the value cannot reach it, so the model is drawn
  // unblended even at 0.4.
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

// Draws parts of the model, given as vertex ranges numbered across all its meshes. Unlike draw, it
// leaves blending as the caller set it and does not skip a model of opacity 0.
void Model::drawRanges(const GLint* first, const GLsizei* count, GLsizei ranges) {
  if (ranges <= 0 || !beginDraw()) return;
  // The ranges go to OpenGL unclipped here, so they must lie within the mesh.
  if (meshFirst.size() == 1) {  // the maze's models: one texture, one call
    bindMeshTexture(0);
    glMultiDrawArrays(GL_TRIANGLES, first, count, ranges);
  } else {
    for (size_t i = 0; i < meshFirst.size(); ++i) {
      bindMeshTexture(i);
      GLint meshBegin = meshFirst[i], meshEnd = meshFirst[i] + meshCount[i];
      for (GLsizei r = 0; r < ranges; ++r) {
        // Keeps what the range and the mesh share, so a range over two meshes is drawn in two
        // parts, each with its own texture. For a mesh of vertices 100 to 159, first 90 and count
        // 30 give 100 to 120, which is 20 vertices; a range starting at 160 gives nothing.
        GLint begin = std::max(first[r], meshBegin), end = std::min(first[r] + count[r], meshEnd);
        if (begin < end) glDrawArrays(GL_TRIANGLES, begin, end - begin);
      }
    }
  }
  glUseProgram(0);
}

void Model::release() {
  inPieces = false;
  uploaded = 0;
  textures.clear();  // each texture frees its bitmap, and with it the OpenGL texture
  vertexBuffer.release();
  uvBuffer.release();
  normalBuffer.release();
  vertexArray.release();
  shader.forget();  // borrowed from the Game, which deletes it
  ready = false;
  meshTexture.clear();
  meshCount.clear();
  meshFirst.clear();
  std::vector<glm::vec3>().swap(normals);
  std::vector<glm::vec2>().swap(uvs);
  std::vector<glm::vec3>().swap(vertices);
}
