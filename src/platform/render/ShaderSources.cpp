#include "platform/render/ShaderSources.h"

namespace wf::ShaderSources {

// Instanced meshes: per-instance model matrix, colour and lit flag.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in float iLit;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
out float vLit;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vColor = iColor;
  vLit = iLit;
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

const char* const MESH_FRAGMENT = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColor;
in float vLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 shaded = vColor.rgb * (ambient + uLightColor * diffuse);
  fragColor = vec4(mix(vColor.rgb, shaded, vLit), vColor.a);
}
)";

// Camera-facing quads: per-instance centre and size, colour; a soft round spot.
const char* const BILLBOARD_VERTEX = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = iPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * iPositionSize.w;
  vCorner = aCorner * 2.0;
  vColor = iColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const BILLBOARD_FRAGMENT = R"(
precision highp float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, d));
  if (a < 0.004) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Overlay draw lists: pixels with the origin at the top-left, one texture.
const char* const UI_VERTEX = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const UI_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace wf::ShaderSources
