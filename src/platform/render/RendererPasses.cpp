// Renderer, the passes of one scene: instanced mesh runs, the main light's shadow pass, the sky,
// and the mesh program's per-frame settings.
#include <epoxy/gl.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/RendererGl.h"
#include "platform/render/ShadowFrustum.h"
#include "platform/render/SurfacePatterns.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
// The shadow box: centred this far ahead of the camera, this wide (half) and deep (half).
constexpr float kShadowAhead = 8.0f;
// Half of the width, so the box spans 26 units.
constexpr float kShadowRadius = 13.0f;
constexpr float kShadowDepth = 40.0f;
// Distant surfaces fade towards the sky's horizon colour over this range of distances.
constexpr float kHazeNear = 12.0f;
constexpr float kHazeFar = 60.0f;

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
}  // namespace

// Without a main light the palette keeps its defaults: a downward direction and a black light
// colour, so that shaders receive valid values that add no light.
Renderer::ScenePalette Renderer::MakePalette(World& world, const Camera& cam) const {
  ScenePalette p;
  if (Light* light = Light::Main(world)) {
    p.hasLight = true;
    // The direction must not be zero, as it cannot be normalized.
    p.lightDirection = glm::normalize(light->direction());
    p.lightColor = Rgb(light->color()) * light->intensity();
  }
  // Sky colours from the stage's background: deeper overhead, paler at the horizon.
  glm::vec3 bg = Rgb(cam.backgroundColor());
  // For a background channel of 0.5, the zenith is 0.41 and the horizon 0.5 * 0.55 + 0.45 = 0.725.
  // With a ground ambient of 0.22, the ground is halfway between, about 0.47.
  p.zenith = bg * 0.82f;
  p.horizon = glm::mix(bg, glm::vec3(1.0f), 0.45f);
  p.ground = glm::mix(p.horizon, Rgb(_groundAmbient), 0.5f);
  return p;
}

// The list must be in the order its instances were uploaded, starting at firstInstance. Only
// neighbours merge, so back-to-front order survives: meshes A A B A make three draws, covering
// instances 0 to 1, 2 and 3.
void Renderer::DrawRuns(const std::vector<const MeshDraw*>& list, size_t firstInstance) {
  Gl& gl = *_gl;
  for (size_t i = 0; i < list.size();) {
    size_t j = i + 1;
    while (j < list.size() && list[j]->mesh == list[i]->mesh) ++j;
    const GpuMeshCache::Entry& e = gl.meshes.Get(list[i]->mesh);
    glBindVertexArray(e.vao);
    // Repeated for each run because the mesh's vertex array still holds the offsets of its
    // previous run.
    gl.BindInstances(firstInstance + i);
    glDrawElementsInstanced(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(j - i));
    ++_drawCalls;
    ++_stateChanges;
    i = j;
  }
}

bool Renderer::DrawShadowPass(const std::vector<const MeshDraw*>& opaque, const Camera& cam, const ScenePalette& p,
                              glm::mat4& lightViewProjection) {
  Gl& gl = *_gl;
  // Leaves lightViewProjection untouched on this path; the caller then passes null to
  // UseMeshProgram.
  if (!_shadows || !gl.shadowOk || !p.hasLight || opaque.empty()) return false;
  // Moving the centre ahead spends more of the map on what is in view: 8 ahead with a radius of 13
  // reaches about 5 units behind the camera and 21 in front.
  glm::vec3 focus = cam.transform().position() + cam.transform().forward() * kShadowAhead;
  ShadowFrustum frustum =
      ShadowFrustum::Fit(p.lightDirection, focus, kShadowRadius, kShadowDepth, ShadowMap::kSize);
  lightViewProjection = frustum.viewProjection;
  gl.shadow.BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths slightly away from the light, more on steep slopes, so that lit surfaces
  // do not shadow themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  gl.depthProgram.Use();
  gl.depthProgram.Set("uViewProjection", lightViewProjection);
  _stateChanges += 2;
  // Only the opaque list is drawn, so transparent meshes cast no shadow.
  DrawRuns(opaque, 0);
  // Left on, the offset would also shift the depths of the scene pass.
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

void Renderer::DrawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const ScenePalette& p) {
  Gl& gl = *_gl;
  // The test stays off on return and the caller enables it again; depth writes are restored at the
  // end.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  gl.skyProgram.Use();
  gl.skyProgram.Set("uInverseViewProjection", glm::inverse(viewProjection));
  gl.skyProgram.Set("uEye", eye);
  gl.skyProgram.Set("uZenith", p.zenith);
  gl.skyProgram.Set("uHorizon", p.horizon);
  gl.skyProgram.Set("uGround", p.ground);
  gl.skyProgram.Set("uLightDirection", p.lightDirection);
  gl.skyProgram.Set("uLightColor", p.lightColor);
  glBindVertexArray(gl.quadVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++_drawCalls;
  _stateChanges += 2;
  glDepthMask(GL_TRUE);
}

// Called after the shadow and sky passes, since each of them makes another program current, and
// before the mesh runs that rely on these settings.
void Renderer::UseMeshProgram(const glm::mat4& viewProjection, const glm::vec3& eye, const ScenePalette& p,
                              const glm::mat4* lightViewProjection) {
  Gl& gl = *_gl;
  GlProgram& m = gl.meshProgram;
  m.Use();
  m.Set("uViewProjection", viewProjection);
  m.Set("uLightDirection", p.lightDirection);
  m.Set("uLightColor", p.lightColor);
  m.Set("uSkyAmbient", Rgb(_skyAmbient));
  m.Set("uGroundAmbient", Rgb(_groundAmbient));
  m.Set("uEye", eye);
  m.Set("uHaze", p.horizon);
  m.Set("uHazeRange", glm::vec2(kHazeNear, kHazeFar));
  // Without a shadow pass the identity matrix merely fills the uniform, and uShadowOn is 0.
  m.Set("uLightViewProjection", lightViewProjection ? *lightViewProjection : glm::mat4(1.0f));
  m.Set("uShadowTexel", 1.0f / ShadowMap::kSize);
  m.Set("uShadowOn", lightViewProjection ? 1.0f : 0.0f);
  // Reciprocals turn world units into pattern repeats: a span of 2 units gives 0.5 repeats per
  // unit.
  m.Set("uSurfaceScale", glm::vec4(1.0f / SurfacePatterns::WorldSpan(Surface::Tiles),
                                   1.0f / SurfacePatterns::WorldSpan(Surface::Panels),
                                   1.0f / SurfacePatterns::WorldSpan(Surface::Grain), 0.0f));
  m.Set("uRopeScale", 1.0f / SurfacePatterns::WorldSpan(Surface::Rope));
  // Samplers take texture unit numbers, matching the units activated below. The two samplers need
  // separate units even with shadows off, because GL rejects a draw in which different sampler
  // types share one.
  m.Set("uSurfaces", 0);
  m.Set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, gl.surfaces.texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, gl.shadow.texture());
  // Leaves unit 0 active, so later texture binds do not replace the shadow map on unit 1.
  glActiveTexture(GL_TEXTURE0);
  _stateChanges += 3;
}

}  // namespace wf
