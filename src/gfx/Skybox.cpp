/*
 * Builds a cube of six inward-facing textured squares around the origin. buildSkyboxModel has
 * skyboxFace fill the same three arrays for each face in turn and adds them to the model as a mesh
 * of its own.
 */
#include "gfx/Skybox.h"

#include "base/AssetPaths.h"

void skyboxFace(int face, float size, std::vector<glm::vec3>& positions,
                std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals) {
  // For size 10, h is 5, nh is -5, pn is -4 and pp is 4: the front face spans -5 to 5 in x and y
  // at z = -4.
  const float h = size * 0.5f;
  const float nh = size * -0.5f;
  const float pn = 1.0f - h;  // the plane one unit inside, on the negative side
  const float pp = h - 1.0f;  // and on the positive side
  switch (face) {
    case 0:  // front, z = -p
      positions = {{nh, h, pn}, {nh, nh, pn}, {h, nh, pn}, {nh, h, pn}, {h, nh, pn}, {h, h, pn}};
      normals.assign(6, glm::vec3(0, 0, 1));
      break;
    case 1:  // left, x = -p
      positions = {{pn, h, h}, {pn, nh, h}, {pn, nh, nh}, {pn, h, h}, {pn, nh, nh}, {pn, h, nh}};
      normals.assign(6, glm::vec3(1, 0, 0));
      break;
    case 2:  // right, x = p
      positions = {{pp, h, nh}, {pp, nh, nh}, {pp, nh, h}, {pp, h, nh}, {pp, nh, h}, {pp, h, h}};
      normals.assign(6, glm::vec3(-1, 0, 0));
      break;
    case 3:  // back, z = p
      positions = {{h, h, pp}, {h, nh, pp}, {nh, nh, pp}, {h, h, pp}, {nh, nh, pp}, {nh, h, pp}};
      normals.assign(6, glm::vec3(0, 0, -1));
      break;
    case 4:  // bottom, y = -p
      positions = {{nh, pn, nh}, {nh, pn, h}, {h, pn, h}, {nh, pn, nh}, {h, pn, h}, {h, pn, nh}};
      normals.assign(6, glm::vec3(0, 1, 0));
      break;
    default:  // top, y = p
      positions = {{nh, pp, h}, {nh, pp, nh}, {h, pp, nh}, {nh, pp, h}, {h, pp, nh}, {h, pp, h}};
      normals.assign(6, glm::vec3(0, -1, 0));
      break;
  }
  // Shared by all faces, so each case must list its corners as top left, bottom left, bottom
  // right, then top left, bottom right, top right, as seen from the centre.
  uvs = {{0, 1}, {0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};
}

void buildSkyboxModel(Model& model, float size, GLuint program) {
  std::vector<glm::vec3> positions, normals;
  std::vector<glm::vec2> uvs;
  for (int face = 0; face < kSkyboxFaces; ++face) {
    skyboxFace(face, size, positions, uvs, normals);
    // Passed as named vectors, the arrays go to the addMesh overload taking const references and
    // can be refilled for the next face.
    model.addMesh(positions, uvs, normals, assetPath(asset::kSkyboxImages[face]).c_str(), program,
                  true);
  }
}
