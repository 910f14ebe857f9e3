/*
 * Turns one pointer sample per frame into handler calls on UI objects, and draws the same object
 * trees. Both jobs walk the trees depth first, parents before children and canvases bottom first,
 * so what is drawn last is also what the hit test prefers. The hit test yields one object; each
 * kind of event then climbs from it to the nearest object with an enabled handler of that kind,
 * stopping at the root canvas. Between frames the press, drag, hover and selection are kept as Ref
 * handles, which are tested again before use. Layout has to run before a hit test or a drawing
 * pass, since both read the canvas rectangles.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>
#include <exception>

#include <imgui.h>

#include "platform/input/PointerInput.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImGuiPainter.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UIRect.h"

namespace wf {

namespace {

// A canvas nested inside another does not count, so the upward walks pass through it to the
// outermost one.
bool IsRootCanvasObject(const GameObject& o) {
  auto* c = o.GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

template <class I>
bool HasHandler(const GameObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
  return false;
}

// The first object from `from` up to its canvas with an enabled handler of kind I.
template <class I>
GameObject* FindHandlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (HasHandler<I>(*o)) return o;
    // The canvas object itself has been tested by now, so it can handle events, but nothing above
    // it can.
    if (IsRootCanvasObject(*o)) break;
  }
  return nullptr;
}

// Runs call on every enabled handler of kind I on obj. The handlers are gathered first: a
// handler may add components or switch others off while the rest wait.
template <class I, class F>
void Execute(GameObject* obj, F&& call) {
  if (!obj) return;
  std::vector<Ref<Component>> targets;
  for (auto& c : obj->components())
    if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  for (auto& r : targets) {
    Component* c = r.Get();
    // An earlier handler in this loop may have disabled this component or its object, in which
    // case it misses the event.
    if (!c || !c->isActiveAndEnabled()) continue;
    // An exception is reported and the loop goes on, so one failing handler neither starves the
    // others nor leaves Process halfway through its press and hover state.
    try {
      call(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      ReportException(e.what(), "UI pointer handler");
    } catch (...) {
      ReportException("unknown exception", "UI pointer handler");
    }
  }
}

using Roles = std::unordered_map<const std::type_info*, uint8_t>;
enum Role : uint8_t { GRAPHIC = 1, HANDLER = 2, ALPHA_GROUP = 4 };

uint8_t RoleOf(Component* p, Roles& roles) {
  // p has to be dereferenced here: typeid on the object gives its most derived type, which makes
  // one cached answer valid for every instance of that type.
  const std::type_info* type = &typeid(*p);
  if (auto it = roles.find(type); it != roles.end()) return it->second;
  uint8_t r = 0;
  if (dynamic_cast<UIGraphic*>(p)) r |= GRAPHIC;
  if (dynamic_cast<IPointerDownHandler*>(p) || dynamic_cast<IPointerUpHandler*>(p) ||
      dynamic_cast<IPointerClickHandler*>(p) || dynamic_cast<IPointerEnterHandler*>(p) ||
      dynamic_cast<IPointerExitHandler*>(p) || dynamic_cast<IDragHandler*>(p))
    r |= HANDLER;
  if (dynamic_cast<UIAlphaGroup*>(p)) r |= ALPHA_GROUP;
  roles.emplace(type, r);
  return r;
}

// Catches the pointer: a graphic that is a raycast target, or any enabled control.
bool IsHitTarget(const GameObject& o, Roles& roles) {
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    const uint8_t r = RoleOf(c.get(), roles);
    if (r & GRAPHIC) {
      if (static_cast<UIGraphic*>(c.get())->raycastTarget()) return true;
      // For a graphic raycastTarget decides alone: one that is switched off does not catch the
      // pointer through this component even if it also implements a handler.
      continue;
    }
    if (r & HANDLER) return true;
  }
  return false;
}

// Alpha groups on this object only (ancestors are folded in by the walks).
void OwnGroups(const GameObject& o, float& alpha, bool& blocks) {
  // Testing enabled() is enough, because both walks return on an inactive object before they get
  // here.
  for (auto& c : o.components())
    if (auto* g = dynamic_cast<const UIAlphaGroup*>(c.get()); g && g->enabled()) {
      alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
      blocks = blocks && g->blocksRaycasts();
    }
}

// The hit test's variant: the cached role replaces a dynamic_cast on each component, and makes the
// static_cast valid.
void OwnGroups(const GameObject& o, float& alpha, bool& blocks, Roles& roles) {
  for (auto& c : o.components())
    if (RoleOf(c.get(), roles) & ALPHA_GROUP)
      if (auto* g = static_cast<const UIAlphaGroup*>(c.get()); g->enabled()) {
        alpha *= std::clamp(g->alpha(), 0.0f, 1.0f);
        blocks = blocks && g->blocksRaycasts();
      }
}

// rect: the object's own rectangle, handed down from its parent's (below a root canvas every
// element's rectangle follows its parent's); hasRect: it is the canvas or has a UIRect.
void RaycastWalk(GameObject& o, bool hasRect, const UIBox& rect, bool blocks, glm::vec2 p, GameObject*& top,
                 Roles& roles) {
  if (!o.activeInHierarchy()) return;
  float alpha = 1;
  OwnGroups(o, alpha, blocks, roles);
  if (!blocks) return;  // nothing below a group that lets the pointer through catches it
  // The walk does not stop at a hit. A later hit overwrites top, so a child wins over its parent
  // and a later sibling over an earlier one.
  if (hasRect && IsHitTarget(o, roles) && UIGeometry::HitTest(o.transform().localToWorldMatrix(), rect, p))
    top = &o;
  for (auto& child : o.childObjects()) {
    const UIRect* r = child->GetComponent<UIRect>();
    // A child without a UIRect cannot be hit itself, but its children are still visited and
    // measure their rectangles from an empty box.
    RaycastWalk(*child, r != nullptr, r ? r->RectBelowCanvas(rect) : UIBox{}, blocks, p, top, roles);
  }
}

// alpha arrives as the product of the groups above: under a group at 0.5, another at 0.5 draws its
// graphics at 0.25. At zero the whole subtree is skipped.
void DrawWalk(GameObject& o, float alpha, UIPainter& painter) {
  if (!o.activeInHierarchy()) return;
  bool blocks = true;
  OwnGroups(o, alpha, blocks);
  if (alpha <= 0) return;
  if (auto* rect = o.GetComponent<UIRect>())
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<UIGraphic*>(c.get()); g && g->isActiveAndEnabled())
        g->Draw(painter, *rect, alpha);
  for (auto& child : o.childObjects()) DrawWalk(*child, alpha, painter);
}

}  // namespace

UIEventSystem::UIEventSystem(World& world) : _world(world) {}

glm::vec2 UIEventSystem::screenSize() const {
  if (auto* in = _world.GetSystem<PointerInput>())
    return {static_cast<float>(in->screenWidth()), static_cast<float>(in->screenHeight())};
  return _screenSize;
}

const std::vector<Canvas*>& UIEventSystem::Canvases() const {
  std::vector<Canvas*>& all = _canvases;
  all.clear();
  _world.FindComponents(all);
  std::erase_if(all, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
  auto below = [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); };
  // A stable sort keeps canvases with equal sortingOrder in the order they were found. The check
  // first skips the sort, and the temporary buffer it may allocate, when the order already holds.
  if (!std::is_sorted(all.begin(), all.end(), below)) std::stable_sort(all.begin(), all.end(), below);
  return all;
}

void UIEventSystem::Layout() {
  glm::vec2 screen = screenSize();
  for (Canvas* c : Canvases()) c->Layout(screen);
}

GameObject* UIEventSystem::Raycast(glm::vec2 p) const {
  GameObject* top = nullptr;
  // top is carried from canvas to canvas, so a hit in a later one replaces a hit in those below
  // it.
  for (Canvas* c : Canvases()) RaycastWalk(c->gameObject(), true, c->rect(), true, p, top, _uiRoles);
  return top;
}

void UIEventSystem::BeginFrame(World& world) {
  Layout();
  if (auto* in = world.GetSystem<PointerInput>()) Process(in->state());
}

void UIEventSystem::Shutdown(World& world) {
  _selected = _press = _drag = Ref<GameObject>();
  _hovered.clear();
}

void UIEventSystem::UpdateHover(GameObject* hit, const glm::vec2& position) {
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = hit; o; o = o->parent()) {
    chain.emplace_back(o);
    if (IsRootCanvasObject(*o)) break;
  }
  PointerEventData e;
  e.position = position;
  e.pressPosition = _pressPosition;
  e.hit = hit;
  e.press = _press;
  auto contains = [](const std::vector<Ref<GameObject>>& v, const Ref<GameObject>& r) {
    return std::find(v.begin(), v.end(), r) != v.end();
  };
  // _hovered takes the new chain before any handler runs. Only the difference is reported, exits
  // first: going from button A to button B in the same panel, A exits and B enters, while the
  // panel and canvas hear nothing.
  std::vector<Ref<GameObject>> old = std::move(_hovered);
  _hovered = chain;
  for (auto& r : old)
    if (r && !contains(chain, r))
      Execute<IPointerExitHandler>(r.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
  for (auto& r : chain)
    if (r && !contains(old, r))
      Execute<IPointerEnterHandler>(r.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void UIEventSystem::Process(const PointerState& s) {
  const bool touching = s.held || s.pressed || s.released;
  // Without a touch there is no hit test, and hover stays as the last release left it: empty.
  GameObject* hit = touching ? Raycast(s.position) : nullptr;
  PointerEventData e;
  e.position = s.position;
  e.delta = s.position - _lastPosition;
  e.hit = hit;

  if (s.pressed) {
    _pressPosition = s.position;
    UpdateHover(hit, s.position);
    GameObject* down = FindHandlerObject<IPointerDownHandler>(hit);
    // With no down handler in the chain, the nearest click handler takes the press, so a control
    // that only handles clicks still gets its click on release.
    GameObject* press = down ? down : FindHandlerObject<IPointerClickHandler>(hit);
    // Selection follows every press: the pressable control it landed on, or nothing.
    GameObject* selected = nullptr;
    if (down)
      for (auto& c : down->components())
        if (auto* h = dynamic_cast<IPointerDownHandler*>(c.get());
            h && c->isActiveAndEnabled() && h->SelectOnPress())
          selected = down;
    // Set before the down handlers run, so a handler that calls SetSelectedGameObject has the last
    // word.
    _selected = selected;
    _press = press;
    _drag = FindHandlerObject<IDragHandler>(hit);
    e.pressPosition = _pressPosition;
    e.press = _press;
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
  } else if (s.held) {
    UpdateHover(hit, s.position);
    e.pressPosition = _pressPosition;
    e.press = _press;
    // A pointer held still raises no drag, nor does the frame of the press, which takes the branch
    // above.
    if (_drag && e.delta != glm::vec2(0.0f))
      Execute<IDragHandler>(_drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
  }

  // Not an else: a sample that is both pressed and released, a tap within one frame, gets its
  // down, up and click in this one call.
  if (s.released) {
    e.pressPosition = _pressPosition;
    e.press = _press;
    GameObject* press = _press.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // The object under the release is resolved to its nearest click handler and compared with the
    // press, so letting go over a label inside the pressed button still clicks it, while sliding
    // off gives only the up.
    if (press && FindHandlerObject<IPointerClickHandler>(hit) == press)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    // Cleared after up and click, so those handlers still see pressTarget(); the exits that follow
    // carry an empty press.
    _press = _drag = Ref<GameObject>();
    UpdateHover(nullptr, s.position);
  }
  // Stored on every sample, touching or not, so the next delta spans one frame only.
  _lastPosition = s.position;
}

void UIEventSystem::Draw(UIPainter& painter) {
  Layout();
  for (Canvas* c : Canvases()) DrawWalk(c->gameObject(), 1.0f, painter);
}

void UIEventSystem::DrawOverlay() {
  if (!ImGui::GetCurrentContext()) return;  // headless: layout and hit tests still run
  ImGuiIO& io = ImGui::GetIO();
  ImGuiPainter painter(ImGui::GetForegroundDrawList(), screenSize(), {io.DisplaySize.x, io.DisplaySize.y});
  Draw(painter);
}

}  // namespace wf
