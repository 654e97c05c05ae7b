#version 330 core
// One camera-facing square per particle: the corner is laid out along the
// camera's right and up axes around the particle's centre. Near the eye a
// particle fades out (varNearFade: gone within x, whole from y away), and
// one that is gone is moved out of the view, so it costs no pixel.

layout(location = 3) in vec3 corner;
layout(location = 4) in vec4 centerAndSize;
layout(location = 5) in vec4 particleColor;

uniform vec3 varCameraRight;
uniform vec3 varCameraUp;
uniform mat4 varVP;
uniform vec3 varEye;
uniform vec2 varNearFade;

out vec2 uv;
out vec4 tint;

void main() {
    float size = centerAndSize.w;
    vec3 position = centerAndSize.xyz
                  + varCameraRight * corner.x * size
                  + varCameraUp * corner.y * size;
    float near = clamp((distance(centerAndSize.xyz, varEye) - varNearFade.x)
                       / (varNearFade.y - varNearFade.x), 0.0, 1.0);
    gl_Position = near > 0.0 ? varVP * vec4(position, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
    uv = corner.xy + vec2(0.5, 0.5);
    tint = vec4(particleColor.rgb, particleColor.a * near);
}
