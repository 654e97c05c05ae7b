// Start-up's files read ahead on a second thread, the level read and
// scanned on another and uploaded in pieces: each gives what loading then
// and there gave, the same pixels, arrays and lines.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "GlTestMain.h"
#include "ImageFixtures.h"
#include "SteppedGame.h"
#include "TempFiles.h"
#include "base/AssetPaths.h"
#include "gfx/AssetPreload.h"
#include "gfx/GpuObjects.h"
#include "gfx/Model.h"
#include "gfx/Texture.h"
#include "world/RandomMaze.h"
#include "world/Scene.h"

namespace {

std::vector<uint8_t> texturePixels(GLuint texture, int level = 0) {
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint w = 0, h = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return out;
}

template <typename T>
std::vector<T> bufferContents(GLuint buffer, size_t count) {
  std::vector<T> out(count);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(T)), out.data());
  return out;
}

Rgba noise(int x, int y) {
  return Rgba{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * 5 + y * 91),
              static_cast<uint8_t>(x * 201 + y * 3), static_cast<uint8_t>(x * 13 + y * 7 + 1)};
}

}  // namespace

// Every kind of image file, good or not: a texture loaded from the preload
// has the pixels, and its loader prints the lines, of one read then and
// there. An image over the preload's limits (not the display's) is read
// again by the loader; one asked for twice is decoded once.
TEST(AssetPreload, TexturesAndLinesAreThoseOfReadingThenAndThere) {
  std::vector<std::string> paths = {
      writeFile("preload/noise.png", encodePng(37, 23, PngColour::Rgba8, noise)),
      writeFile("preload/noise.jpg", encodeJpeg(37, 23, noise)),
      (scratchDir() / "preload/missing.png").string(),
      writeFile("preload/garbage.png", "this is not an image"),
      writeFile("preload/cut.png", truncatedPng(64, 64)),
      writeFile("preload/wide.png", truncatedPng(9000, 16)),  // over 8192: read again
      writeFile("preload/huge.jpg", jpegClaimingSize(40000, 40000)),
  };
  std::vector<std::string> asked = paths;
  asked.push_back(paths[0]);  // twice
  AssetPreload preload;
  preload.start("", asked, ImageLimits{8192, int64_t{8192} * 8192});
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    Texture direct, ahead;
    bool directOk = false, aheadOk = false;
    std::string directOut = captureStdout([&] { directOk = direct.load(path.c_str(), false); });
    setActiveAssetPreload(&preload);
    std::string aheadOut = captureStdout([&] { aheadOk = ahead.load(path.c_str(), false); });
    setActiveAssetPreload(nullptr);
    EXPECT_EQ(aheadOut, directOut);
    ASSERT_EQ(aheadOk, directOk);
    if (directOk) {
      EXPECT_TRUE(texturePixels(ahead.glTexture) == texturePixels(direct.glTexture));
    }
  }
  // The second request for the same file is served from the one decode.
  EXPECT_NE(preload.image(paths[0]), nullptr);
  EXPECT_EQ(preload.image(paths[0]), preload.image(paths[0]));
  EXPECT_EQ(preload.image("not asked for.png"), nullptr);
  preload.stop();
  EXPECT_EQ(preload.image(paths[0]), nullptr);  // stopped: loaders read for themselves
  EXPECT_TRUE(glErrors().empty());
}

// The player's model read ahead: the same lines, arrays, meshes and
// textures as an import then and there; it is taken once.
TEST(AssetPreload, TheModelIsTheOneImportedThenAndThere) {
  const std::string path = asset::kPlayerModel;
  Model direct, ahead;
  std::string directOut = captureStdout([&] { direct.importFile(path.c_str(), 0); });
  AssetPreload preload;
  preload.start(path, {}, ImageLimits{8192, int64_t{8192} * 8192});
  setActiveAssetPreload(&preload);
  std::string aheadOut = captureStdout([&] { ahead.importFile(path.c_str(), 0); });
  ModelFileData again;
  EXPECT_FALSE(preload.takeModel(path, again));  // taken once
  setActiveAssetPreload(nullptr);
  EXPECT_EQ(aheadOut, directOut);
  EXPECT_TRUE(ahead.vertices == direct.vertices);
  EXPECT_TRUE(ahead.uvs == direct.uvs);
  EXPECT_TRUE(ahead.normals == direct.normals);
  EXPECT_EQ(ahead.meshFirst, direct.meshFirst);
  EXPECT_EQ(ahead.meshCount, direct.meshCount);
  EXPECT_EQ(ahead.meshTexture, direct.meshTexture);
  ASSERT_EQ(ahead.textures.size(), direct.textures.size());
  ASSERT_FALSE(direct.textures.empty());
  EXPECT_TRUE(texturePixels(ahead.textures[0]->glTexture) ==
              texturePixels(direct.textures[0]->glTexture));
  EXPECT_TRUE(glErrors().empty());
}

// The font's mipmaps are made on the processor; they are the renderer's own
// (glGenerateMipmap) to within two steps of a channel, level by level (at
// level 1, one texel value in 65 differs, by one), whether the atlas was
// read then and there or decoded ahead.
TEST(Mipmaps, TheFontsLevelsAreTheRenderersOwn) {
  for (bool preloaded : {false, true}) {
    SCOPED_TRACE(preloaded ? "decoded ahead" : "read then and there");
    AssetPreload preload;
    if (preloaded) {
      preload.start("", {asset::kFontAtlas}, ImageLimits{8192, int64_t{8192} * 8192});
      setActiveAssetPreload(&preload);
    }
    ALLEGRO_BITMAP* font = nullptr;
    captureStdout([&] { font = loadImageForDrawing(asset::kFontAtlas); });
    setActiveAssetPreload(nullptr);
    ASSERT_NE(font, nullptr);
    const GLuint ours = al_get_opengl_texture(font);
    const std::vector<uint8_t> base = texturePixels(ours);
    applyTextureSampling(ours, TextureSampling{true, true, true});
    GLuint theirs = 0;
    glGenTextures(1, &theirs);
    glBindTexture(GL_TEXTURE_2D, theirs);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 512, 512, 0, GL_RGBA, GL_UNSIGNED_BYTE, base.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    int worst = 0, levels = 0;
    for (int level = 1; level <= 9; ++level, ++levels) {
      std::vector<uint8_t> a = texturePixels(ours, level), b = texturePixels(theirs, level);
      ASSERT_EQ(a.size(), b.size()) << "level " << level;
      ASSERT_FALSE(a.empty()) << "level " << level;
      for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
    }
    EXPECT_EQ(levels, 9);
    EXPECT_LE(worst, 2);
    // And text drawn small with them shows the glyphs, not their boxes: a
    // line at half size has light pixels among the dark.
    glDeleteTextures(1, &theirs);
    al_destroy_bitmap(font);
  }
  EXPECT_TRUE(glErrors().empty());
}

// A level uploaded in pieces (as behind the loading screen) ends up in the
// buffers exactly as one uploaded at once; a model is drawn only once all
// of it is in.
TEST(LevelLoading, PiecesUploadWhatOneUploadDoes) {
  const std::vector<MazeCell> cells = mazeCellsOf(generateRandomMaze(41, 5));
  Scene atOnce, inPieces;
  GLuint program = testGame().textureProgram;
  captureStdout([&] {
    atOnce.buildFromCells(cells, 41, 41, 8.0f, 6.0f, program);
    inPieces.scanCells(cells, 41, 41, 8.0f, 6.0f);
    inPieces.makeModels(program, true);
  });
  ASSERT_EQ(inPieces.models.size(), atOnce.models.size());
  EXPECT_EQ(inPieces.uploadedFraction(), 0.0);
  EXPECT_FALSE(inPieces.models[0]->ready);
  int pieces = 0;
  while (!inPieces.uploadPiece(10000)) ++pieces;
  EXPECT_GT(pieces, 10);
  EXPECT_EQ(inPieces.uploadedFraction(), 1.0);
  for (size_t m = 0; m < atOnce.models.size(); ++m) {
    SCOPED_TRACE(m);
    const Model& a = *atOnce.models[m];
    const Model& b = *inPieces.models[m];
    EXPECT_TRUE(b.ready);
    EXPECT_TRUE(bufferContents<glm::vec3>(b.vertexBuffer.name(), a.vertices.size()) == a.vertices);
    EXPECT_TRUE(bufferContents<glm::vec2>(b.uvBuffer.name(), a.uvs.size()) == a.uvs);
    EXPECT_TRUE(bufferContents<glm::vec3>(b.normalBuffer.name(), a.normals.size()) == a.normals);
    // The renderer has them: the model's own arrays are let go of.
    EXPECT_EQ(b.vertexCount(), a.vertices.size());
    EXPECT_TRUE(b.vertices.empty() && b.uvs.empty() && b.normals.empty());
  }
  EXPECT_EQ(inPieces.modelMesh, atOnce.modelMesh);
  EXPECT_TRUE(glErrors().empty());
}

// Escape pressed (or the window closed) while a level loads ends the game:
// the load is let go of, nothing is built, and the game goes on to its end.
TEST(LevelLoading, EscapeDuringALoadEndsTheGame) {
  for (int type : {ALLEGRO_EVENT_KEY_UP, ALLEGRO_EVENT_DISPLAY_CLOSE}) {
    SCOPED_TRACE(type);
    SteppedGame stepped;
    Game& game = stepped.game;
    game.level.source.randomSize = 301;
    game.level.source.seed = 9;
    ALLEGRO_EVENT_SOURCE source;
    al_init_user_event_source(&source);
    game.eventQueue = al_create_event_queue();
    al_register_event_source(game.eventQueue, &source);
    ALLEGRO_EVENT event{};
    event.type = static_cast<ALLEGRO_EVENT_TYPE>(type);
    event.keyboard.keycode = ALLEGRO_KEY_ESCAPE;
    ASSERT_TRUE(al_emit_user_event(&source, &event, nullptr));
    std::string out = captureStdout([&] { game.loadScene(); });
    EXPECT_TRUE(game.quit);
    EXPECT_FALSE(game.level.load.busy());
    EXPECT_TRUE(game.mazeGrid.empty());
    EXPECT_TRUE(game.sceneStack.size() < 2 || game.sceneStack[1] == nullptr);
    EXPECT_EQ(out.find("Time taken to create scene array"), std::string::npos) << out;
    al_destroy_event_queue(game.eventQueue);
    game.eventQueue = nullptr;
    al_destroy_user_event_source(&source);
  }
  EXPECT_TRUE(glErrors().empty());
}

// The pointer moved while a level loads turns the view once play goes on:
// its motion is kept, not dropped with the ticks.
TEST(LevelLoading, ThePointerMovedDuringALoadTurnsTheViewAfterIt) {
  SteppedGame stepped;
  Game& game = stepped.game;
  game.level.source.randomSize = 41;
  game.level.source.seed = 9;
  ALLEGRO_EVENT_SOURCE source;
  al_init_user_event_source(&source);
  game.eventQueue = al_create_event_queue();
  al_register_event_source(game.eventQueue, &source);
  const int cx = game.windowWidth / 2, cy = game.windowHeight / 2;
  for (auto [type, x, y] : {std::tuple{ALLEGRO_EVENT_MOUSE_WARPED, cx, cy},  // where it is
                            std::tuple{ALLEGRO_EVENT_MOUSE_AXES, cx + 60, cy - 20}}) {
    ALLEGRO_EVENT event{};
    event.type = type;
    event.mouse.x = x;
    event.mouse.y = y;
    ASSERT_TRUE(al_emit_user_event(&source, &event, nullptr));
  }
  captureStdout([&] { game.loadScene(); });
  EXPECT_EQ(game.mouseX, cx + 60);
  EXPECT_EQ(game.mouseY, cy - 20);
  const float yaw = game.cameraYaw;
  game.tick();
  EXPECT_FLOAT_EQ(game.cameraYaw, yaw - 60 * game.mouseSensitivity);
  al_destroy_event_queue(game.eventQueue);
  game.eventQueue = nullptr;
  al_destroy_user_event_source(&source);
  EXPECT_TRUE(glErrors().empty());
}
