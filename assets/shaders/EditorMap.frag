#version 330 core
// The maze editor's map, drawn as the level checker draws its picture
// (src/world/MazeCheckPicture.cpp): each cell in its colour, with the
// checker's marks. Every pixel finds its own cell, so only the pixels in
// view cost anything, however large the maze.
//
// The cells and the marks are integer textures holding the maze's cells
// one after another, row after row, wrapped at layoutWidth texels: a maze
// of any shape the game takes fits in one texture. A maze no wider than a
// texture row is laid out as it is (layoutWidth is its width), and then a
// cell is its own texel.
//
// The software renderer runs this for every pixel of the map, eight at a
// time; it has no vector integer division, so nothing per pixel divides:
// the cell is found by a multiply in floats, the cell's shape comes in
// uniforms, and only a wrapped layout divides.

uniform usampler2D cellTexture;  // red, green, blue, alpha as the image has them
uniform usampler2D markTexture;  // the live check's marks (world/MazeEditCheck.h)
uniform int layoutWidth;
uniform ivec2 mazeSize;
uniform ivec2 origin;      // the window pixel of cell (0, 0)'s top-left corner, from the top
uniform int windowHeight;
uniform int zoomCells;     // cells a window pixel, 1 from one pixel a cell up
uniform float cellsPerPixel;  // 1 / pixels a cell, from one pixel a cell up
// Pixels a cell (1 when zoomed out further), the frames' thickness, the
// path's band and where the band starts in the cell.
uniform ivec4 cellShape;
uniform ivec2 startCell;   // where the player starts; (-1, -1) for nowhere
// From 8 pixels a cell: the water's waves (the rows a quarter and three
// quarters down, the step across, the thickness) and the goal's diamond
// (its radius, the cell's middle), as the checker's picture draws them.
uniform ivec4 waterShape;
uniform ivec2 goalShape;
// Wall, grass, red floor, blue floor, goal floor, then the marks: start,
// exit or goal, path, out of reach, means nothing, alpha below 255; then
// the waves' chalk and the diamond's ink.
uniform vec3 palette[13];

out vec4 color;

const uvec3 kKinds[5] = uvec3[5](uvec3(0u, 0u, 0u), uvec3(255u, 255u, 255u), uvec3(255u, 0u, 0u),
                                 uvec3(0u, 0u, 255u), uvec3(255u, 255u, 0u));
const int kEmpty = 5;

ivec2 texelOf(ivec2 cell) {
    if (layoutWidth == mazeSize.x) return cell;
    int i = cell.y * mazeSize.x + cell.x;
    return ivec2(i % layoutWidth, i / layoutWidth);
}

int kindOf(uvec3 c) {
    for (int k = 0; k < 5; ++k)
        if (c == kKinds[k]) return k;
    return kEmpty;
}

// Within 8 steps of a meaningful colour on every channel: the checker's near miss.
bool nearMiss(uvec3 c) {
    for (int k = 0; k < 5; ++k) {
        ivec3 d = abs(ivec3(c) - ivec3(kKinds[k]));
        if (max(d.x, max(d.y, d.z)) <= 8) return true;
    }
    return false;
}

// A square ring `thickness` pixels wide, `inset` pixels inside the edge of
// an s-pixel cell; p is the pixel within the cell.
bool inRing(ivec2 p, int s, int inset, int thickness) {
    int lo = inset, hi = s - inset;
    if (p.x < lo || p.y < lo || p.x >= hi || p.y >= hi) return false;
    return p.x < lo + thickness || p.y < lo + thickness || p.x >= hi - thickness || p.y >= hi - thickness;
}

void main() {
    ivec2 pixel = ivec2(int(gl_FragCoord.x), windowHeight - 1 - int(gl_FragCoord.y));
    ivec2 rel = pixel - origin;
    if (rel.x < 0 || rel.y < 0) discard;
    // Half a pixel in: the quotient is then at least half a pixel's worth
    // from a whole number, far more than a float's rounding.
    // A pixel of several cells shows the one with odd coordinates nearest
    // its block's middle: a maze drawn on a grid has its rooms there, and
    // the way runs through them (a cell of even coordinates, the same in
    // every block, would be a wall of every perfect maze).
    int odd = (zoomCells >> 1) - (((zoomCells >> 1) & 1) ^ 1);
    ivec2 cell = zoomCells > 1 ? rel * zoomCells : ivec2((vec2(rel) + 0.5) * cellsPerPixel);
    if (cell.x >= mazeSize.x || cell.y >= mazeSize.y) discard;
    if (zoomCells > 1) cell = min(cell + odd, mazeSize - 1);

    ivec2 texel = texelOf(cell);
    uvec4 raw = texelFetch(cellTexture, texel, 0);
    uint marks = texelFetch(markTexture, texel, 0).r;
    int kind = kindOf(raw.rgb);
    bool floor = kind >= 1 && kind <= 4;
    bool border = cell.x == 0 || cell.y == 0 || cell.x == mazeSize.x - 1 || cell.y == mazeSize.y - 1;
    bool exitOrGoal = (floor && border) || kind == 4;
    bool reached = (marks & 1u) != 0u;
    bool onPath = (marks & 2u) != 0u;
    bool isStart = cell == startCell;
    vec3 c = kind != kEmpty ? palette[kind] : vec3(raw.rgb) / 255.0;

    int s = cellShape.x;
    if (s < 4) {
        // Too small for shapes: one colour a cell, the picture's order.
        if (isStart) c = palette[5];
        else if (exitOrGoal) c = palette[6];
        else if (onPath) c = palette[7];
        else if (kind == kEmpty) c = palette[9];
        else if (floor && !reached) c = palette[8];
        else if (raw.a < 255u) c = palette[10];
        color = vec4(c, 1.0);
        return;
    }

    ivec2 p = rel - cell * s;
    int t = cellShape.y;
    int band = cellShape.z;
    int lo = cellShape.w;
    bool centreX = p.x >= lo && p.x < lo + band;
    bool centreY = p.y >= lo && p.y < lo + band;
    if (kind == 3 && s >= 8) {
        // Two zigzag lines: each step of the zigzag a pixel up or down.
        int dy = int((float(p.x) + 0.5) / float(waterShape.z)) & 1;
        int y0 = waterShape.x - dy, y1 = waterShape.y - dy;
        if ((p.y >= y0 && p.y < y0 + waterShape.w) || (p.y >= y1 && p.y < y1 + waterShape.w)) c = palette[11];
    }
    if (kind == kEmpty) {
        // A frame; a near miss also a dot, the one the checker's --fix mends.
        if (inRing(p, s, 0, t) || (nearMiss(raw.rgb) && centreX && centreY)) c = palette[9];
    } else if (floor && !reached && p.x >= t && p.y >= t && p.x < s - t && p.y < s - t) {
        c = palette[8];
    }
    if (onPath) {
        bool on = (centreX && centreY) ||
                  (centreY && (marks & 4u) != 0u && p.x >= lo) ||
                  (centreY && (marks & 8u) != 0u && p.x < lo + band) ||
                  (centreX && (marks & 16u) != 0u && p.y >= lo) ||
                  (centreX && (marks & 32u) != 0u && p.y < lo + band);
        if (on) c = palette[7];
    }
    if (exitOrGoal && inRing(p, s, 0, t)) c = palette[6];
    if (kind == 4 && s >= 8) {
        // The outline of a diamond round the middle, the middle the cell's own.
        int d = abs(p.x - goalShape.y) + abs(p.y - goalShape.y);
        if (d <= goalShape.x && d > goalShape.x - waterShape.w - 1) c = palette[12];
    }
    if (isStart && inRing(p, s, t, t)) c = palette[5];
    if (raw.a < 255u && p.x + p.y >= 2 * s - 1 - max(2, s >> 1)) c = palette[10];
    // A faint line along each cell's top and left once cells are large
    // enough to count.
    if (s >= 12 && (p.x == 0 || p.y == 0)) c *= 0.88;
    color = vec4(c, 1.0);
}
