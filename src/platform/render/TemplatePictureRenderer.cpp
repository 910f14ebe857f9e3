/*
 * Draws templates into offscreen textures for the UI, normally one frame after taking the request.
 * RenderPending first draws what it held back last time, then takes the world's new requests and
 * gives each texture a callback, through which the UI can have it drawn sooner by DrawHeldBack.
 * Both ways end in Draw, which builds the template in a scratch world, gathers its meshes, lets
 * that world go and then renders. _targets owns the finished textures until their pictures are
 * gone.
 */
#include "platform/render/TemplatePictureRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/Drawable.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderTarget.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace wf {

namespace {

// One mesh at a time: pictures are few and small, so no batching.
const char* const PICTURE_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
  vNormal = transpose(inverse(mat3(uModel))) * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Ambient light goes from the first colour for a normal pointing down (n.y = -1, weight 0) to the
// second for one pointing up (weight 1). uLit at 0 shows the plain colour, at 1 the shaded one.
const char* const PICTURE_FRAGMENT = R"(
precision highp float;
in vec3 vNormal;
uniform vec3 uLightDirection;
uniform vec3 uColor;
uniform float uAlpha;
uniform float uLit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 ambient = mix(vec3(0.25, 0.23, 0.23), vec3(0.5, 0.52, 0.58), n.y * 0.5 + 0.5);
  vec3 shaded = uColor * (ambient + vec3(0.85) * diffuse);
  fragColor = vec4(mix(uColor, shaded, uLit), uAlpha);
}
)";

// Restores the world that was current when a scratch world was made (a new world makes itself
// current, and clears the slot when it goes).
class CurrentWorldScope {
 public:
  CurrentWorldScope() : _previous(World::Current()) {}
  ~CurrentWorldScope() { World::SetCurrent(_previous); }

 private:
  World* _previous;
};

}  // namespace

// The reference is weak so that a finished picture does not keep itself alive: once it expires,
// RenderPending drops the entry.
struct TemplatePictureRenderer::Target {
  std::weak_ptr<UITexture> texture;
  RenderTarget target;
};

TemplatePictureRenderer::TemplatePictureRenderer() = default;
TemplatePictureRenderer::~TemplatePictureRenderer() {
  for (auto& p : _heldBack) p.texture->drawNow = nullptr;  // the UI may outlive this renderer
}

bool TemplatePictureRenderer::Setup() {
  // The build is tried once; later calls answer from _error, which stays set after a failure.
  if (_setup) return _error.empty();
  _setup = true;
  _program = std::make_unique<GlProgram>();
  _meshes = std::make_unique<GpuMeshCache>();
  if (!_program->Build("picture", PICTURE_VERTEX, PICTURE_FRAGMENT, _error)) {
    _error = "template pictures: " + _error;
    Log::Error(_error);
    return false;
  }
  return true;
}

void TemplatePictureRenderer::RenderPending(World& world) {
  std::erase_if(_targets, [](const std::unique_ptr<Target>& t) { return t->texture.expired(); });
  std::vector<TemplatePictures::Pending> due = std::move(_heldBack);
  _heldBack.clear();
  // A picture nobody holds any more need not be drawn.
  std::erase_if(due, [](const TemplatePictures::Pending& p) { return p.texture.use_count() <= 1; });
  for (auto& p : due) p.texture->drawNow = nullptr;
  if (!due.empty() && Setup()) {
    for (auto& p : due) Draw(world, p);
    FinishDrawing();
  }
  auto* pictures = world.GetSystem<TemplatePictures>();
  if (!pictures || pictures->pendingCount() == 0) return;
  for (auto& p : pictures->TakePending()) {
    // Read before p is moved from. The callback captures a plain pointer because a shared one,
    // stored inside the texture it points to, would keep that texture alive until the callback is
    // cleared. It also refers to world, which must still exist when the UI calls it.
    UITexture* texture = p.texture.get();
    texture->drawNow = [this, &world, texture] { DrawHeldBack(world, texture); };
    _heldBack.push_back(std::move(p));
  }
}

void TemplatePictureRenderer::DrawHeldBack(World& world, UITexture* texture) {
  auto it = std::find_if(_heldBack.begin(), _heldBack.end(),
                         [texture](const TemplatePictures::Pending& p) { return p.texture.get() == texture; });
  if (it == _heldBack.end()) return;
  // Holding the request here keeps its texture alive once the list entry is erased.
  TemplatePictures::Pending p = std::move(*it);
  _heldBack.erase(it);
  p.texture->drawNow = nullptr;
  if (!Setup()) return;
  Draw(world, p);
  FinishDrawing();
}

void TemplatePictureRenderer::FinishDrawing() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  _meshes->Sweep();
}

void TemplatePictureRenderer::Draw(World& world, TemplatePictures::Pending& p) {
  const PictureView& view = p.view;
  // Filled inside the block below and used after the scratch world is gone.
  RenderQueue queue;
  Bounds bounds;
  {
    // Declared before scratch, so it is destroyed after it and has the last word on the current
    // world, on the early return too.
    CurrentWorldScope keep;
    World scratch(world.assets());
    GameObject* root = scratch.Instantiate(*p.source);
    if (!root) {
      Log::Error("template pictures: the template \"" + p.source.name() + "\" cannot be built");
      return;
    }
    std::vector<Drawable*> drawables;
    scratch.FindComponents(drawables);
    std::vector<Drawable*> framed;
    Transform* focus = view.focus.empty() ? &root->transform() : root->transform().Find(view.focus);
    if (!focus) {
      Log::Warning("template pictures: \"" + p.source.name() + "\" has no \"" + view.focus +
                   "\"; the whole template is framed");
      focus = &root->transform();
    }
    // Only drawables at or below the focus shape the frame; the loop further down collects them
    // all, once the centre it passes is final.
    focus->gameObject().GetComponentsInChildren(framed);
    for (Drawable* d : framed) {
      Bounds b = d->worldBounds();
      if (b.empty) continue;
      bounds.Encapsulate(b.min);
      bounds.Encapsulate(b.max);
    }
    for (Drawable* d : drawables) d->Collect(queue, bounds.center());
  }
  if (bounds.empty || queue.meshes.empty()) {
    Log::Warning("template pictures: \"" + p.source.name() + "\" draws nothing");
    return;
  }

  glm::vec3 dir = glm::length(view.viewDirection) > 1e-5f ? glm::normalize(view.viewDirection)
                                                          : glm::vec3(0, 0, 1);
  float radius = std::max(glm::length(bounds.extents()), 1e-3f);
  float halfFov = glm::radians(std::clamp(view.fieldOfView, 1.0f, 170.0f)) * 0.5f;
  // The sine, not the tangent, makes the view's sides touch a sphere of this radius instead of
  // cutting it. With radius 1, a 30 degree view and margin 0.1 that is 1 / 0.259 / 0.8, about
  // 4.83. The 0.05 floor keeps the distance finite and positive for margins of one half or more.
  float distance = radius / std::sin(halfFov) / std::max(0.05f, 1.0f - 2.0f * view.margin);
  glm::vec3 centre = bounds.center();
  glm::mat4 viewMatrix = glm::lookAt(centre - dir * distance, centre, view.up);
  // Generous planes: parts outside the framed object (an arm behind a hand) are drawn too.
  glm::mat4 proj =
      glm::perspective(halfFov * 2.0f, 1.0f, std::max(1e-3f, distance * 0.05f), distance * 20.0f + radius);

  auto target = std::make_unique<Target>();
  int size = p.texture->width;
  if (!target->target.Resize(size, size)) {
    Log::Error("template pictures: no " + std::to_string(size) + " px target for \"" + p.source.name() + "\"");
    return;
  }
  // Clamped: a repeating edge would bleed the far side's pixels into the picture's border.
  glBindTexture(GL_TEXTURE_2D, target->target.colorTexture());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  target->target.Bind();
  const Color& bg = view.background;
  glClearColor(bg.r, bg.g, bg.b, bg.a);
  // glClear leaves the depth buffer as it is while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // Without blending a mesh's alpha replaces the background's in the texture.
  glDisable(GL_BLEND);

  _program->Use();
  _program->Set("uViewProjection", proj * viewMatrix);
  glm::vec3 light = glm::length(view.lightDirection) > 1e-5f ? glm::normalize(view.lightDirection)
                                                             : glm::vec3(0, -1, 0);
  _program->Set("uLightDirection", light);
  for (const MeshDraw& d : queue.meshes) {
    const GpuMeshCache::Entry& e = _meshes->Get(d.mesh);
    _program->Set("uModel", d.model);
    _program->Set("uColor", glm::vec3(d.color.r, d.color.g, d.color.b));
    _program->Set("uAlpha", d.color.a);
    _program->Set("uLit", d.lit ? 1.0f : 0.0f);
    glBindVertexArray(e.vao);
    glDrawElements(GL_TRIANGLES, e.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  // The picture gets its id only after the draw calls; earlier returns leave it as it was. It
  // borrows the GL texture, which the Target owns.
  p.texture->id = target->target.colorTexture();
  p.texture->bottomUp = true;
  target->texture = p.texture;
  _targets.push_back(std::move(target));
}

}  // namespace wf
