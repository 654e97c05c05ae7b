#version 330 core
// The maze editor's map: one quad over the part of the maze in view, in
// window pixels; the fragment shader finds each pixel's cell itself.

layout(location = 0) in vec2 vertexPosition;

uniform mat4 varMVP;

void main() {
    gl_Position = varMVP * vec4(vertexPosition, 0.0, 1.0);
}
