/*
 * Holds the GLSL text for five vertex and fragment pairs: meshes, shadow depth, sky, billboards
 * and the overlay. Within a pair the out and in names must match, and attribute locations and
 * uniform names are a contract with the C++ code that fills them. The depth pair writes the map
 * that the mesh pair reads through uShadowMap, and it keeps the mesh locations for position and
 * model matrix. In the mesh pair, vParams.x switches lighting, y picks the surface layer and z
 * blends towards a warm white. Layers are told apart at half steps, so y = 2 takes uSurfaceScale.y
 * and y = 4 is the face.
 */
#include "platform/render/ShaderSources.h"

namespace wf::ShaderSources {

// Instanced meshes: per-instance model matrix, colour, (lit, surface, flash) and normal matrix.
const char* const MESH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
out vec4 vParams;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vLocal = aPosition;
  vLocalNormal = aNormal;
  vColor = iColor;
  vParams = iParams;
  gl_Position = uViewProjection * world;
}
)";

// Hemisphere ambient, the main light with soft shadows (3 x 3 filtered taps of the shadow map),
// a soft highlight, surface patterns projected from three sides, and haze towards the sky.
const char* const MESH_FRAGMENT = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in vec4 vParams;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uEye;
uniform vec3 uHaze;
uniform vec2 uHazeRange;
uniform mat4 uLightViewProjection;
uniform float uShadowTexel;
uniform float uShadowOn;
uniform vec4 uSurfaceScale;
uniform float uRopeScale;
uniform sampler2DArray uSurfaces;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;

float Shadow(vec3 world, vec3 n) {
  if (uShadowOn < 0.5) return 1.0;
  vec4 ls = uLightViewProjection * vec4(world + n * 0.03, 1.0);
  vec3 p = ls.xyz / ls.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float sum = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.5, p.z - 0.0015));
  return sum / 9.0;
}

vec3 Pattern(float layer, vec3 p, vec3 n, float scale) {
  vec3 w = pow(abs(n), vec3(4.0));
  w /= (w.x + w.y + w.z);
  p = p * scale + 0.25;  // seams off the whole metres, where boxes are centred
  vec3 a = texture(uSurfaces, vec3(p.zy, layer)).rgb;
  vec3 b = texture(uSurfaces, vec3(p.xz, layer)).rgb;
  vec3 c = texture(uSurfaces, vec3(p.xy, layer)).rgb;
  return a * w.x + b * w.y + c * w.z;
}

void main() {
  vec3 n = normalize(vNormal);
  float surface = vParams.y;
  vec3 base = vColor.rgb;
  if (surface > 3.5 && surface < 4.5) {
    // The face: the front of the head (its local +z), mapped straight on.
    vec4 face = texture(uSurfaces, vec3(vLocal.x + 0.5, vLocal.y + 0.5, 4.0));
    base = mix(base, face.rgb, face.a * smoothstep(0.15, 0.45, normalize(vLocalNormal).z));
  } else if (surface > 4.5) {
    base *= Pattern(surface, vWorld, n, uRopeScale);
  } else if (surface > 0.5) {
    float scale = surface < 1.5 ? uSurfaceScale.x : (surface < 2.5 ? uSurfaceScale.y : uSurfaceScale.z);
    base *= Pattern(surface, vWorld, n, scale);
  }
  vec3 color = base;
  if (vParams.x > 0.5) {
    vec3 toEye = normalize(uEye - vWorld);
    if (dot(n, toEye) < 0.0) n = -n;  // both sides of thin things light alike
    vec3 l = -uLightDirection;
    float shadow = Shadow(vWorld, n);
    float diffuse = max(dot(n, l), 0.0) * shadow;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    // Surfaces near the floor get a little less sky.
    ambient *= mix(0.8, 1.0, clamp(vWorld.y * 0.8, 0.0, 1.0));
    float spec = pow(max(dot(n, normalize(l + toEye)), 0.0), 32.0) * 0.18 * shadow;
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.12;
    color = base * (ambient + uLightColor * diffuse) + uLightColor * spec + uSkyAmbient * rim;
    float d = length(uEye - vWorld);
    color = mix(color, uHaze, smoothstep(uHazeRange.x, uHazeRange.y, d) * 0.6);
  }
  color = mix(color, vec3(1.0, 0.97, 0.9), clamp(vParams.z, 0.0, 1.0));
  fragColor = vec4(color, vColor.a);
}
)";

// The shadow map: depth only, the same instance layout as meshes.
const char* const DEPTH_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

// The depth that matters comes from gl_Position and is written by the fixed pipeline, so the
// colour here is only a placeholder; ShadowMap's framebuffer has its colour output set to GL_NONE.
// Nothing is discarded and no instance colour is read, so a see-through instance drawn with this
// pair leaves the same depth as a solid one.
const char* const DEPTH_FRAGMENT = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky behind everything: one triangle over the screen, a gradient from the horizon up to
// the zenith, and a glow around the main light.
const char* const SKY_VERTEX = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex ids 0, 1 and 2 give corners (-1, -1), (3, -1) and (-1, 3), which cover the screen, at
// depth 1, so a depth test against a cleared buffer must accept equal values. Each pixel is taken
// back to a point on the far plane, and its direction from the eye picks the colour. Below the
// horizon the ground colour is reached at up = -1/3, since 3 * 1/3 = 1. The max before the glow's
// pow matters because GLSL leaves pow undefined for a negative base.
const char* const SKY_FRAGMENT = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uEye);
  float up = dir.y;
  vec3 sky = up > 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55)) : mix(uHorizon, uGround, min(-up * 3.0, 1.0));
  float glow = pow(max(dot(dir, -uLightDirection), 0.0), 24.0);
  fragColor = vec4(sky + uLightColor * glow * 0.35, 1.0);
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

// The vertex stage doubles the corner, so a quad with corners at -0.5 and 0.5 has its edges at
// distance 1, where the spot has faded out. Alpha is full up to 0.6 and halved at 0.8, the middle
// of the smoothstep. Pixels under about one 8-bit step (1/255) are discarded, so they leave
// neither colour nor depth. The colour is not multiplied by alpha here, so the blend function has
// to do that.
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

// Vertex colour and texel are multiplied in all four channels, so a white opaque texel leaves the
// plain vertex colour, and two alphas of 0.5 give 0.25. GLSL ES has no default float precision in
// fragment shaders, hence a precision line ahead of the first float.
const char* const UI_FRAGMENT = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace wf::ShaderSources
