#version 330 core
// The image's own colour and alpha; blending lays it over the frame.

in vec2 uv;

uniform sampler2D varTextureSampler;

out vec4 color;

void main() {
    color = texture(varTextureSampler, uv);
}
