#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "gfx/Model.h"

// The sky is a cube seen from inside, one mesh per face. Each face lies one
// unit inside the cube's half size, its corners reaching the full half size,
// so neighbouring faces cross just inside the edges and leave no gap.

constexpr int kSkyboxFaces = 6;

// The image of each face is asset::kSkyboxImages[face], in the order the
// faces are added: front, left, right, back, bottom, top.

// Fills the six vertices of one face: two counter-clockwise triangles as
// seen from the centre, normals pointing inward.
void skyboxFace(int face, float size, std::vector<glm::vec3>& positions,
                std::vector<glm::vec2>& uvs, std::vector<glm::vec3>& normals);

// Fills `model` with the six faces of a cube of edge `size`, each with its
// image, clamped at the edges so no seam shows, drawn with `program`.
void buildSkyboxModel(Model& model, float size, GLuint program);
