#include "platform/render/VisibilityPass.h"

#include <algorithm>
#include <exception>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Frustum.h"
#include "platform/scene/World.h"

namespace wf {

// Raises one step on every behaviour of the object; handlers may change the scene freely, so the
// list is a snapshot of handles checked before each call.
bool VisibilityPass::Raise(GameObject& obj, Step step) {
  _targets.clear();
  // Will-render runs for every drawn object each frame: only behaviours that override it are
  // asked (the base hook does nothing and marks the behaviour on its first call).
  const bool willRender = step == Step::WillRender;
  for (auto& c : obj.components())
    if (Behaviour* b = AsBehaviour(c.get()); b && (!willRender || b->wantsWillRender())) _targets.emplace_back(b);
  for (auto& r : _targets) {
    Behaviour* b = r.Get();
    if (!b || b->IsDestroyRequested()) continue;
    try {
      switch (step) {
        case Step::Visible:
          b->OnBecameVisible();
          break;
        case Step::Invisible:
          b->OnBecameInvisible();
          break;
        case Step::WillRender:
          b->OnWillRenderObject();
          break;
      }
    } catch (const std::exception& e) {
      ReportException(e.what(), "visibility callback");
    } catch (...) {
      ReportException("unknown exception", "visibility callback");
    }
  }
  return !_targets.empty();
}

void VisibilityPass::Run(World& world, Camera* camera, float dt, std::vector<Drawable*>& visible) {
  visible.clear();
  _all.clear();
  world.FindComponents(_all);
  for (Drawable* d : _all)
    if (d->isActiveAndEnabled()) d->Advance(dt);

  if (camera) {
    Frustum frustum(camera->viewProjectionMatrix());
    for (Drawable* d : _all)
      if (d->isActiveAndEnabled() && !d->IsDestroyRequested() && frustum.Intersects(d->worldBounds()))
        visible.push_back(d);
  }

  // Changes first, then will-render, each on a fixed snapshot. Whether a drawable is still seen
  // is its flag: set for everything seen last frame, cleared on the ones seen now.
  _now.assign(visible.begin(), visible.end());
  _lost.clear();
  _gained.clear();
  for (Drawable* d : visible) d->_seenThisFrame = true;
  for (auto& r : _wasVisible) {
    Drawable* d = r.Get();
    if (d && !d->_seenThisFrame) _lost.push_back(r);
  }
  for (Drawable* d : visible) {
    d->_seenThisFrame = false;
    if (!d->_isVisible) _gained.emplace_back(d);
  }
  for (auto& r : _lost)
    if (Drawable* d = r.Get()) {
      d->_isVisible = false;
      Raise(d->gameObject(), Step::Invisible);
    }
  for (auto& r : _gained)
    if (Drawable* d = r.Get()) {
      d->_isVisible = true;
      Raise(d->gameObject(), Step::Visible);
    }
  _wasVisible.assign(_now.begin(), _now.end());

  Camera::SetCurrent(camera);
  if (!camera) return;
  for (auto& r : _now)
    if (Drawable* d = r.Get()) {
      GameObject& obj = d->gameObject();
      const uint64_t version = obj.componentsVersion();
      if (d->_willRenderQuiet == version) continue;  // nobody there to ask, as last time
      if (!Raise(obj, Step::WillRender)) d->_willRenderQuiet = version;
    }
  // Handlers may have hidden what was about to be drawn (destruction is deferred, so the
  // pointers stay valid for the rest of the frame).
  std::erase_if(visible, [](Drawable* d) { return !d->isActiveAndEnabled() || d->IsDestroyRequested(); });
}

}  // namespace wf
