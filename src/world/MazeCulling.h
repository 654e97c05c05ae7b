#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

// Drawing only the part of a maze the camera can see, without reordering
// a single vertex of the maze builder's meshes.
//
// The scan writes the cells row by row, left to right, and every quad when
// it reaches the quad's first cell. So the quads that start in one row are
// one run of vertices, and the quads that start in a chunk of kChunkColumns
// cells of that row are one run too. A table of where each chunk's run
// starts (one per mesh) turns any set of chunks into ranges of vertices to
// hand to glMultiDrawArrays.
//
// A quad lies on the boxes of the cells it covers (a cell's box is its
// square, from the floor to the wall tops), so it can show only if one of
// those boxes meets the view. Most quads cover one cell; the traps are the
// merged runs:
// - the tops of walls and the wall faces looking up and down the image
//   (above, below) run along a row to the right, past their chunk. For every
//   chunk the table keeps the quads that start in an earlier chunk of the
//   row and cover the chunk's first cell: at most one per kind of run.
// - the wall faces looking left and right run down a column, toward +z,
//   possibly through the whole maze, and so do the tops: a top is a
//   rectangle, a run of wall cells along a row and the same run in the rows
//   below it. Every kCrossingRows rows the table keeps, per chunk, the list
//   of those quads that started above that row and reach it (a top once per
//   chunk it covers). A chunk column that comes into view at row y draws
//   the list of the crossing row at or above y and, for every row between
//   that row and y, its chunk and the top that reaches the chunk from the
//   left in that row.
// Floors cover exactly their cell.

// Cells per chunk along a row.
constexpr int kChunkColumns = 16;
// Rows between two rows whose crossing lists are kept.
constexpr int kCrossingRows = 8;
// The most rows (and cells across) a view is drawn in parts over; a view
// over more draws the meshes whole.
constexpr int kRowsDrawnInParts = 4096;

// The builder's meshes, in the order MazeMeshes holds them.
enum MazeMeshKind { kWallMesh = 0, kGrassMesh, kRedMesh, kBlueMesh, kWallTopMesh, kMazeMeshKinds };

// Kinds of run that reach to the right, past their chunk; each has its own
// column in a mesh's fromLeft table (the wall mesh has two, the tops one).
enum RowRunKind { kAboveRun = 0, kBelowRun = 1, kTopRun = 0 };

constexpr uint32_t kNoQuad = 0xFFFFFFFFu;

// Where one mesh's quads lie. With an empty chunkStart the mesh is drawn
// whole (it is too small for culling to pay, or it has no quads at all).
struct MeshChunkTable {
  // Per chunk (row-major: row y, chunk c at y * chunkColumns + c), the index
  // of the first vertex written for it; one more entry holds the vertex
  // count, so chunk i's quads are [chunkStart[i], chunkStart[i + 1]).
  std::vector<uint32_t> chunkStart;
  // Per chunk, `lanes` entries: the first vertex of the quad of each kind
  // that starts left of the chunk in the same row and covers its first
  // cell, or kNoQuad.
  int lanes = 0;
  std::vector<uint32_t> fromLeft;
  // Per crossing row r * kCrossingRows (r >= 1) and chunk c, the quads
  // (their first vertex) of the chunk's columns that start above that row
  // and reach it: crossQuads[crossFirst[i]] up to crossQuads[crossFirst[i + 1]]
  // with i = r * chunkColumns + c. Only the wall and the wall-top meshes
  // have them.
  std::vector<uint32_t> crossFirst;
  std::vector<uint32_t> crossQuads;

  bool culled() const { return !chunkStart.empty(); }
  size_t bytes() const;
};

// The tables of one maze, in the maze's own coordinates (cell (x, y) centred
// at (x * cellSize, 0, y * cellSize), walls from 0 to wallHeight).
struct MazeChunks {
  int width = 0, height = 0, chunkColumns = 0;
  float cellSize = 0.0f, wallHeight = 0.0f;
  MeshChunkTable mesh[kMazeMeshKinds];
  size_t bytes() const;
};

// Sizes the tables of a maze about to be scanned. meshQuads: how many quads
// each mesh will get, known from the scan's count, so that only the tables
// worth keeping are made.
void prepareMazeChunks(MazeChunks& out, int width, int height, float cellSize, float wallHeight,
                       const size_t (&meshQuads)[kMazeMeshKinds]);

// Fills the tables of the rows [firstRow, endRow) while the scan writes
// them. The scan calls beginRow at every row, beginChunk at every
// kChunkColumns-th cell of a row (empty cells included) with the vertex
// counts of its meshes so far, and the run calls after writing each merged
// quad. Two of them, for the two halves of a maze's rows, may be filled at
// once on two threads: each writes only its own rows' entries of the
// tables and keeps its crossing lists apart until finishMazeChunks.
class MazeChunkRows {
 public:
  MazeChunkRows(MazeChunks& out, int firstRow, int endRow);
  // Runs that started above firstRow and reach it: their quads belong to
  // the rows above, so they are noted by column and filled in when the
  // halves are joined. A wall quad down column x, side 0 left, 1 right,
  // to row lastRow; a top over the columns [x, x + width) to row lastRow.
  void inheritColumnRun(int side, int x, int lastRow);
  void inheritTop(int x, int width, int lastRow);

  void beginRow(int y);
  void beginChunk(int y, int chunk, const uint32_t (&meshVertices)[kMazeMeshKinds]);
  // A quad along row y from column x over `length` cells, starting at vertex `quad`.
  void rowRun(MazeMeshKind mesh, RowRunKind kind, int x, int y, int length, uint32_t quad);
  // A wall quad down column x from row y over `length` cells; side 0 left, 1 right.
  void columnRun(int side, int x, int y, int length, uint32_t quad);
  // A wall top over `width` cells of row y from column x and the `rows` - 1 rows below.
  void top(int x, int y, int width, int rows, uint32_t quad);

 private:
  friend void finishMazeChunks(MazeChunks&, MazeChunkRows*, MazeChunkRows*,
                               const uint32_t (&)[kMazeMeshKinds]);
  static constexpr int kCrossed = 2;  // the wall mesh and the tops have crossing lists
  static int crossedIndex(int mesh) { return mesh == kWallMesh ? 0 : 1; }
  MazeChunks& out;
  int width;
  bool kept[kMazeMeshKinds] = {};
  // Per column: the last row of the run going on (sides 0 and 1 of the
  // wall mesh, then the tops), or -1, its quad, and whether it came from
  // the rows above (its quad then filled in later).
  std::vector<int> runEnd[3];
  std::vector<uint32_t> runQuad[3];
  std::vector<uint8_t> inherited[3];
  std::vector<int> topFirst;  // per column: the first column of its top
  // This part's crossing lists, and the entries of them to fill in from the
  // rows above: (index into crossQuads, lane of runQuad, column).
  std::vector<uint32_t> crossFirst[kCrossed], crossQuads[kCrossed];
  struct Pending {
    uint32_t index;
    int lane, x;
  };
  std::vector<Pending> pending[kCrossed];
  void noteCrossing(int mesh, int lane, int x);
};

// Closes the tables: joins the crossing lists of the parts (the upper part
// first; lower may be null) and notes the meshes' final vertex counts.
void finishMazeChunks(MazeChunks& out, MazeChunkRows* upper, MazeChunkRows* lower,
                      const uint32_t (&meshVertices)[kMazeMeshKinds]);

// The cells a view can see, as a window of rows and, per row, a window of
// chunks. Conservative: every cell whose box comes within a twentieth of a
// cell of the view volume is in it, which leaves room for the rounding of
// the vertex transform.
struct VisibleChunks {
  enum class Kind : uint8_t { Nothing, Window, Everything };
  Kind kind = Kind::Nothing;
  int firstRow = 0, lastRow = -1;
  int firstColumn = 0, lastColumn = -1;    // chunk columns met by any row
  std::vector<int> firstChunk, lastChunk;  // indexed by row; empty rows have first > last

  // Room for a maze of `height` rows, so that finding allocates nothing.
  void reserve(int height);
};

// The view volume of the clip matrix (clip = matrix x model point, the
// OpenGL volume -w <= x, y, z <= w) met with the maze's cells. When the
// volume is not a bounded region of the maze's space (a singular or not a
// perspective-or-parallel matrix), the answer is Everything.
void findVisibleChunks(const glm::mat4& clip, const MazeChunks& maze, VisibleChunks& out);

// Vertex ranges of the meshes for one view, in increasing order, neither
// overlapping nor touching, each a whole number of quads.
class MazeCulling {
 public:
  MazeChunks chunks;

  // Sizes the work arrays once, after the tables are made.
  void prepare();
  bool ready() const { return prepared; }
  // The view all following selections are for; the work is skipped when
  // the matrix is the one of the last call.
  void setView(const glm::mat4& clip);
  // The ranges of `mesh` to draw: their count, with first and count
  // pointing at arrays this object owns (valid until the next call), or -1
  // when the whole mesh is to be drawn.
  int select(MazeMeshKind mesh, const int*& first, const int*& count);
  const VisibleChunks& visible() const { return view; }
  size_t bytes() const;

 private:
  bool prepared = false;
  bool haveView = false;
  glm::mat4 lastClip{0.0f};
  VisibleChunks view;
  std::vector<int> drawnThrough;  // per chunk column: last row drawn for it this selection, or -1
  struct Range {
    uint32_t begin, end;
  };
  std::vector<Range> rows, extras;
  std::vector<int> outFirst, outCount;
  bool push(std::vector<Range>& list, size_t& n, uint32_t begin, uint32_t end);
};
