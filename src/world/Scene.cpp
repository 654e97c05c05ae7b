#include "world/Scene.h"

#include <cstdio>

#include "app/Seams.h"
#include "world/MazeScan.h"

Scene::~Scene() {
  for (SceneInstance* instance : instances) delete instance;
  for (Model* model : models) delete model;
}

void Scene::addModel(Model* model) {
  models.push_back(model);
  SceneInstance* instance = new SceneInstance();
  instance->modelIndex = static_cast<int32_t>(models.size()) - 1;
  instance->modelMatrix = glm::mat4(1.0f);
  instances.push_back(instance);
}

void readMazePixels(ALLEGRO_BITMAP* image, std::vector<MazeCell>& cells, int width, int height) {
  cells.assign(static_cast<size_t>(width) * static_cast<size_t>(height), MazeCell{});
  ALLEGRO_LOCKED_REGION* region =
      al_lock_bitmap(image, ALLEGRO_PIXEL_FORMAT_BGR_888, ALLEGRO_LOCK_READONLY);
  if (region == nullptr) {
    // Allegro could not hand the pixels over in that format; read them one by one.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        MazeCell& c = cells[static_cast<size_t>(y) * width + x];
        al_unmap_rgba(al_get_pixel(image, x, y), &c.red, &c.green, &c.blue, &c.alpha);
      }
    return;
  }
  // BGR 888 is three bytes a pixel, red first in memory, with no alpha: every
  // pixel reads as opaque.
  const uint8_t* base = static_cast<const uint8_t*>(region->data);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * region->pitch;
    MazeCell* out = &cells[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; ++x) {
      out[x].red = row[3 * x];
      out[x].green = row[3 * x + 1];
      out[x].blue = row[3 * x + 2];
      out[x].alpha = 255;
    }
  }
  al_unlock_bitmap(image);
}

bool Scene::buildFromImage(float wallHeight, float cellSize, glm::vec3& startPoint,
                           GLuint program, std::vector<std::vector<uint8_t>>& mazeGrid,
                           ALLEGRO_BITMAP* image) {
  int height = al_get_bitmap_height(image);
  int width = al_get_bitmap_width(image);

  double t0 = gameClock();
  std::vector<MazeCell> cells;
  readMazePixels(image, cells, width, height);
  al_destroy_bitmap(image);
  double t1 = gameClock();
  std::printf("Time taken to create scene array: %f seconds\n\n", t1 - t0);

  MazeMeshes meshes;
  scanMaze(cells, width, height, wallHeight, cellSize, startPoint, mazeGrid, meshes);
  std::vector<MazeCell>().swap(cells);  // the work array is done with

  auto make = [&](MeshArrays& mesh, const char* texture) {
    Model* model = new Model();
    model->addMesh(std::move(mesh.positions), std::move(mesh.uvs), std::move(mesh.normals),
                   texture, program, false);
    addModel(model);
  };
  if (meshes.hasWall) make(meshes.wall, "assets/sandstone_small.jpg");
  make(meshes.grass, "assets/grass_001.png");  // always, even when empty
  if (meshes.hasRed) make(meshes.red, "assets/grass_001_red.png");
  if (meshes.hasBlue) make(meshes.blue, "assets/grass_001_blue.png");
  // After the level's own models, so theirs keep their places in the list.
  if (meshes.hasWallTop) make(meshes.wallTop, "assets/sandstone_small.jpg");
  return true;
}

void Scene::draw(const glm::mat4& projection, const glm::mat4& view) {
  for (SceneInstance* instance : instances) {
    Model* model = models[instance->modelIndex];
    model->mvp = (projection * view) * instance->modelMatrix;
    model->draw();
  }
}
