#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "base/Palette.h"
#include "gfx/GpuObjects.h"
#include "world/MazeCulling.h"

// The lights over the maze's ways out: a translucent column of warm light
// rising from every exit and every goal cell to far above the walls, so the
// player sees from afar where to go. The two have shapes of their own, not
// only a place: an exit's column fades smoothly from its foot, a goal
// cell's is three bands stacked, each bright at its foot, so they tell
// apart in grey scale and for any colour vision (and the palette setting
// whitens the light, base/Palette.h). Each column is two crossed upright
// quads through its cell's centre, drawn from both sides, added onto the
// frame (additive blending: never darker, never hiding what is behind).
//
// The columns are culled with the maze: written in reading order with a
// table of where every chunk of kChunkColumns cells of every row begins, so
// the chunks a view can meet (findVisibleChunks, with boxes as high as the
// columns) are a run of vertices per row, and all of them are drawn with
// one glMultiDrawArrays a frame.
class GoalMarkers {
 public:
  static constexpr float kHeight = 30.0f;      // the walls are 8 high
  static constexpr float kWidthShare = 0.7f;   // of a cell, across
  static constexpr int kVerticesEach = 12;     // two quads

  GoalMarkers() = default;
  GoalMarkers(const GoalMarkers&) = delete;
  GoalMarkers& operator=(const GoalMarkers&) = delete;

  // The columns of a maze of width x height cells (`cellKinds`: a CellKind
  // a cell, row by row): one over every exit and goal cell. Needs no OpenGL.
  void build(const std::vector<uint8_t>& cellKinds, int width, int height, float cellSize);
  // Makes their vertices and uploads them, to be drawn with the program of
  // the maze's own models (positions in world space, a texture, "varMVP"
  // and "varTextureSampler").
  void upload(GLuint textureProgram);
  // The light's colour (the palette setting); repainted when uploaded.
  void setPalette(Palette palette);
  // How many bands a column has: 1 over an exit, kGoalBands over a goal cell.
  static constexpr int kGoalBands = 3;
  const std::vector<uint8_t>& bandsOf() const { return bands; }
  // The columns the view of `clip` (projection x view) can meet: their
  // vertex ranges, with first and count pointing at arrays this object owns
  // (valid until the next call). Allocates nothing.
  int select(const glm::mat4& clip, const int*& first, const int*& count);
  // Draws the columns in view in one call. Expects the depth test on; leaves
  // blending off, depth writes and face culling on.
  void draw(const glm::mat4& clip);
  void release();

  int count() const { return markerCount; }
  // The cells carrying a column, in reading order (x + y * width).
  const std::vector<uint32_t>& markedCells() const { return cells; }
  // The columns' vertices, made afresh (upload makes them a slice at a
  // time); for tests.
  std::vector<glm::vec3> positions() const;

 private:
  int markerCount = 0;
  std::vector<uint32_t> cells;
  std::vector<uint8_t> bands;  // of each column: 1, or kGoalBands over a goal cell
  Palette palette = Palette::Standard;
  MazeChunks box;                  // the maze's cells, boxes as high as the columns
  std::vector<uint32_t> chunkStart;  // per chunk, its first vertex; then the count
  VisibleChunks view;
  std::vector<int> rangeFirst, rangeCount;
  GpuBuffer positionBuffer, uvBuffer;
  // The vertices of the columns [first, end) of `cells`: positions, and the
  // texture's coordinates as bytes, two a vertex.
  void makeVertices(size_t first, size_t end, std::vector<glm::vec3>& positions,
                    std::vector<uint8_t>& uvs) const;
  GpuTexture light;
  ProgramUse shader;
};
