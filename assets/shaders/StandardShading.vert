#version 330 core
// The imported model: textured and lit by one point light.

layout(location = 0) in vec3 vertexPosition;
layout(location = 1) in vec2 vertexUV;
layout(location = 2) in vec3 vertexNormal;

uniform mat4 varMVP;
uniform mat4 varV;
uniform mat4 varM;
uniform vec3 varLightPosition;

out vec2 uv;
out vec3 normalWorld;
out vec3 toLightWorld;
out vec3 toEyeCamera;

void main() {
    gl_Position = varMVP * vec4(vertexPosition, 1.0);
    vec3 positionWorld = (varM * vec4(vertexPosition, 1.0)).xyz;
    normalWorld = mat3(varM) * vertexNormal;
    toLightWorld = varLightPosition - positionWorld;
    toEyeCamera = -(varV * vec4(positionWorld, 1.0)).xyz;
    uv = vertexUV;
}
