/*
 * Turns a maze's cells into models and draws the parts of them in view. A scan fills the cell
 * kinds, the start, the hash and the waiting meshes; makeModels then moves those meshes into
 * models, and uploadPiece fills any that were left empty. The lists models and modelMesh run in
 * step, and draw goes from an instance through its modelIndex into both to choose between a whole
 * and a culled draw. isFloorAt needs only the sizes and kinds, so it works after either scan.
 */
#include "world/Scene.h"

#include <cassert>
#include <cstdio>
#include <utility>

#include "base/AssetPaths.h"
#include "world/MazeRun.h"
#include "world/MazeScan.h"

void Scene::addModel(std::unique_ptr<Model> model) {
  models.push_back(std::move(model));
  // Keeps modelMesh as long as models. The -1 means drawn whole, until makeModels overwrites it
  // for a maze mesh.
  modelMesh.push_back(-1);
  auto instance = std::make_unique<SceneInstance>();
  instance->modelIndex = static_cast<int32_t>(models.size()) - 1;
  instance->modelMatrix = glm::mat4(1.0f);
  instances.push_back(std::move(instance));
}

// Scan and upload in one call, so it has to run on the OpenGL context's thread, as makeModels
// does.
MazeLayout Scene::buildFromCells(const std::vector<MazeCell>& cells, int width, int height,
                                 float wallHeight, float cellSize, GLuint program) {
  MazeLayout layout = scanCells(cells, width, height, wallHeight, cellSize);
  makeModels(program, false);
  return layout;
}

MazeLayout Scene::scanCells(const std::vector<MazeCell>& cells, int width, int height,
                            float wallHeight, float cellSize, std::atomic<int>* rowsPassed) {
  assert(cells.size() == static_cast<size_t>(width) * static_cast<size_t>(height) &&
         "a maze's cells are its width times its height");
  ScanOptions options;
  options.rowsPassed = rowsPassed;
  ScannedMaze scan = scanMaze(cells, width, height, wallHeight, cellSize, options);
  scanned = std::move(scan.meshes);
  MazeLayout layout{std::move(scan.grid), scan.start};
  start = findMazeStart(cells, width, height);
  mazeWidth = width;
  mazeHeight = height;
  contentHash = mazeContentHash(cells, width, height);
  cellKinds.resize(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) cellKinds[i] = static_cast<uint8_t>(classifyCell(cells[i]));
  // Reads cellKinds, so the loop above has to fill it first.
  markers.build(cellKinds, width, height, cellSize);
  return layout;
}

// Repeats scanCells' bookkeeping without calling scanMaze, so a change to the start, hash, kinds
// or grid there has to be made here too. `markers` and `scanned` keep whatever they held before.
MazeLayout Scene::scanLayout(const std::vector<MazeCell>& cells, int width, int height,
                             float cellSize) {
  assert(cells.size() == static_cast<size_t>(width) * static_cast<size_t>(height) &&
         "a maze's cells are its width times its height");
  MazeLayout layout;
  start = findMazeStart(cells, width, height);
  mazeWidth = width;
  mazeHeight = height;
  contentHash = mazeContentHash(cells, width, height);
  cellKinds.resize(cells.size());
  // The grid goes by column first, the kinds by row: in a maze 3 wide, cell (2, 1) is grid[2][1]
  // but cellKinds[5].
  layout.grid.assign(static_cast<size_t>(width), std::vector<uint8_t>(static_cast<size_t>(height), 0));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const CellKind kind = classifyCell(cells[i]);
      cellKinds[i] = static_cast<uint8_t>(kind);
      layout.grid[static_cast<size_t>(x)][static_cast<size_t>(y)] = isFloorKind(kind) ? 1 : 0;
    }
  if (start.kind == MazeStart::Kind::Red)
    layout.start = glm::vec3(static_cast<float>(start.x) * cellSize, 0.0f,
                             static_cast<float>(start.y) * cellSize);
  return layout;
}

void Scene::makeModels(GLuint program, bool inPieces) {
  markers.upload(program);
  MazeMeshes& meshes = scanned;
  // Moves the mesh's arrays out, so each mesh can be made only once.
  auto make = [&](MeshArrays& mesh, const char* texture, MazeMeshKind kind) {
    auto model = std::make_unique<Model>();
    if (inPieces)
      model->addMeshInPieces(std::move(mesh.positions), std::move(mesh.uvs),
                             std::move(mesh.normals), assetPath(texture).c_str(), program, false);
    else
      model->addMesh(std::move(mesh.positions), std::move(mesh.uvs), std::move(mesh.normals),
                     assetPath(texture).c_str(), program, false);
    // Has to come before the next line: it appends the entry that back() then sets.
    addModel(std::move(model));
    modelMesh.back() = kind;
  };
  if (meshes.hasWall) make(meshes.wall, asset::kWallTexture, kWallMesh);
  make(meshes.grass, asset::kGrassTexture, kGrassMesh);  // always, even when empty
  if (meshes.hasRed) make(meshes.red, asset::kRedGrassTexture, kRedMesh);
  if (meshes.hasBlue) make(meshes.blue, asset::kBlueGrassTexture, kBlueMesh);
  // After the level's own models, so theirs keep their places in the list.
  if (meshes.hasWallTop) make(meshes.wallTop, asset::kWallTexture, kWallTopMesh);
  // `make` labels this model as the wall mesh; left so, draw would apply the wall's ranges to
  // vertices they were not made for.
  if (meshes.hasOutside) {
    make(meshes.outside, asset::kWallTexture, kWallMesh);
    modelMesh.back() = -1;  // a few quads round the border: drawn whole
  }
  culling.chunks = std::move(meshes.chunks);
  culling.prepare();
  // Comes last, because `meshes` refers to `scanned` and its arrays and chunks have been moved
  // from by now.
  scanned = MazeMeshes{};
}

// Spends one budget over the models in order: of 1000 bytes, a first model that finishes with 300
// leaves 700 for the second. Only an unfinished model ends the loop early, not a spent budget.
bool Scene::uploadPiece(size_t bytes) {
  for (const std::unique_ptr<Model>& model : models) {
    size_t before = model->uploadedBytes();
    bool done = model->uploadPiece(bytes);
    size_t sent = model->uploadedBytes() - before;
    // The sizes are unsigned, so a model that sent more than it was asked for must leave 0 rather
    // than wrap round.
    bytes = sent < bytes ? bytes - sent : 0;
    if (!done) return false;
  }
  return true;
}

double Scene::uploadedFraction() const {
  size_t total = 0, uploaded = 0;
  for (const std::unique_ptr<Model>& model : models) {
    total += model->arrayBytes();
    uploaded += model->uploadedBytes();
  }
  // With no arrays at all there is nothing to wait for, so it counts as done instead of dividing
  // by zero.
  return total == 0 ? 1.0 : static_cast<double>(uploaded) / static_cast<double>(total);
}

void Scene::draw(const glm::mat4& projection, const glm::mat4& view) {
  for (const std::unique_ptr<SceneInstance>& instance : instances) {
    assert(instance->modelIndex >= 0 && static_cast<size_t>(instance->modelIndex) < models.size() &&
           "an instance names a model the scene does not have");
    Model* model = models[static_cast<size_t>(instance->modelIndex)].get();
    model->mvp = (projection * view) * instance->modelMatrix;
    size_t index = static_cast<size_t>(instance->modelIndex);
    int mesh = index < modelMesh.size() ? modelMesh[index] : -1;  // a model added by hand
    if (!cullingEnabled || mesh < 0 || !culling.ready()) {
      model->draw();
      continue;
    }
    // The tables are in the maze's own coordinates, so the view volume is
    // taken back through the whole matrix the model is drawn with.
    culling.setView(model->mvp);
    const int *first = nullptr, *count = nullptr;
    int ranges = culling.select(static_cast<MazeMeshKind>(mesh), first, count);
    // A negative answer means no usable selection, so the model is drawn whole; 0 is a real answer
    // and goes to drawRanges.
    if (ranges < 0)
      model->draw();
    else
      model->drawRanges(first, count, ranges);
  }
}

bool Scene::isFloorAt(const glm::vec3& position, float cellSize) const {
  // Written as a negated comparison so that a NaN is refused too; the range check below does the
  // same.
  if (!(cellSize > 0.0f)) return false;
  // Cell centres sit at multiples of the cell's side.
  float fx = std::floor(position.x / cellSize + 0.5f), fy = std::floor(position.z / cellSize + 0.5f);
  // Checked while still floats, since casting a negative or oversized float to size_t is
  // undefined. With a cell size of 2, x = 2.9 gives column 1 and x = 3.1 gives column 2.
  if (!(fx >= 0.0f && fy >= 0.0f && fx < static_cast<float>(mazeWidth) &&
        fy < static_cast<float>(mazeHeight)))
    return false;
  size_t i = static_cast<size_t>(fy) * static_cast<size_t>(mazeWidth) + static_cast<size_t>(fx);
  return i < cellKinds.size() && isFloorKind(static_cast<CellKind>(cellKinds[i]));
}
