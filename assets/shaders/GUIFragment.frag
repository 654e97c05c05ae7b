#version 330 core
// The image's own colour and alpha, laid over the frame by blending. Text
// asks for a dark outline around its glyphs (varOutline, a radius in
// texels of the font atlas), so white letters read over bright sandstone,
// grass and sky alike; everything else leaves it at 0 and is drawn as it is.

in vec2 uv;

uniform sampler2D varTextureSampler;
uniform float varOutline;

out vec4 color;

void main() {
    vec4 ink = texture(varTextureSampler, uv);
    if (varOutline <= 0.0) {
        color = ink;
        return;
    }
    // Glyphs drawn smaller than the atlas's cells lose ink to filtering:
    // a little more of it keeps the strokes solid.
    ink.a = min(1.0, ink.a * 1.5);
    vec2 step = varOutline / vec2(textureSize(varTextureSampler, 0));
    float around = 0.0;
    for (int i = 0; i < 8; ++i) {
        float a = 0.785398 * float(i);
        around = max(around, texture(varTextureSampler, uv + vec2(cos(a), sin(a)) * step).a);
    }
    float edge = 0.9 * around;
    float alpha = ink.a + edge * (1.0 - ink.a);
    vec3 rgb = alpha > 0.0 ? ink.rgb * ink.a / alpha : vec3(0.0);
    color = vec4(rgb, alpha);
}
