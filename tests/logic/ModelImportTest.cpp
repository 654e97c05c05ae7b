#include <gtest/gtest.h>

#include "gfx/ModelImport.h"

TEST(ModelImport, MaterialTextureFileNames) {
  struct Case {
    const char* model;
    const char* texture;
    const char* file;
  } cases[] = {
      {"assets/models/rectangle.obj", "maps/wall.png", "assets/models/wall.png"},
      {"assets/models/rectangle.obj", "wall.png", "assets/models/wall.png"},
      {"rectangle.obj", "a/b/wall.png", "wall.png"},
      {"m/x.obj", "sub\\tex.png", "m/sub\\tex.png"},  // only "/" separates
      {"m/x.obj", "/etc/passwd", "m/passwd"},          // never leaves the model's folder
      {"m/x.obj", "../../secret.png", "m/secret.png"},
      {"m/x.obj", "textures/", "m/"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(materialTextureFileName(c.model, c.texture), c.file) << c.texture;
}

TEST(ModelImport, OnlyTrianglesInsideTheMeshAreDrawn) {
  unsigned tri[3] = {0, 1, 2}, out[3] = {0, 1, 3}, quad[4] = {0, 1, 2, 3};
  EXPECT_TRUE(isDrawableTriangle(3, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(3, out, 3));
  EXPECT_FALSE(isDrawableTriangle(4, quad, 4));
  EXPECT_FALSE(isDrawableTriangle(2, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(1, tri, 3));
  EXPECT_FALSE(isDrawableTriangle(3, nullptr, 3));
}
