#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "gfx/GL.h"
#include "gfx/Model.h"
#include "world/GoalMarkers.h"
#include "world/MazeCulling.h"
#include "world/MazeScan.h"

// What a scanned maze gives the game beside its scene: the collision grid
// (grid[column][row], 0 solid) and the centre of its red start cell, or the
// origin without one (Scene::start then says where to stand instead).
struct MazeLayout {
  CollisionGrid grid;
  glm::vec3 start{0.0f};
};

// A model placed in the world.
struct SceneInstance {
  int32_t modelIndex = 0;
  glm::mat4 modelMatrix{1.0f};
};

// One maze level: the models the maze builder made and the instances that
// place them. The scene owns both.
class Scene {
 public:
  std::vector<std::unique_ptr<SceneInstance>> instances;
  std::vector<std::unique_ptr<Model>> models;
  // Where the maze says the player starts, found by buildFromImage.
  MazeStart start;
  // The maze's cells by kind (a CellKind each, row by row from the top),
  // for the minimap, and a hash of its content, for its best time.
  int mazeWidth = 0, mazeHeight = 0;
  std::vector<uint8_t> cellKinds;
  uint64_t contentHash = 0;
  // Which of the maze's meshes each model holds (indexed like models), or
  // -1 for a model drawn whole; and the tables that pick, for each view,
  // the parts of those meshes the camera can see.
  std::vector<int> modelMesh;
  MazeCulling culling;
  // The lights over the exits and goal cells.
  GoalMarkers markers;
  // The meshes scanCells made, until makeModels takes them.
  MazeMeshes scanned;
  // Off: every model is drawn whole (for comparing and measuring).
  bool cullingEnabled = true;

  Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Builds a maze image's cells (height rows of width, world/MazeImage.h)
  // into its models (walls if any, grass always, red and blue if found, then
  // the wall tops if there is a wall, then the border's outer faces if there
  // is a wall on the border). Returns the collision grid and the start.
  MazeLayout buildFromCells(const std::vector<MazeCell>& cells, int width, int height,
                            float wallHeight, float cellSize, GLuint program);

  // buildFromCells in its three steps, for a level made behind the loading
  // screen. scanCells needs no OpenGL (any thread): the scan, the start,
  // the cells' kinds and hash, the goals' lights; the meshes wait in
  // `scanned`. makeModels (the context's thread) makes the models from
  // them, uploaded at once, or with inPieces left empty for uploadPiece to
  // fill a piece at a time; the scene draws each model once it is in.
  // With rowsPassed, the scan's progress goes there (see scanMaze).
  MazeLayout scanCells(const std::vector<MazeCell>& cells, int width, int height, float wallHeight,
                       float cellSize, std::atomic<int>* rowsPassed = nullptr);
  // scanCells for a level that is simulated and never drawn (a run being
  // verified, a ghost): the grid, the start, the kinds and the hash, no
  // meshes and no lights, the same as scanCells gives.
  MazeLayout scanLayout(const std::vector<MazeCell>& cells, int width, int height, float cellSize);
  void makeModels(GLuint program, bool inPieces);
  // Uploads at most `bytes` more of the models' arrays; true once all are in.
  bool uploadPiece(size_t bytes);
  // How much of the models' arrays is uploaded, 0 to 1.
  double uploadedFraction() const;

  // Whether the cell under a world position is floor (off the maze, or
  // not a number: no).
  bool isFloorAt(const glm::vec3& position, float cellSize) const;

  // Draws every instance with mvp = projection x view x its model matrix;
  // of the maze's models only the parts that can meet the view volume.
  void draw(const glm::mat4& projection, const glm::mat4& view);

  // Appends a model with one instance of it at the identity.
  void addModel(std::unique_ptr<Model> model);
};

// The scenes of the game, owned; only slot 1 is ever drawn.
using SceneStack = std::deque<std::unique_ptr<Scene>>;

