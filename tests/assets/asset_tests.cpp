// Checks on the committed assets (as the game will load them) and on the
// perfect-maze generator.

#include "overlay/TextLayout.h"
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "world/MazeGenerator.h"

namespace {

const std::string kRoot = TARVISH_SOURCE_DIR;

struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * w + x) * 4]; }
};

// Loads an image from assets/ as straight (not premultiplied) RGBA bytes.
Pixels loadAsset(const std::string& rel) {
  static const bool ready = al_init() && al_init_image_addon();
  Pixels px;
  if (!ready) {
    ADD_FAILURE() << "Allegro did not start";
    return px;
  }
  al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
  const std::string path = kRoot + "/assets/" + rel;
  ALLEGRO_BITMAP* bmp = al_load_bitmap_flags(path.c_str(), ALLEGRO_NO_PREMULTIPLIED_ALPHA);
  if (!bmp) {
    ADD_FAILURE() << "cannot load " << path;
    return px;
  }
  px.w = al_get_bitmap_width(bmp);
  px.h = al_get_bitmap_height(bmp);
  px.rgba.resize(static_cast<size_t>(px.w) * px.h * 4);
  ALLEGRO_LOCKED_REGION* lr = al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
  for (int y = 0; y < px.h; ++y)
    std::copy_n(static_cast<const uint8_t*>(lr->data) + static_cast<ptrdiff_t>(y) * lr->pitch, px.w * 4,
                &px.rgba[static_cast<size_t>(y) * px.w * 4]);
  al_unlock_bitmap(bmp);
  al_destroy_bitmap(bmp);
  return px;
}

// ---------------------------------------------------------------------------

TEST(AssetImages, EveryImageLoadsAndIsAtLeast16Pixels) {
  const char* files[] = {"mazes/maze_02.png",     "sandstone_small.jpg",   "grass_001.png",
                         "grass_001_red.png",     "grass_001_blue.png",    "skybox_front.png",
                         "skybox_left.png",       "skybox_right.png",      "skybox_back.png",
                         "skybox_bot.png",        "skybox_top.png",        "circle_white_grad.png",
                         "circle_3.png",          "circle_1.png",          "grass_tex_2.jpg",
                         "models/rectangle_diffuse.png", "fonts/freesans_font.png"};
  for (const char* f : files) {
    Pixels px = loadAsset(f);
    EXPECT_GE(px.w, 16) << f;
    EXPECT_GE(px.h, 16) << f;
  }
}

// The overlay draws only the left w + 2 columns of each 32 x 32 cell, so
// every glyph's ink must stay inside them; and a printable glyph must have
// some ink at all.
TEST(FontAtlas, GlyphInkStaysInsideTheColumnsTheOverlayDraws) {
  Pixels atlas = loadAsset("fonts/freesans_font.png");
  ASSERT_EQ(atlas.w, 512);
  ASSERT_EQ(atlas.h, 512);
  for (int code = 32; code <= 122; ++code) {
    const int drawn = glyphWidth(code - 32) + 2;
    const int cx = (code % 16) * 32, cy = ((code - 32) / 16) * 32;
    int ink = 0, outside = 0, tinted = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const uint8_t* p = atlas.at(cx + x, cy + y);
        if (p[3] == 0) continue;
        ++ink;
        if (x >= drawn) ++outside;
        if (p[0] != 255 || p[1] != 255 || p[2] != 255) ++tinted;
      }
    EXPECT_EQ(outside, 0) << "character " << code << " has ink right of column " << drawn - 1;
    EXPECT_EQ(tinted, 0) << "character " << code << " is not white";
    if (code > 32) {
      EXPECT_GT(ink, 4) << "character " << code << " has no ink";
    } else {
      EXPECT_EQ(ink, 0) << "the space is not blank";
    }
  }
}

// ---------------------------------------------------------------------------
// Sky box: the faces are the inside of a cube; a pixel just across any edge
// of a face must match its neighbour on the adjacent face.

struct Dir {
  double x, y, z;
};

Dir faceDir(int face, double a, double b) {
  switch (face) {
    case 0: return {a, b, -1};   // front
    case 1: return {-1, b, -a};  // left
    case 2: return {1, b, a};    // right
    case 3: return {-a, b, 1};   // back
    case 4: return {a, -1, -b};  // bot
    default: return {a, 1, b};   // top
  }
}

// Which face a direction hits, and its (a, b) there.
void dirToFace(Dir d, int& face, double& a, double& b) {
  const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  if (az >= ax && az >= ay) {
    const double s = 1.0 / az;
    face = d.z < 0 ? 0 : 3;
    a = d.z < 0 ? d.x * s : -d.x * s;
    b = d.y * s;
  } else if (ax >= ay) {
    const double s = 1.0 / ax;
    face = d.x < 0 ? 1 : 2;
    a = d.x < 0 ? -d.z * s : d.z * s;
    b = d.y * s;
  } else {
    const double s = 1.0 / ay;
    face = d.y < 0 ? 4 : 5;
    a = d.x * s;
    b = d.y < 0 ? -d.z * s : d.z * s;
  }
}

TEST(Skybox, NeighbouringFacesAgreeAlongEveryEdge) {
  const char* names[6] = {"front", "left", "right", "back", "bot", "top"};
  std::vector<Pixels> faces;
  for (const char* n : names) faces.push_back(loadAsset(std::string("skybox_") + n + ".png"));
  const int N = faces[0].w;
  for (const Pixels& f : faces) {
    ASSERT_EQ(f.w, N);
    ASSERT_EQ(f.h, N);
  }
  auto toIndex = [N](double t) { return std::clamp(static_cast<int>(std::floor(t * N)), 0, N - 1); };

  double sum = 0;
  int worst = 0, pairs = 0;
  std::set<int> neighboursSeen[6];
  for (int f = 0; f < 6; ++f)
    for (int k = 0; k < N; ++k)
      for (int edge = 0; edge < 4; ++edge) {
        const int i = edge == 0 ? 0 : edge == 1 ? N - 1 : k;
        const int j = edge == 2 ? 0 : edge == 3 ? N - 1 : k;
        const double u = (i + 0.5) / N, v = 1.0 - (j + 0.5) / N;
        double a = 2 * u - 1, b = 2 * v - 1;
        // One pixel further out, across the edge.
        if (edge == 0) a -= 2.0 / N;
        if (edge == 1) a += 2.0 / N;
        if (edge == 2) b += 2.0 / N;
        if (edge == 3) b -= 2.0 / N;
        int g;
        double ga, gb;
        dirToFace(faceDir(f, a, b), g, ga, gb);
        ASSERT_NE(g, f);
        neighboursSeen[f].insert(g);
        const uint8_t* p = faces[f].at(i, j);
        const uint8_t* q = faces[g].at(toIndex((ga + 1) / 2), toIndex(1 - (gb + 1) / 2));
        int diff = 0;
        for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(p[c]) - int(q[c])));
        worst = std::max(worst, diff);
        sum += diff;
        ++pairs;
      }
  for (int f = 0; f < 6; ++f) EXPECT_EQ(neighboursSeen[f].size(), 4u) << names[f];
  EXPECT_LE(worst, 24) << "a visible seam between two sky faces";
  EXPECT_LE(sum / pairs, 2.0) << "sky faces disagree along their edges";
}

// ---------------------------------------------------------------------------
// The level shipped with the game: exact colours only (every one meaning
// something, so the level checker passes it), one start, some blue floor, a
// border closed but for one exit far from the start, and every floor cell,
// the exit among them, reachable.

TEST(MazeLevel, IsAClosedConnectedLevelInTheGamesColours) {
  Pixels m = loadAsset("mazes/maze_02.png");
  ASSERT_GE(m.w, 41);
  ASSERT_GE(m.h, 41);
  enum Kind { Wall, Floor, Start, Blue, Empty };
  const std::map<std::array<int, 3>, Kind> palette = {
      {{0, 0, 0}, Wall}, {{255, 255, 255}, Floor}, {{255, 0, 0}, Start}, {{0, 0, 255}, Blue}};
  std::vector<Kind> kind(static_cast<size_t>(m.w) * m.h);
  std::map<Kind, int> count;
  int startX = -1, startY = -1, exitX = -1, exitY = -1;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      const uint8_t* p = m.at(x, y);
      ASSERT_EQ(p[3], 255) << "transparent pixel at " << x << "," << y;
      auto it = palette.find({p[0], p[1], p[2]});
      ASSERT_NE(it, palette.end()) << "unknown colour at " << x << "," << y;
      kind[static_cast<size_t>(y) * m.w + x] = it->second;
      ++count[it->second];
      if (it->second == Start) startX = x, startY = y;
      if ((x == 0 || y == 0 || x == m.w - 1 || y == m.h - 1) && it->second != Wall) {
        EXPECT_EQ(it->second, Floor) << "the exit at " << x << "," << y << " should be white";
        EXPECT_EQ(exitX, -1) << "a second opening in the border at " << x << "," << y;
        exitX = x, exitY = y;
      }
    }
  ASSERT_EQ(count[Start], 1);
  EXPECT_GE(count[Blue], 1);
  EXPECT_GT(count[Floor], m.w * m.h / 4);
  ASSERT_NE(exitX, -1) << "the maze has no exit";

  // Flood fill over the walkable cells from the start.
  auto walkable = [&](int x, int y) {
    Kind k = kind[static_cast<size_t>(y) * m.w + x];
    return k == Floor || k == Start || k == Blue;
  };
  // Breadth first, so the exit's distance is its shortest way from the start.
  std::vector<int> distance(kind.size(), -1);
  std::vector<std::pair<int, int>> todo = {{startX, startY}};
  distance[static_cast<size_t>(startY) * m.w + startX] = 0;
  int reached = 0;
  for (size_t head = 0; head < todo.size(); ++head) {
    auto [x, y] = todo[head];
    ++reached;
    const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
    for (int k = 0; k < 4; ++k) {
      if (nx[k] < 0 || ny[k] < 0 || nx[k] >= m.w || ny[k] >= m.h) continue;  // out through the exit
      size_t i = static_cast<size_t>(ny[k]) * m.w + nx[k];
      if (distance[i] < 0 && walkable(nx[k], ny[k])) {
        distance[i] = distance[static_cast<size_t>(y) * m.w + x] + 1;
        todo.push_back({nx[k], ny[k]});
      }
    }
  }
  EXPECT_EQ(reached, count[Floor] + count[Start] + count[Blue]) << "some floor cannot be reached from the start";
  // Far: more steps from the start than the maze is wide and high together.
  EXPECT_GT(distance[static_cast<size_t>(exitY) * m.w + exitX], m.w + m.h) << "the exit is too near the start";
}

// ---------------------------------------------------------------------------
// Player model: textured triangles, wound counter-clockwise around outward
// normals, about 2.5 wide and 4 tall, nose toward -X.

TEST(PlayerModel, ImportsAsClosedTexturedTrianglesFacingMinusX) {
  // Every face in the file is a triangle with position, texture and normal.
  std::ifstream obj(kRoot + "/assets/models/rectangle.obj");
  ASSERT_TRUE(obj.good());
  std::string line;
  int faceLines = 0;
  while (std::getline(obj, line)) {
    if (line.rfind("f ", 0) != 0) continue;
    ++faceLines;
    std::istringstream in(line.substr(2));
    std::string corner;
    int corners = 0;
    while (in >> corner) {
      ++corners;
      EXPECT_EQ(std::count(corner.begin(), corner.end(), '/'), 2) << line;
      EXPECT_EQ(corner.find("//"), std::string::npos) << line;
    }
    EXPECT_EQ(corners, 3) << line;
  }
  EXPECT_GT(faceLines, 12);

  Assimp::Importer importer;
  const aiScene* scene = importer.ReadFile(kRoot + "/assets/models/rectangle.obj",
                                           aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
  ASSERT_NE(scene, nullptr) << importer.GetErrorString();
  ASSERT_EQ(scene->mNumMeshes, 1u);
  const aiMesh* mesh = scene->mMeshes[0];
  ASSERT_TRUE(mesh->HasNormals());
  ASSERT_TRUE(mesh->HasTextureCoords(0));
  EXPECT_EQ(mesh->mPrimitiveTypes, static_cast<unsigned>(aiPrimitiveType_TRIANGLE));

  aiString tex;
  ASSERT_EQ(scene->mMaterials[mesh->mMaterialIndex]->GetTexture(aiTextureType_DIFFUSE, 0, &tex), AI_SUCCESS);
  EXPECT_STREQ(tex.C_Str(), "rectangle_diffuse.png");

  aiVector3D lo(1e9f, 1e9f, 1e9f), hi(-1e9f, -1e9f, -1e9f);
  float yAtMinX = 0;
  for (unsigned i = 0; i < mesh->mNumVertices; ++i) {
    const aiVector3D& p = mesh->mVertices[i];
    if (p.x < lo.x) yAtMinX = p.y;
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
    const aiVector3D& t = mesh->mTextureCoords[0][i];
    EXPECT_TRUE(t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1) << "texture coordinate outside the atlas";
  }
  EXPECT_NEAR(lo.y, 0.0f, 1e-3f);  // feet on the floor
  EXPECT_GT(hi.y, 3.5f);
  EXPECT_LT(hi.y, 4.5f);
  for (float v : {lo.x, lo.z, hi.x, hi.z}) EXPECT_LE(std::fabs(v), 1.26f);
  EXPECT_GT(-lo.x, hi.x + 0.1f) << "the model should reach farther toward -X, its front";
  EXPECT_GT(yAtMinX, 1.0f) << "the tip of the nose should be at body height";
  EXPECT_LT(yAtMinX, 3.0f);

  // Winding agrees with the normals, and every separate part encloses a
  // positive volume (its normals point out, not in).
  std::map<std::array<float, 3>, int> part;  // position -> part id
  std::vector<int> parent;
  auto find = [&parent](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  auto idOf = [&](const aiVector3D& p) {
    auto [it, fresh] = part.insert({{p.x, p.y, p.z}, static_cast<int>(parent.size())});
    if (fresh) parent.push_back(it->second);
    return it->second;
  };
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    int a = find(idOf(mesh->mVertices[face.mIndices[0]]));
    for (int k = 1; k < 3; ++k) parent[find(idOf(mesh->mVertices[face.mIndices[k]]))] = a;
  }
  std::map<int, double> volume;
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    const aiFace& face = mesh->mFaces[f];
    const aiVector3D &p0 = mesh->mVertices[face.mIndices[0]], &p1 = mesh->mVertices[face.mIndices[1]],
                     &p2 = mesh->mVertices[face.mIndices[2]];
    const aiVector3D geometric = (p1 - p0) ^ (p2 - p0);
    for (int k = 0; k < 3; ++k)
      EXPECT_GT(geometric * mesh->mNormals[face.mIndices[k]], 0.0f) << "face " << f << " winds clockwise";
    volume[find(idOf(p0))] += (p0 * (p1 ^ p2)) / 6.0;
  }
  EXPECT_GE(volume.size(), 2u);
  for (auto [id, v] : volume) EXPECT_GT(v, 1e-3) << "a part of the model is inside out";
}

// ---------------------------------------------------------------------------
// Generator: same seed, same maze; and the maze is a tree (connected, with
// one fewer passage than open cells), inside a closed wall.

TEST(MazeGenerator, MakesTheSamePerfectMazeForTheSameSeed) {
  struct Case {
    int w, h;
    uint32_t seed;
  };
  const Case cases[] = {{41, 41, 1}, {40, 30, 7}, {101, 57, 12345}, {5, 9, 99}, {3, 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " seed " << c.seed);
    const MazeImage m = generatePerfectMaze(c.w, c.h, c.seed);
    ASSERT_EQ(m.width, c.w);
    ASSERT_EQ(m.height, c.h);
    ASSERT_EQ(m.rgba.size(), static_cast<size_t>(c.w) * c.h * 4);
    EXPECT_EQ(m.rgba, generatePerfectMaze(c.w, c.h, c.seed).rgba);
    if (c.w * c.h > 100) {
      EXPECT_NE(m.rgba, generatePerfectMaze(c.w, c.h, c.seed + 1).rgba);
    }

    // With an even size the last row/column before the border stays wall.
    const int lastX = (c.w % 2 == 0) ? c.w - 2 : c.w - 1, lastY = (c.h % 2 == 0) ? c.h - 2 : c.h - 1;
    int open = 0, passages = 0;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const uint8_t* p = m.pixel(x, y);
        ASSERT_EQ(p[3], 255);
        ASSERT_TRUE((p[0] == 0 || p[0] == 255) && p[1] == p[0] && p[2] == p[0]) << "not black or white";
        if (!m.isOpen(x, y)) continue;
        ASSERT_TRUE(x > 0 && y > 0 && x < lastX && y < lastY) << "open cell in the border at " << x << "," << y;
        ++open;
        passages += int(m.isOpen(x + 1, y)) + int(m.isOpen(x, y + 1));
      }
    // Every room (odd, odd) is open.
    EXPECT_GE(open, ((c.w - 1) / 2) * ((c.h - 1) / 2));
    EXPECT_EQ(passages, open - 1) << "the maze has a loop or is in pieces";

    std::vector<char> seen(static_cast<size_t>(c.w) * c.h, 0);
    std::vector<std::pair<int, int>> todo = {{1, 1}};
    seen[c.w + 1] = 1;
    int reached = 0;
    while (!todo.empty()) {
      auto [x, y] = todo.back();
      todo.pop_back();
      ++reached;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k)
        if (m.isOpen(nx[k], ny[k]) && !seen[static_cast<size_t>(ny[k]) * c.w + nx[k]]) {
          seen[static_cast<size_t>(ny[k]) * c.w + nx[k]] = 1;
          todo.push_back({nx[k], ny[k]});
        }
    }
    EXPECT_EQ(reached, open) << "not every open cell is reachable";
  }
}

}  // namespace

// The sounds: small 16-bit mono PCM WAV files that Allegro's codec reads,
// each with something to hear in it, none near the 100 kB each may take.
TEST(Sounds, EverySoundIsASmallPlainWav) {
  for (const char* name : {"step.wav", "bump.wav", "sparkle_loop.wav", "chime.wav", "click.wav"}) {
    SCOPED_TRACE(name);
    std::ifstream in(kRoot + "/assets/sounds/" + name, std::ios::binary);
    ASSERT_TRUE(in) << "missing";
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_LT(bytes.size(), 100u * 1000u);
    ASSERT_GT(bytes.size(), 44u);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1u);      // PCM
    EXPECT_EQ(u16(22), 1u);      // mono
    EXPECT_EQ(u32(24), 22050u);  // samples a second
    EXPECT_EQ(u16(34), 16u);     // bits a sample
    EXPECT_EQ(bytes.substr(36, 4), "data");
    ASSERT_EQ(u32(40), bytes.size() - 44);
    int loudest = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
      loudest = std::max(loudest, std::abs(static_cast<int>(static_cast<int16_t>(u16(i)))));
    EXPECT_GT(loudest, 3000) << "nothing to hear";
    EXPECT_LE(loudest, 32767);
  }
}
