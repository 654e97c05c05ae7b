#pragma once
#include <string>

// The rules of a model import that need no GPU.

// The file a material's diffuse texture is loaded from: the model's own
// directory (everything up to and including its last "/") followed by the
// last component of the material's path (after its last "/"; only "/"
// separates, so a path written with backslashes is taken whole). So a model
// can only name images that lie beside it.
std::string materialTextureFileName(const std::string& modelPath, const std::string& texturePath);

// A face the game can draw: exactly three indices, each inside the mesh.
bool isDrawableTriangle(unsigned indexCount, const unsigned* indices, unsigned vertexCount);
