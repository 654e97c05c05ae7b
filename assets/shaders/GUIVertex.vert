#version 330 core
// Overlay quads in window pixels; the matrix maps them to the screen.

layout(location = 0) in vec2 vertexPosition;
layout(location = 1) in vec2 vertexUV;

uniform mat4 varMVP;

out vec2 uv;

void main() {
    gl_Position = varMVP * vec4(vertexPosition, 0.0, 1.0);
    uv = vertexUV;
}
