/*
 * Checks the helpers that stand between model files and Assimp: texture path mapping, triangle
 * filtering, error text clean-up and the file access layer. The first three are plain calls
 * compared with expected results. The last works on real files in a temporary folder, which a
 * fixture object creates and removes, and follows one stream from open through reads and seeks to
 * close.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <assimp/IOStream.hpp>
#include <filesystem>

#include "ImageFixtures.h"
#include "gfx/ModelImport.h"

TEST(ModelImport, MaterialTextureFileNames) {
  struct Case {
    // The result is the model's folder plus whatever follows the texture's last separator, so a
    // model without a folder gives a bare name and a texture ending in a separator gives just the
    // folder.
    const char* model;
    const char* texture;
    const char* file;
  } cases[] = {
      {"assets/models/rectangle.obj", "maps/wall.png", "assets/models/wall.png"},
      {"assets/models/rectangle.obj", "wall.png", "assets/models/wall.png"},
      {"rectangle.obj", "a/b/wall.png", "wall.png"},
      {"m/x.obj", "sub\\tex.png", "m/tex.png"},  // written on Windows
      {"assets/models/rectangle.obj", ".\\wall.jpg", "assets/models/wall.jpg"},
      {"m/x.obj", "C:\\art\\maps/wall.png", "m/wall.png"},  // both kinds of separator
      {"m/x.obj", "maps\\", "m/"},
      {"m/x.obj", "/etc/passwd", "m/passwd"},          // never leaves the model's folder
      {"m/x.obj", "../../secret.png", "m/secret.png"},
      {"m/x.obj", "textures/", "m/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(materialTextureFileName(c.model, c.texture), c.file) << c.texture;
}

TEST(ModelImport, OnlyTrianglesInsideTheMeshAreDrawn) {
  // With 3 vertices the valid indices are 0 to 2, so the 3 in out is one too far. All of quad's
  // indices are in range for 4 vertices, so only its count can reject it.
  unsigned tri[3] = {0, 1, 2}, out[3] = {0, 1, 3}, quad[4] = {0, 1, 2, 3};
  EXPECT_TRUE(isDrawableTriangle(3, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(3, out, 3));
  EXPECT_FALSE(isDrawableTriangle(4, quad, 4));
  EXPECT_FALSE(isDrawableTriangle(2, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(1, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(3, nullptr, 3));
}

TEST(ModelImport, AssimpReasonsBecomeOneLine) {
  EXPECT_EQ(oneLine("Unable to open file \"a.obj\"."), "Unable to open file \"a.obj\".");
  EXPECT_EQ(oneLine("OBJ: bad\nline two\r\n"), "OBJ: bad line two");
  // The delete character 0x7f is dropped from the end just like a blank.
  EXPECT_EQ(oneLine("  \t tab \x7f "), "tab");
  EXPECT_EQ(oneLine(""), "");
  EXPECT_EQ(oneLine("\n\n"), "");
}

namespace {
struct ModelFiles {
  std::filesystem::path dir;
  ModelFiles() {
    // mkdtemp replaces the X's in place, so this must be a writable array.
    char templ[] = "/tmp/tarvish_modelfiles_XXXXXX";
    dir = mkdtemp(templ);
    writeBytes((dir / "m.obj").string(), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    mkfifo((dir / "pipe.obj").c_str(), 0600);
    std::filesystem::create_directory(dir / "folder.obj");
  }
  ~ModelFiles() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // would end the program if it left a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
};
}  // namespace

// Assimp asks its IO system whether a file exists and then opens it; for a
// model (or its material file) that is a pipe, a device or a folder, both
// say no, so the import fails at once instead of blocking.
TEST(ModelImport, AssimpReadsOnlyRegularFiles) {
  ModelFiles f;
  RegularFileIOSystem io;
  for (const std::string& path : {f.path("pipe.obj"), f.path("folder.obj"), f.path("none.obj"),
                                  std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(io.Exists(path.c_str()));
    EXPECT_EQ(io.Open(path.c_str(), "rb"), nullptr);
  }
  std::string model = f.path("m.obj");
  EXPECT_TRUE(io.Exists(model.c_str()));
  // Opening with "wb" would normally empty the file; the size check below would then fail.
  EXPECT_EQ(io.Open(model.c_str(), "wb"), nullptr);  // never written
  EXPECT_EQ(io.Open(model.c_str(), "r+"), nullptr);

  Assimp::IOStream* stream = io.Open(model.c_str(), "rt");
  ASSERT_NE(stream, nullptr);
  // Four lines of 8 bytes each, newlines included.
  EXPECT_EQ(stream->FileSize(), 32u);
  char text[8] = {};
  EXPECT_EQ(stream->Read(text, 1, 7), 7u);
  EXPECT_STREQ(text, "v 0 0 0");
  EXPECT_EQ(stream->Tell(), 7u);
  // Seeking beyond the end is allowed: 32 + 2 = 34.
  EXPECT_EQ(stream->Seek(2, aiOrigin_END), aiReturn_SUCCESS);
  EXPECT_EQ(stream->Tell(), 34u);
  EXPECT_EQ(stream->Seek(4, aiOrigin_SET), aiReturn_SUCCESS);
  EXPECT_EQ(stream->Read(text, 1, 1), 1u);
  EXPECT_EQ(text[0], '0');
  EXPECT_EQ(stream->Write("x", 1, 1), 0u);
  io.Close(stream);
}
