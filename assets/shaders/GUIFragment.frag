#version 330 core
// The image's own colour and alpha, laid over the frame by blending, with a
// soft dark shadow a pixel down and to the right so white text reads on
// the bright sandstone as well as on the sky.

in vec2 uv;

uniform sampler2D varTextureSampler;

out vec4 color;

void main() {
    vec2 texel = 1.0 / vec2(textureSize(varTextureSampler, 0));
    vec4 ink = texture(varTextureSampler, uv);
    float shadow = 0.75 * texture(varTextureSampler, uv + vec2(-1.5, 1.5) * texel).a;
    float alpha = ink.a + shadow * (1.0 - ink.a);
    vec3 rgb = alpha > 0.0 ? ink.rgb * ink.a / alpha : vec3(0.0);
    color = vec4(rgb, alpha);
}
