#version 330 core
// One camera-facing square per particle: the corner is laid out along the
// camera's right and up axes around the particle's centre.

layout(location = 3) in vec3 corner;
layout(location = 4) in vec4 centerAndSize;
layout(location = 5) in vec4 particleColor;

uniform vec3 varCameraRight;
uniform vec3 varCameraUp;
uniform mat4 varVP;

out vec2 uv;
out vec4 tint;

void main() {
    float size = centerAndSize.w;
    vec3 position = centerAndSize.xyz
                  + varCameraRight * corner.x * size
                  + varCameraUp * corner.y * size;
    gl_Position = varVP * vec4(position, 1.0);
    uv = corner.xy + vec2(0.5, 0.5);
    tint = particleColor;
}
