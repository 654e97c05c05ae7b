#version 330 core
// Diffuse light from the point light plus a fixed ambient share, so the
// side away from the light is darker but never black.

in vec2 uv;
in vec3 normalWorld;
in vec3 toLightWorld;
in vec3 toEyeCamera;

uniform sampler2D varTextureSampler;
// 1 whole, less as the camera comes so close that the model would fill the
// view; blended by the caller.
uniform float varOpacity;

out vec4 color;

void main() {
    vec3 base = texture(varTextureSampler, uv).rgb;
    vec3 n = normalize(normalWorld);
    vec3 l = normalize(toLightWorld);
    float diffuse = max(dot(n, l), 0.0);
    vec3 e = normalize(toEyeCamera + vec3(0.0, 0.0, 1e-6));
    float rim = pow(1.0 - max(dot(n, e), 0.0), 3.0) * 0.15;
    color = vec4(base * (0.45 + 0.55 * diffuse) + rim, varOpacity);
}
