#version 330 core
// Plain texture colour, no lighting.

in vec2 uv;

uniform sampler2D varTextureSampler;

out vec4 color;

void main() {
    color = vec4(texture(varTextureSampler, uv).rgb, 1.0);
}
