#version 330 core
// Maze walls, floors and the sky: positions already in world space.

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexUV;
layout(location = 2) in vec3 vertexNormal;

uniform mat4 varMVP;

out vec2 uv;

void main() {
    gl_Position = varMVP * vec4(vertexPosition, 1.0);
    uv = vertexUV;
}
