#include "world/GoalMarkers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/CellKind.h"

namespace {

constexpr size_t kUvBytes = 2;  // a vertex's texture coordinates, a byte each

// The light's image: warm gold, brightest up the middle and at the foot,
// fading to nothing at the sides and toward the top. Black adds nothing.
constexpr int kLightWidth = 32, kLightHeight = 64;

void paintLight(std::vector<uint8_t>& rgba, Palette palette) {
  const Rgb light = markColours(palette).light;
  rgba.resize(static_cast<size_t>(kLightWidth) * kLightHeight * 4);
  for (int y = 0; y < kLightHeight; ++y) {
    float v = (static_cast<float>(y) + 0.5f) / kLightHeight;  // 0 at the foot (row 0 is v = 0)
    float rise = std::pow(1.0f - v, 1.6f) * 0.85f + 0.15f * (1.0f - v);
    for (int x = 0; x < kLightWidth; ++x) {
      float u = (static_cast<float>(x) + 0.5f) / kLightWidth;
      float across = 1.0f - std::abs(2.0f * u - 1.0f);
      float glow = rise * std::pow(across, 1.5f);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kLightWidth + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, glow * light.r / 255.0f)));
      p[1] = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, glow * light.g / 255.0f)));
      p[2] = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, glow * light.b / 255.0f)));
      p[3] = 255;
    }
  }
}

}  // namespace

void GoalMarkers::build(const std::vector<uint8_t>& cellKinds, int width, int height,
                        float cellSize) {
  cells.clear();
  bands.clear();
  chunkStart.clear();
  markerCount = 0;
  if (width <= 0 || height <= 0 ||
      cellKinds.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return;

  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto kind = static_cast<CellKind>(cellKinds[static_cast<size_t>(y) * width + x]);
      if (kind == CellKind::Goal || isExitCell(kind, x, y, width, height)) {
        cells.push_back(static_cast<uint32_t>(y) * static_cast<uint32_t>(width) +
                        static_cast<uint32_t>(x));
        // A goal cell on the border is an exit too: its way out is the goal.
        bands.push_back(kind == CellKind::Goal ? kGoalBands : 1);
      }
    }
  markerCount = static_cast<int>(cells.size());
  if (markerCount == 0) return;

  box = MazeChunks{};
  box.width = width;
  box.height = height;
  box.chunkColumns = (width + kChunkColumns - 1) / kChunkColumns;
  box.cellSize = cellSize;
  box.wallHeight = kHeight;
  view.reserve(height);

  // Reading order is chunk order within a row, so each chunk's columns are
  // one run of vertices.
  const size_t chunks = static_cast<size_t>(height) * static_cast<size_t>(box.chunkColumns);
  chunkStart.assign(chunks + 1, 0);
  size_t next = 0;  // the next chunk whose start is still to be set
  for (size_t m = 0; m < cells.size(); ++m) {
    int x = static_cast<int>(cells[m] % static_cast<uint32_t>(width));
    int y = static_cast<int>(cells[m] / static_cast<uint32_t>(width));
    size_t chunk = static_cast<size_t>(y) * box.chunkColumns + static_cast<size_t>(x / kChunkColumns);
    for (; next <= chunk; ++next) chunkStart[next] = static_cast<uint32_t>(m * kVerticesEach);
  }
  for (; next <= chunks; ++next)
    chunkStart[next] = static_cast<uint32_t>(cells.size() * kVerticesEach);
  rangeFirst.assign(static_cast<size_t>(height) + 1, 0);
  rangeCount.assign(static_cast<size_t>(height) + 1, 0);
}

void GoalMarkers::makeVertices(size_t first, size_t end, std::vector<glm::vec3>& positions,
                               std::vector<uint8_t>& uvs) const {
  positions.clear();
  uvs.clear();
  const float half = box.cellSize * kWidthShare * 0.5f;
  for (size_t m = first; m < end; ++m) {
    int x = static_cast<int>(cells[m] % static_cast<uint32_t>(box.width));
    int y = static_cast<int>(cells[m] / static_cast<uint32_t>(box.width));
    glm::vec3 c(static_cast<float>(x) * box.cellSize, 0.0f, static_cast<float>(y) * box.cellSize);
    // The texture's v runs up the column once, or once a band (it repeats).
    const uint8_t top = m < bands.size() ? bands[m] : 1;
    // Across x, then across z: each quad 1, 2, 3, 1, 3, 4, the texture's
    // foot (v = 0) on the floor.
    for (const glm::vec3 across : {glm::vec3(half, 0, 0), glm::vec3(0, 0, half)}) {
      const glm::vec3 up(0.0f, kHeight, 0.0f);
      const glm::vec3 p1 = c - across, p2 = c + across, p3 = c + across + up, p4 = c - across + up;
      const std::array<uint8_t, 2> t1{0, 0}, t2{1, 0}, t3{1, top}, t4{0, top};
      for (const auto& [p, t] : {std::pair{p1, t1}, {p2, t2}, {p3, t3}, {p1, t1}, {p3, t3}, {p4, t4}}) {
        positions.push_back(p);
        uvs.insert(uvs.end(), t.begin(), t.end());
      }
    }
  }
}

std::vector<glm::vec3> GoalMarkers::positions() const {
  std::vector<glm::vec3> positions;
  std::vector<uint8_t> uvs;
  makeVertices(0, cells.size(), positions, uvs);
  return positions;
}

void GoalMarkers::upload(GLuint textureProgram) {
  if (markerCount == 0) return;
  shader.attach(textureProgram);
  // Made a slice at a time as they go: a maze of millions of exits (a long
  // line of floor, every cell on the border) never holds all of its
  // columns' vertices beside the renderer's copy of them.
  constexpr size_t kSlice = 16384;  // columns, 3.3 MB of vertices
  const size_t vertices = cells.size() * kVerticesEach;
  positionBuffer.create();
  positionBuffer.upload(nullptr, vertices * sizeof(glm::vec3));
  // The texture's corners are 0 or 1: a byte each (the attribute is read
  // as a float), a quarter of the floats' room.
  uvBuffer.create();
  uvBuffer.upload(nullptr, vertices * kUvBytes);
  std::vector<glm::vec3> positions;
  std::vector<uint8_t> uvs;
  for (size_t first = 0; first < cells.size(); first += kSlice) {
    size_t end = std::min(cells.size(), first + kSlice);
    makeVertices(first, end, positions, uvs);
    positionBuffer.uploadPart(first * kVerticesEach * sizeof(glm::vec3), positions.data(),
                              positions.size() * sizeof(glm::vec3));
    uvBuffer.uploadPart(first * kVerticesEach * kUvBytes, uvs.data(), uvs.size());
  }
  std::vector<uint8_t> rgba;
  paintLight(rgba, palette);
  light.create(kLightWidth, kLightHeight, rgba.data(), true);
  // Repeating up the column: a goal cell's bands.
  applyTextureSampling(light.name(), TextureSampling{true, true, false});
}

void GoalMarkers::setPalette(Palette next) {
  if (next == palette) return;
  palette = next;
  if (light.name() == 0) return;
  std::vector<uint8_t> rgba;
  paintLight(rgba, palette);
  light.update(rgba.data());
}

int GoalMarkers::select(const glm::mat4& clip, const int*& first, const int*& count) {
  first = rangeFirst.data();
  count = rangeCount.data();
  if (markerCount == 0) return 0;
  findVisibleChunks(clip, box, view);
  if (view.kind == VisibleChunks::Kind::Nothing) return 0;
  if (view.kind == VisibleChunks::Kind::Everything) {
    rangeFirst[0] = 0;
    rangeCount[0] = static_cast<int>(chunkStart.back());
    return rangeCount[0] > 0 ? 1 : 0;
  }
  int ranges = 0;
  for (int y = view.firstRow; y <= view.lastRow; ++y) {
    int c0 = view.firstChunk[static_cast<size_t>(y)], c1 = view.lastChunk[static_cast<size_t>(y)];
    if (c0 > c1) continue;
    size_t row = static_cast<size_t>(y) * box.chunkColumns;
    int begin = static_cast<int>(chunkStart[row + static_cast<size_t>(c0)]);
    // The start of the chunk after c1, which may be the next row's first or the closing total.
    int end = static_cast<int>(chunkStart[row + static_cast<size_t>(c1) + 1]);
    if (begin == end) continue;
    // Happens when the chunks between two rows' windows hold no markers. A last range of first 0,
    // count 24, followed by begin 24 and end 36, becomes first 0, count 36.
    if (ranges > 0 && rangeFirst[ranges - 1] + rangeCount[ranges - 1] == begin) {
      rangeCount[ranges - 1] += end - begin;  // touches the last: one range
    } else {
      rangeFirst[ranges] = begin;
      rangeCount[ranges] = end - begin;
      ++ranges;
    }
  }
  return ranges;
}

void GoalMarkers::draw(const glm::mat4& clip) {
  if (markerCount == 0 || !shader.usable || positionBuffer.name() == 0) return;
  const int *first = nullptr, *count = nullptr;
  int ranges = select(clip, first, count);
  if (ranges == 0) return;

  glUseProgram(shader.program);
  glUniformMatrix4fv(shader.mvp, 1, GL_FALSE, &clip[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, light.name());
  glUniform1i(shader.sampler, 0);
  glBindBuffer(GL_ARRAY_BUFFER, positionBuffer.name());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, uvBuffer.name());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_UNSIGNED_BYTE, GL_FALSE, 0, nullptr);
  // No normals here: whatever array the last model left on attribute 2 is
  // not this mesh's and may be shorter.
  glDisableVertexAttribArray(2);

  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glMultiDrawArrays(GL_TRIANGLES, first, count, ranges);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUseProgram(0);
}

void GoalMarkers::release() {
  positionBuffer.release();
  uvBuffer.release();
  light.release();
  shader.forget();
  markerCount = 0;
  cells.clear();
  bands.clear();
  chunkStart.clear();
}
