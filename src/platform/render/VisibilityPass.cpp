#include "platform/render/VisibilityPass.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Frustum.h"
#include "platform/scene/World.h"

namespace wf {

namespace {

enum class Step { Visible, Invisible, WillRender };

// Raises one step on every behaviour of the object; handlers may change the scene freely, so the
// list is a snapshot of handles checked before each call.
void Raise(GameObject& obj, Step step) {
  std::vector<Ref<Behaviour>> targets;
  for (auto& c : obj.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
  for (auto& r : targets) {
    Behaviour* b = r.Get();
    if (!b || b->IsDestroyRequested()) continue;
    try {
      switch (step) {
        case Step::Visible: b->OnBecameVisible(); break;
        case Step::Invisible: b->OnBecameInvisible(); break;
        case Step::WillRender: b->OnWillRenderObject(); break;
      }
    } catch (const std::exception& e) {
      ReportException(e.what(), "visibility callback");
    } catch (...) {
      ReportException("unknown exception", "visibility callback");
    }
  }
}

}  // namespace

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

  // Changes first, then will-render, each on a fixed snapshot.
  std::vector<Ref<Drawable>> now(visible.begin(), visible.end());
  std::unordered_set<Drawable*> seen(visible.begin(), visible.end());
  std::vector<Ref<Drawable>> lost;
  for (auto& r : _wasVisible) {
    Drawable* d = r.Get();
    if (d && !seen.count(d)) lost.push_back(r);
  }
  std::vector<Ref<Drawable>> gained;
  for (Drawable* d : visible)
    if (!d->_isVisible) gained.emplace_back(d);
  for (auto& r : lost)
    if (Drawable* d = r.Get()) {
      d->_isVisible = false;
      Raise(d->gameObject(), Step::Invisible);
    }
  for (auto& r : gained)
    if (Drawable* d = r.Get()) {
      d->_isVisible = true;
      Raise(d->gameObject(), Step::Visible);
    }
  _wasVisible = now;

  Camera::SetCurrent(camera);
  if (!camera) return;
  for (auto& r : now)
    if (Drawable* d = r.Get()) Raise(d->gameObject(), Step::WillRender);
  // Handlers may have hidden what was about to be drawn (destruction is deferred, so the
  // pointers stay valid for the rest of the frame).
  std::erase_if(visible, [](Drawable* d) { return !d->isActiveAndEnabled() || d->IsDestroyRequested(); });
}

}  // namespace wf
