#version 330 core
// Particles blend with (ONE, ONE_MINUS_SRC_ALPHA), so the colour leaves
// here already multiplied by its alpha.

in vec2 uv;
in vec4 tint;

uniform sampler2D varTextureSampler;

out vec4 color;

void main() {
    vec4 texel = texture(varTextureSampler, uv);
    float alpha = texel.a * tint.a;
    color = vec4(texel.rgb * tint.rgb * alpha, alpha);
}
