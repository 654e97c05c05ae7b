#pragma once
#include <cstdint>
#include <vector>

#include "base/Palette.h"

#include "app/EditorView.h"
#include "gfx/GL.h"
#include "gfx/GpuObjects.h"
#include "world/MazeScan.h"

// The maze editor's OpenGL side: the map, and the flat rectangles of its
// bars, swatches and marks. The map is one quad over the part of the maze
// in view, its pixels coloured by the map's shader from two textures: the
// cells as the image has them, and the live check's marks. A cell edited is
// sent again alone (with the cells beside it in the texture when that makes
// one upload of a few), so painting on the largest maze sends a few bytes a
// frame, and a new report its marks.

// A flat rectangle in window pixels, in one of the colours below.
enum class EditorColour : uint8_t {
  Bar,          // the tool bar and the status lines behind their text
  Chosen,       // the paint and the tool chosen
  Outside,      // the window beside the maze
  Pointer,      // the frame of the cell under the pointer, and its dark rim
  PointerShade,
  // The paints' swatches, in the map's own colours: the tool bar's, and a
  // line or rectangle being dragged before it is let go.
  Wall, Floor, Water, Start, Goal,
  Count
};
struct EditorQuad {
  int x = 0, y = 0, width = 0, height = 0;
  EditorColour colour = EditorColour::Bar;
};

class EditorDrawing {
 public:
  // The widest the textures are laid out: the cells wrap at this many
  // texels, so any maze the game takes (4,194,304 cells) fits 2048 x 2048.
  static constexpr int kLayoutWidth = 2048;

  EditorDrawing() = default;
  ~EditorDrawing() { release(); }
  EditorDrawing(const EditorDrawing&) = delete;
  EditorDrawing& operator=(const EditorDrawing&) = delete;

  // The map's program (compiled now) and the rectangles' (the overlay's,
  // borrowed). Once.
  void init(GLuint guiProgram);
  // A maze to show: both textures made at its size, the cells sent whole,
  // no marks yet. False when this renderer's textures cannot hold it.
  bool showMaze(const std::vector<MazeCell>& cells, int width, int height);
  // The cells at `changed` (indices, in any order, repeats allowed) sent again.
  void updateCells(const std::vector<MazeCell>& cells, std::vector<uint32_t>& changed);
  // The live check's marks, one byte a cell.
  void updateMarks(const std::vector<uint8_t>& marks);

  // The map as `view` shows it, in a window of that size; the start's ring
  // on (startX, startY).
  void drawMap(const EditorView& view, int windowWidth, int windowHeight, int startX, int startY);
  // The map's colours: the checker picture's in this palette (the [view]
  // palette setting).
  Palette mapPalette = Palette::Standard;
  // A rectangle of one opaque colour, cleared rather than drawn: the
  // software renderer clears pixels for a fraction of what it costs to
  // shade them.
  void clearRect(int x, int y, int width, int height, int windowHeight, EditorColour colour);
  // Rectangles, in one draw, with the overlay's matrix.
  void drawQuads(const std::vector<EditorQuad>& quads, const float* mvp);
  void release();

  bool mapReady() const { return mapProgram != 0 && cellTexture != 0; }
  // Whether the map's program built (its shaders read and linked).
  bool mapProgramBuilt() const { return mapProgram != 0; }

 private:
  void uploadSpan(GLuint texture, GLenum format, int bytesPerCell, const uint8_t* data,
                  size_t first, size_t last);

  GLuint mapProgram = 0;  // owned
  GLint mvpAt = -1, cellsAt = -1, marksAt = -1, layoutAt = -1, sizeAt = -1, originAt = -1,
        heightAt = -1, cellsPerAt = -1, perPixelAt = -1, shapeAt = -1, startAt = -1, paletteAt = -1,
        waterAt = -1, goalAt = -1;
  GLuint cellTexture = 0, markTexture = 0;  // owned
  std::vector<uint8_t> sentMarks;  // the marks the texture holds
  int mazeWidth = 0, mazeHeight = 0, layoutWidth = 0;
  GpuBuffer mapCorners;
  GpuTexture palette;  // one texel a colour, for the rectangles
  GpuBuffer quadCorners, quadUvs;
  ProgramUse quadShader;
  std::vector<glm::vec2> corners, uvs;  // kept, so a frame allocates nothing
};
