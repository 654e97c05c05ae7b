#include "app/EditorDrawing.h"

#include <algorithm>
#include <cstddef>

#include "app/Camera.h"
#include "base/AssetPaths.h"
#include "gfx/ShaderLoader.h"
#include "overlay/Gui.h"
#include "world/MazeCheckPicture.h"

namespace {

struct Rgba8 {
  uint8_t r, g, b, a;
};
constexpr Rgba8 opaque(PictureColour c) { return {c.red, c.green, c.blue, 255}; }

// In the order of EditorColour.
constexpr Rgba8 kQuadColours[] = {
    {14, 16, 22, 235},   // the bars
    {255, 214, 0, 255},  // chosen
    {30, 33, 44, 255},   // beside the maze
    {255, 255, 255, 255},
    {0, 0, 0, 255},      // the pointer's frame: white inside black, seen on any cell
    opaque(picture::kWall),  opaque(picture::kGrass),     opaque(picture::kBlueFloor),
    opaque(picture::kStartFloor), opaque(picture::kGoalFloor),
};
static_assert(std::size(kQuadColours) == static_cast<size_t>(EditorColour::Count),
              "one colour for each EditorColour");

// The map shader's palette, in its order: the cells, then the marks, then
// the water's waves and the goal's diamond.
constexpr int kMapColours = 13;
void mapColours(Palette palette, GLfloat (&out)[kMapColours * 3]) {
  const PicturePalette& p = picturePalette(palette);
  const PictureColour colours[kMapColours] = {
      p.kWall,        p.kGrass,       p.kStartFloor,  p.kBlueFloor, p.kGoalFloor,
      p.kStart,       p.kExit,        p.kPath,        p.kUnreachable, p.kMeaningless,
      p.kTranslucent, p.kChalk,       p.kInk,
  };
  for (int i = 0; i < kMapColours; ++i) {
    out[i * 3] = colours[i].red / 255.0f;
    out[i * 3 + 1] = colours[i].green / 255.0f;
    out[i * 3 + 2] = colours[i].blue / 255.0f;
  }
}

}  // namespace

void EditorDrawing::init(GLuint guiProgram) {
  if (mapProgram == 0) {
    mapProgram = loadShaderProgram(assetPath(asset::kEditorMapVertex).c_str(),
                                   assetPath(asset::kEditorMapFragment).c_str());
    // A program that failed to link is kept out of use (ShaderLoader.h).
    if (mapProgram != 0 && !programLinked(mapProgram)) {
      glDeleteProgram(mapProgram);
      mapProgram = 0;
    }
    mvpAt = uniformLocation(mapProgram, "varMVP");
    cellsAt = uniformLocation(mapProgram, "cellTexture");
    marksAt = uniformLocation(mapProgram, "markTexture");
    layoutAt = uniformLocation(mapProgram, "layoutWidth");
    sizeAt = uniformLocation(mapProgram, "mazeSize");
    originAt = uniformLocation(mapProgram, "origin");
    heightAt = uniformLocation(mapProgram, "windowHeight");
    cellsPerAt = uniformLocation(mapProgram, "zoomCells");
    perPixelAt = uniformLocation(mapProgram, "cellsPerPixel");
    shapeAt = uniformLocation(mapProgram, "cellShape");
    startAt = uniformLocation(mapProgram, "startCell");
    paletteAt = uniformLocation(mapProgram, "palette");
    waterAt = uniformLocation(mapProgram, "waterShape");
    goalAt = uniformLocation(mapProgram, "goalShape");
  }
  if (palette.name() == 0) {
    palette.create(static_cast<int>(std::size(kQuadColours)), 1,
                   reinterpret_cast<const uint8_t*>(kQuadColours), false);
    mapCorners.create();
    quadCorners.create();
    quadUvs.create();
    quadShader.attach(guiProgram);
  }
}

bool EditorDrawing::showMaze(const std::vector<MazeCell>& cells, int width, int height) {
  const size_t n = static_cast<size_t>(width > 0 ? width : 0) * static_cast<size_t>(height > 0 ? height : 0);
  mazeWidth = mazeHeight = 0;
  if (n == 0 || cells.size() != n) return false;
  GLint largest = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
  // A maze no wider than a row is laid out as it is: the map's shader then
  // finds a cell's texel without dividing.
  layoutWidth = width <= std::min<GLint>(largest, kLayoutWidth) && height <= largest
                    ? width
                    : static_cast<int>(std::min<size_t>(n, static_cast<size_t>(std::min<GLint>(largest, kLayoutWidth))));
  const size_t rows = (n + static_cast<size_t>(layoutWidth) - 1) / static_cast<size_t>(layoutWidth);
  if (layoutWidth <= 0 || rows > static_cast<size_t>(largest)) return false;
  mazeWidth = width;
  mazeHeight = height;
  auto make = [&](GLuint& texture, GLint internal, GLenum format) {
    if (texture == 0) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, layoutWidth, static_cast<GLsizei>(rows), 0, format,
                 GL_UNSIGNED_BYTE, nullptr);
    // Integer texels are fetched, never filtered.
    applyTextureSampling(texture, TextureSampling{false, false, false});
  };
  make(cellTexture, GL_RGBA8UI, GL_RGBA_INTEGER);
  make(markTexture, GL_R8UI, GL_RED_INTEGER);
  uploadSpan(cellTexture, GL_RGBA_INTEGER, 4, reinterpret_cast<const uint8_t*>(cells.data()), 0, n - 1);
  sentMarks.assign(n, 0);
  uploadSpan(markTexture, GL_RED_INTEGER, 1, sentMarks.data(), 0, n - 1);
  return true;
}

void EditorDrawing::uploadSpan(GLuint texture, GLenum format, int bytesPerCell, const uint8_t* data,
                               size_t first, size_t last) {
  const size_t w = static_cast<size_t>(layoutWidth);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  auto send = [&](size_t from, size_t count, size_t rows) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(from % w), static_cast<GLint>(from / w),
                    static_cast<GLsizei>(count), static_cast<GLsizei>(rows), format, GL_UNSIGNED_BYTE,
                    data + from * static_cast<size_t>(bytesPerCell));
  };
  // The span's first texel row from where it starts, the rows between it
  // and the last whole, and the last row up to where the span ends.
  const size_t rowA = first / w, rowB = last / w;
  if (rowA == rowB) {
    send(first, last - first + 1, 1);
  } else {
    send(first, w - first % w, 1);
    if (rowB > rowA + 1) send((rowA + 1) * w, w, rowB - rowA - 1);
    send(rowB * w, last % w + 1, 1);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void EditorDrawing::updateCells(const std::vector<MazeCell>& cells, std::vector<uint32_t>& changed) {
  const size_t n = static_cast<size_t>(mazeWidth) * static_cast<size_t>(mazeHeight);
  if (cellTexture == 0 || changed.empty() || cells.size() != n) return;
  std::sort(changed.begin(), changed.end());
  // Cells less than a texel row apart go in one upload: fewer calls, and
  // the cells between cost less to send than a call does.
  const size_t join = static_cast<size_t>(layoutWidth);
  size_t first = changed[0], last = changed[0];
  const uint8_t* data = reinterpret_cast<const uint8_t*>(cells.data());
  for (size_t k = 1; k <= changed.size(); ++k) {
    if (k < changed.size() && changed[k] < n && changed[k] <= last + join) {
      last = std::max<size_t>(last, changed[k]);
      continue;
    }
    if (last < n) uploadSpan(cellTexture, GL_RGBA_INTEGER, 4, data, first, last);
    if (k < changed.size()) first = last = changed[k];
  }
}

void EditorDrawing::updateMarks(const std::vector<uint8_t>& marks) {
  const size_t n = static_cast<size_t>(mazeWidth) * static_cast<size_t>(mazeHeight);
  if (markTexture == 0 || marks.size() != n || n == 0 || sentMarks.size() != n) return;
  // Only the span from the first mark that changed to the last is sent: an
  // edit changes a few cells' marks, and a 2047 x 2047 maze's are 4 MB.
  const auto first = std::mismatch(marks.begin(), marks.end(), sentMarks.begin());
  if (first.first == marks.end()) return;  // nothing changed
  const auto last = std::mismatch(marks.rbegin(), marks.rend(), sentMarks.rbegin());
  const size_t from = static_cast<size_t>(first.first - marks.begin());
  const size_t to = n - 1 - static_cast<size_t>(last.first - marks.rbegin());
  std::copy(marks.begin() + static_cast<std::ptrdiff_t>(from), marks.begin() + static_cast<std::ptrdiff_t>(to) + 1,
            sentMarks.begin() + static_cast<std::ptrdiff_t>(from));
  uploadSpan(markTexture, GL_RED_INTEGER, 1, marks.data(), from, to);
}

void EditorDrawing::drawMap(const EditorView& view, int windowWidth, int windowHeight, int startX,
                            int startY) {
  const EditorView::Rect r = view.visibleMaze();
  if (!mapReady() || r.width <= 0 || r.height <= 0 || mazeWidth <= 0) return;
  const float x0 = static_cast<float>(r.x), y0 = static_cast<float>(r.y);
  const float x1 = static_cast<float>(r.x + r.width), y1 = static_cast<float>(r.y + r.height);
  const glm::vec2 quad[6] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}};
  mapCorners.upload(quad, sizeof quad, GL_STREAM_DRAW);
  const glm::mat4 mvp = overlayProjection(static_cast<float>(windowWidth), static_cast<float>(windowHeight));

  glUseProgram(mapProgram);
  glUniformMatrix4fv(mvpAt, 1, GL_FALSE, &mvp[0][0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cellTexture);
  glUniform1i(cellsAt, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, markTexture);
  glUniform1i(marksAt, 1);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(layoutAt, layoutWidth);
  glUniform2i(sizeAt, mazeWidth, mazeHeight);
  glUniform2i(originAt, static_cast<GLint>(view.originX()), static_cast<GLint>(view.originY()));
  glUniform1i(heightAt, windowHeight);
  const EditorView::Zoom zoom = view.zoom();
  glUniform1i(cellsPerAt, zoom.cells);
  glUniform1f(perPixelAt, 1.0f / static_cast<float>(zoom.pixels));
  // The shapes within a cell of s pixels: frames s / 6 thick, the path a
  // band of s / 4 in the middle (as the checker's picture draws them).
  const int s = zoom.pixels / zoom.cells, band = std::max(2, s / 4);
  glUniform4i(shapeAt, s, std::max(1, s / 6), band, (s - band) / 2);
  glUniform2i(startAt, startX, startY);
  // From 8 pixels a cell, as the checker's picture: water's two waves a
  // quarter and three quarters down, s / 12 thick, a step every s / 6
  // pixels across; a goal's diamond s / 3 from the middle, as thick.
  const int thin = std::max(1, s / 12);
  glUniform4i(waterAt, s / 4, (3 * s) / 4, std::max(2, s / 6), thin);
  glUniform2i(goalAt, s / 3, s / 2);
  GLfloat colours[kMapColours * 3];
  mapColours(mapPalette, colours);
  glUniform3fv(paletteAt, kMapColours, colours);
  glEnableVertexAttribArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, mapCorners.name());
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glDisableVertexAttribArray(1);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glUseProgram(0);
}

void EditorDrawing::drawQuads(const std::vector<EditorQuad>& quads, const float* mvp) {
  if (!quadShader.usable || palette.name() == 0 || quads.empty()) return;
  corners.clear();
  uvs.clear();
  const float count = static_cast<float>(std::size(kQuadColours));
  for (const EditorQuad& q : quads) {
    if (q.width <= 0 || q.height <= 0) continue;
    const float x0 = static_cast<float>(q.x), y0 = static_cast<float>(q.y);
    const float x1 = x0 + static_cast<float>(q.width), y1 = y0 + static_cast<float>(q.height);
    corners.insert(corners.end(), {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y0}, {x0, y1}, {x1, y1}});
    // The middle of the colour's texel.
    const glm::vec2 uv((static_cast<float>(q.colour) + 0.5f) / count, 0.5f);
    uvs.insert(uvs.end(), 6, uv);
  }
  if (corners.empty()) return;
  OverlayDraw draw{quadShader.program, quadShader.mvp, quadShader.sampler,
                   palette.name(),     quadCorners.name(), quadUvs.name()};
  draw.triangles(corners.data(), uvs.data(), static_cast<GLsizei>(corners.size()), mvp);
}

void EditorDrawing::clearRect(int x, int y, int width, int height, int windowHeight, EditorColour colour) {
  if (width <= 0 || height <= 0) return;
  const Rgba8& c = kQuadColours[static_cast<size_t>(colour)];
  GLfloat before[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, before);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, windowHeight - y - height, width, height);
  glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(before[0], before[1], before[2], before[3]);
}

void EditorDrawing::release() {
  if (mapProgram != 0) glDeleteProgram(mapProgram);
  mapProgram = 0;
  for (GLuint* t : {&cellTexture, &markTexture}) {
    if (*t != 0) glDeleteTextures(1, t);
    *t = 0;
  }
  sentMarks = {};
  mapCorners.release();
  palette.release();
  quadCorners.release();
  quadUvs.release();
  quadShader.forget();
}
