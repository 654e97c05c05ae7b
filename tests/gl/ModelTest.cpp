/*
 * Checks Model on a live GL context. Meshes are added from vectors or imported from OBJ files, and
 * the outcome is read back from the model's own vectors, from GL buffers and uniforms, from screen
 * pixels and from the printed lines. The helpers make the inputs (solid images, a quad that fills
 * the screen) and do the reading back. Shader programs are borrowed from testGame(), whose GL
 * state outlives a test, so a test that turns the depth test off turns it on again. Each test also
 * expects glErrors() to come back empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <glm/gtc/type_ptr.hpp>

#include "GlTestMain.h"
#include "TempFiles.h"
#include "gfx/Model.h"

namespace {

// One colour over the whole image makes a sampled texel independent of texture coordinates,
// filtering and mip level, so a pixel test needs to know only the colour.
std::string solidImage(const std::string& name, unsigned char r, unsigned char g, unsigned char b) {
  return writeImage(name, 16, 16, [=](int, int) { return al_map_rgb(r, g, b); });
}

template <typename T>
std::vector<T> readBuffer(GLuint buffer, size_t count) {
  // Zero-filled first: if the buffer is smaller than asked for, GL rejects the read below and the
  // caller compares zeros, not garbage. The buffer stays bound to GL_ARRAY_BUFFER afterwards.
  std::vector<T> data(count);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  GLint size = 0;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  // An exact match, so a buffer with spare room fails as well as one that is too short. EXPECT is
  // used because ASSERT cannot return from a function that yields a value.
  EXPECT_EQ(static_cast<size_t>(size), count * sizeof(T));
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(T)), data.data());
  return data;
}

// Two triangles covering the screen in clip space, wound counter-clockwise.
void screenQuad(std::vector<glm::vec3>& p, std::vector<glm::vec2>& t, std::vector<glm::vec3>& n,
                float z = 0.0f) {
  // The three vectors are replaced, not appended to, so one set can be reused from mesh to mesh.
  // Corners 0 and 2 are repeated because the vertices are drawn without indices.
  p = {{-1, -1, z}, {1, -1, z}, {1, 1, z}, {-1, -1, z}, {1, 1, z}, {-1, 1, z}};
  t = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  n.assign(6, glm::vec3(0, 0, 1));
}

// Counts y from the bottom row, as GL does, and drops alpha.
glm::ivec3 pixelAt(int x, int y) {
  unsigned char rgba[4] = {0, 0, 0, 0};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}

}  // namespace

TEST(Model, SixMeshesAreLaidOutAndUploaded) {
  Game& game = testGame();
  Model model;
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> t;
  std::vector<glm::vec3> all;
  for (int i = 0; i < 6; ++i) {
    // A different depth per mesh (0, 0.1, ... 0.5) makes the positions differ, so meshes stored in
    // the wrong order or over one another would not match `all`.
    screenQuad(p, t, n, 0.1f * i);
    all.insert(all.end(), p.begin(), p.end());
    // Six file names give six textures. The red value peaks at 40 * 5 = 200, within a byte.
    std::string image = solidImage("mesh" + std::to_string(i) + ".png", 40 * i, 0, 0);
    // The last argument alternates so that both of its values go through the same layout checks.
    EXPECT_TRUE(model.addMesh(p, t, n, image.c_str(), game.textureProgram, i % 2 == 0));
  }
  EXPECT_TRUE(model.ready);
  // meshFirst counts vertices, not floats or bytes: with 6 vertices a mesh, mesh 5 starts at 5 * 6
  // = 30.
  EXPECT_EQ(model.meshFirst, (std::vector<int>{0, 6, 12, 18, 24, 30}));
  EXPECT_EQ(model.meshCount, (std::vector<int>(6, 6)));
  EXPECT_EQ(model.meshTexture, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(model.textures.size(), 6u);
  for (const std::unique_ptr<Texture>& texture : model.textures) {
    EXPECT_NE(texture->glTexture, 0u);
    EXPECT_EQ(texture->samplerLocation, glGetUniformLocation(game.textureProgram, "varTextureSampler"));
  }
  EXPECT_EQ(readBuffer<glm::vec3>(model.vertexBuffer.name(), 36), all);
  EXPECT_EQ(readBuffer<glm::vec2>(model.uvBuffer.name(), 36).size(), 36u);
  // Index 35 is the last vertex of the last mesh, so this fails if the upload stopped short.
  EXPECT_EQ(readBuffer<glm::vec3>(model.normalBuffer.name(), 36)[35], glm::vec3(0, 0, 1));
  EXPECT_EQ(model.shader.mvp, glGetUniformLocation(game.textureProgram, "varMVP"));
  EXPECT_TRUE(glErrors().empty());

  // The names are copied out before release(), because they are needed afterwards to ask GL
  // whether the buffers are gone.
  GLuint buffers[3] = {model.vertexBuffer.name(), model.uvBuffer.name(), model.normalBuffer.name()};
  model.release();
  model.release();  // the player's model is released twice at shutdown
  for (GLuint b : buffers) EXPECT_FALSE(glIsBuffer(b));
  EXPECT_TRUE(glIsProgram(game.textureProgram));  // the shared program is not the model's
  EXPECT_FALSE(model.ready);
  EXPECT_TRUE(model.vertices.empty());
  EXPECT_TRUE(glErrors().empty());
}

TEST(Model, DrawingPutsTheTextureOnScreenAndSetsTheUniforms) {
  Game& game = testGame();
  // Only the colour buffer is cleared here, so depth values left by an earlier test could
  // otherwise hide the quad.
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Model model;
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> t;
  screenQuad(p, t, n);
  std::string image = solidImage("green.png", 0, 200, 0);
  model.addMesh(p, t, n, image.c_str(), game.standardProgram, false);
  // The quad is already in clip space, so the identity leaves it covering the screen.
  model.mvp = glm::mat4(1.0f);
  model.draw();
  // lit by the point light at (5, 5, 5) in a share, but plainly green
  glm::ivec3 c = pixelAt(400, 300);
  EXPECT_GT(c.g, 100);
  EXPECT_LT(c.r, 60);
  EXPECT_LT(c.b, 60);

  // Scales x, y, z and w alike, so the picture stays the same after the divide by w, while the
  // values differ from the identity drawn before: a uniform that was not set again would show.
  glm::mat4 mvp(2.0f);
  model.mvp = mvp;
  model.draw();
  // Reads from the named program, which need not be the current one. n has to match the uniform's
  // size, 16 for a mat4 and 3 for a vec3, since GL writes that many floats.
  auto uniform = [&](const char* name, int n) {
    std::vector<float> v(static_cast<size_t>(n));
    glGetUniformfv(game.standardProgram, glGetUniformLocation(game.standardProgram, name), v.data());
    return v;
  };
  // glm stores a matrix column by column, the order in which glGetUniformfv returns it, so the two
  // compare element by element.
  auto flat = [](const glm::mat4& m) { return std::vector<float>(glm::value_ptr(m), glm::value_ptr(m) + 16); };
  EXPECT_EQ(uniform("varMVP", 16), flat(mvp));
  EXPECT_EQ(uniform("varV", 16), flat(glm::mat4(1.0f)));
  EXPECT_EQ(uniform("varM", 16), flat(glm::mat4(1.0f)));
  EXPECT_EQ(uniform("varLightPosition", 3), (std::vector<float>{5, 5, 5}));
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  // draw() has to leave no program in use.
  EXPECT_EQ(current, 0);
  glEnable(GL_DEPTH_TEST);
  EXPECT_TRUE(glErrors().empty());
}

// A mesh without a texture samples none (texture 0, black), not whatever
// texture the last draw left bound.
TEST(Model, AMeshWithoutATextureSamplesNone) {
  Game& game = testGame();
  glDisable(GL_DEPTH_TEST);
  // Mid-grey is about 128 a channel, so if neither model drew, the check for less than 60 would
  // fail instead of passing on a black background.
  glClearColor(0.5f, 0.5f, 0.5f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<glm::vec3> p, n;
  std::vector<glm::vec2> t;
  screenQuad(p, t, n);
  Model green;
  green.addMesh(p, t, n, solidImage("green2.png", 0, 200, 0).c_str(), game.standardProgram, false);
  green.mvp = glm::mat4(1.0f);
  green.draw();  // leaves the green texture bound
  Model bare;
  bare.addMesh(p, t, n, solidImage("bare.png", 200, 0, 0).c_str(), game.standardProgram, false);
  // Set after addMesh(), which has loaded the red image: were that still sampled, red would exceed
  // green and the equality below would fail.
  bare.meshTexture[0] = -1;  // as a model whose material names no texture
  bare.mvp = glm::mat4(1.0f);
  bare.draw();
  // Black lit only by the shader's ambient share: grey, with no green in it.
  glm::ivec3 c = pixelAt(400, 300);
  EXPECT_LT(c.g, 60) << "the last texture showed through";
  EXPECT_EQ(c.r, c.g);
  EXPECT_EQ(c.b, c.g);
  glEnable(GL_DEPTH_TEST);
  EXPECT_TRUE(glErrors().empty());
}

TEST(Model, AnEmptyModelDrawsNothing) {
  Model model;
  model.mvp = glm::mat4(3.0f);
  model.draw();
  EXPECT_FALSE(model.ready);
  EXPECT_TRUE(glErrors().empty());
}

TEST(Model, ShippedPlayerModelImportsCleanly) {
  Game& game = testGame();
  Model model;
  bool ok = false;
  std::string out =
      captureStdout([&] { ok = model.importFile("assets/models/rectangle.obj", game.standardProgram); });
  EXPECT_TRUE(ok);
  EXPECT_EQ(out, "Loading model: assets/models/rectangle.obj\n");
  EXPECT_TRUE(model.ready);
  ASSERT_FALSE(model.meshFirst.empty());
  // The vertices are drawn as separate triangles, so the count must divide by 3, and the other two
  // arrays must run parallel to it.
  EXPECT_EQ(model.vertices.size() % 3, 0u);
  EXPECT_EQ(model.uvs.size(), model.vertices.size());
  EXPECT_EQ(model.normals.size(), model.vertices.size());
  ASSERT_EQ(model.textures.size(), 1u);
  EXPECT_EQ(model.textures[0]->getFileName(), "assets/models/rectangle_diffuse.png");
  EXPECT_NE(model.textures[0]->glTexture, 0u);
  EXPECT_EQ(model.lightLocation, glGetUniformLocation(game.standardProgram, "varLightPosition"));
  EXPECT_TRUE(glErrors().empty());
}

// The line names the file and then gives Assimp's own reason. A named pipe,
// a device or a folder in the model's place is "not there", at once.
TEST(Model, MissingOrBrokenModelFileLeavesTheModelEmpty) {
  std::string broken = writeFile("broken/model.obj", "");
  std::string pipe = (scratchDir() / "broken/pipe.obj").string();
  // mkfifo makes no parent folders, so broken/ must already exist; the file written above sees to
  // that. Opening a pipe that has no writer blocks, so an importer that simply opened it would
  // hang here.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string folder = (scratchDir() / "broken/folder.obj").string();
  std::filesystem::create_directories(folder);
  struct Case {
    std::string path, reason;
  } cases[] = {
      {"assets/models/none.obj", "Unable to open file \"assets/models/none.obj\"."},
      {broken, "OBJ-file is too small."},
      {pipe, "Unable to open file \"" + pipe + "\"."},
      {folder, "Unable to open file \"" + folder + "\"."},
      {"/dev/zero", "Unable to open file \"/dev/zero\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Model model;
    // Starts as true so that the false expected below can come only from importFile().
    bool ok = true;
    std::string out = captureStdout([&] { ok = model.importFile(c.path.c_str(), testGame().standardProgram); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, "Loading model: " + c.path + "\nCouldn't load model. Error Importing Asset: " + c.path +
                       " (" + c.reason + ")\n");
    EXPECT_FALSE(model.ready);
    EXPECT_TRUE(model.vertices.empty());
  }
  EXPECT_TRUE(glErrors().empty());
}

// Small OBJ files of the kinds a level designer may bring. Each comes with
// its own material file: every material of the file loads its texture.
TEST(Model, ImportFixtures) {
  solidImage("fix/t.png", 255, 0, 0);
  // A decoy: the material names a/t.png and that file exists, yet the import is expected to take
  // t.png from the model's own folder.
  solidImage("fix/a/t.png", 0, 255, 0);
  const std::string square =
      "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n";
  const std::string textured = "newmtl one\nmap_Kd a/t.png\n";
  const std::string plain = "newmtl plain\nKd 1 0 0\n";
  // Counts are taken after faces are split into triangles: a quad gives 2 * 3 = 6 vertices, a
  // pentagon 3 * 3 = 9. Points and lines add none, and a file of points alone still imports
  // successfully, with no mesh.
  struct Case {
    const char* name;
    std::string mtl;
    std::string body;
    size_t vertices;
    // Texture entries, including failed ones: gone.png and x/gone.png come down to one file name,
    // so they share one entry and the message is printed once.
    size_t textures;
    std::string lines;  // printed after "Loading model: ..."
    // One entry per mesh, an index into the model's textures or -1 for a mesh without one.
    std::vector<int> meshTexture;
  } cases[] = {
      {"quads", textured, square + "usemtl one\nf 1/1/1 2/2/1 3/3/1 4/4/1\n", 6, 1, "", {0}},
      {"polygon", plain, "v 0 0 0\nv 2 0 0\nv 3 1 0\nv 1 3 0\nv -1 1 0\nusemtl plain\nf 1 2 3 4 5\n", 9, 0, "", {-1}},
      {"points", plain, "v 0 0 0\nv 1 0 0\nv 1 1 0\np 1 2 3\n", 0, 0, "", {}},
      {"lines and a triangle", plain, square + "usemtl plain\nl 1 2 3\nf 1 2 3\n", 3, 0, "", {-1}},
      {"no normals", textured, square + "usemtl one\nf 1/1 2/2 3/3\n", 3, 1, "", {0}},
      {"no texture coordinates", textured, square + "usemtl one\nf 1//1 2//1 3//1\n", 3, 1, "", {0}},
      {"two folders, one file name", textured + "newmtl two\nmap_Kd b/t.png\n",
       square + "usemtl one\nf 1 2 3\nusemtl two\nf 1 3 4\n", 6, 1, "", {0, 0}},
      // Written on Windows: the file name after the last backslash, beside the model.
      {"backslash path", "newmtl back\nmap_Kd sub\\t.png\n", square + "usemtl back\nf 1 2 3\n", 3, 1,
       "", {0}},
      {"dot backslash", "newmtl back\nmap_Kd .\\t.png\n", square + "usemtl back\nf 1 2 3\n", 3, 1, "", {0}},
      // A pipe as the material file: read as missing, the model still loads.
      {"material file is a pipe", "PIPE", square + "usemtl one\nf 1 2 3\n", 3, 0, "", {-1}},
      {"missing texture, tried once", "newmtl gone\nmap_Kd gone.png\nnewmtl gone2\nmap_Kd x/gone.png\n",
       square + "usemtl gone\nf 1 2 3\nusemtl gone2\nf 1 3 4\n", 6, 1, "FIX/gone.png : file not found.\n", {0, 0}},
  };
  std::string fix = (scratchDir() / "fix").string();
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share this path. mkfifo fails if the file exists, and writing the next case's
    // material into a leftover pipe could wait for a reader forever.
    std::filesystem::remove(scratchDir() / "fix/m.mtl");
    if (c.mtl == "PIPE")
      ASSERT_EQ(mkfifo((scratchDir() / "fix/m.mtl").c_str(), 0600), 0);
    else
      writeFile("fix/m.mtl", c.mtl);
    std::string path = writeFile("fix/m.obj", "mtllib m.mtl\n" + c.body);
    Model model;
    bool ok = false;
    std::string out = captureStdout([&] { ok = model.importFile(path.c_str(), testGame().standardProgram); });
    std::string lines = c.lines;
    // FIX stands for the scratch folder, whose path is known only at run time.
    if (size_t at = lines.find("FIX"); at != std::string::npos) lines.replace(at, 3, fix);
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "Loading model: " + path + "\n" + lines);
    EXPECT_EQ(model.vertices.size(), c.vertices);
    EXPECT_EQ(model.uvs.size(), c.vertices);
    EXPECT_EQ(model.normals.size(), c.vertices);
    EXPECT_EQ(model.textures.size(), c.textures);
    EXPECT_EQ(model.meshTexture, c.meshTexture);
    // The case names select these extra checks, so renaming a case in the table silently drops its
    // check.
    if (std::string(c.name) == "no normals") {
      for (const glm::vec3& n : model.normals) EXPECT_EQ(n, glm::vec3(0));
    }
    if (std::string(c.name) == "no texture coordinates") {
      for (const glm::vec2& t : model.uvs) EXPECT_EQ(t, glm::vec2(0));
    }
    if (std::string(c.name) == "two folders, one file name" ||
        std::string(c.name) == "backslash path" || std::string(c.name) == "dot backslash") {
      EXPECT_EQ(model.textures[0]->getFileName(), fix + "/t.png");
      EXPECT_NE(model.textures[0]->glTexture, 0u);
    }
    model.mvp = glm::mat4(1.0f);
    // Also run for the case with no vertices, where drawing must raise no GL error.
    model.draw();
    EXPECT_TRUE(glErrors().empty());
  }
}
