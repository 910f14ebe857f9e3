/*
 * Keeps one entry per watched control, counts clicks through handlers added to the controls, and
 * writes the entries out as JSON. Watch runs at the end of each frame, first dropping entries
 * whose control is gone and then picking up new controls. The handlers raise both the entry's own
 * count and a running total, which Fill reports along with each control's state at that moment.
 * Clicks made before Watch has seen a control are not counted.
 */
#include "app/ButtonDump.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIToggle.h"
#include "ui/CustomButton.h"

namespace wf {

namespace {
// Null for toggles and sliders, which leaves WatchAll to treat them apart.
CallbackList<>* ClickList(Component* c) {
  if (auto* b = dynamic_cast<UIButton*>(c)) return &b->onClick();
  if (auto* b = dynamic_cast<CustomButton*>(c)) return &b->onClick;
  return nullptr;
}

// Kind, and whether a press would reach the control now (it is active, enabled and, for the
// game's buttons, IsEnable).
std::pair<const char*, bool> Describe(Component* c) {
  if (auto* b = dynamic_cast<UIButton*>(c)) return {"button", b->IsInteractable()};
  if (auto* b = dynamic_cast<CustomButton*>(c)) return {"customButton", b->IsEnable && b->isActiveAndEnabled()};
  if (auto* t = dynamic_cast<UIToggle*>(c)) return {"toggle", t->IsInteractable()};
  if (auto* s = dynamic_cast<UISlider*>(c)) return {"slider", s->IsInteractable()};
  return {"control", false};
}
}  // namespace

template <class T>
void ButtonDump::WatchAll(World& world) {
  std::vector<T*> controls;
  world.FindComponents(controls, true);
  for (T* c : controls) {
    // Watch repeats every frame, so without this check a control would gain another handler each
    // time and one click would count several times.
    bool known = std::any_of(_watched.begin(), _watched.end(),
                             [c](const std::unique_ptr<Watched>& w) { return w->control == c; });
    if (known) continue;
    auto& w = _watched.emplace_back(std::make_unique<Watched>());
    w->control = c;
    Watched* counter = w.get();
    // Bound to the control's object: the handler goes with it, before its entry is dropped.
    if (CallbackList<>* clicks = ClickList(c)) {
      clicks->Add(&c->gameObject(), [this, counter] {
        ++counter->clicks;
        ++_clicks;
      });
    } else if (auto* t = dynamic_cast<UIToggle*>(static_cast<Component*>(c))) {
      // A toggle has no click list here, so each value change counts as a click. A slider gets no
      // handler and its count stays 0.
      t->onValueChanged().Add(&c->gameObject(), [this, counter](bool) {
        ++counter->clicks;
        ++_clicks;
      });
    }
  }
}

void ButtonDump::Watch(World& world) {
  // The total in _clicks is left alone, so it can exceed the sum of the remaining entries.
  std::erase_if(_watched, [](const std::unique_ptr<Watched>& w) { return w->control.IsNone(); });
  WatchAll<UIButton>(world);
  WatchAll<CustomButton>(world);
  WatchAll<UIToggle>(world);
  WatchAll<UISlider>(world);
}

void ButtonDump::Fill(World& world, StateDump& dump) const {
  nlohmann::json ui = nlohmann::json::object();
  auto* events = world.GetSystem<UIEventSystem>();
  GameObject* selected = events ? events->currentSelected().Get() : nullptr;
  ui["selected"] = selected ? ObjectPath(*selected) : std::string();
  ui["clicks"] = _clicks;
  nlohmann::json buttons = nlohmann::json::object();
  for (const auto& w : _watched) {
    Component* c = w->control.Get();
    // The control may have been destroyed since the last Watch.
    if (!c) continue;
    auto [kind, reachable] = Describe(c);
    nlohmann::json entry = {{"kind", kind},
                            {"clicks", w->clicks},
                            {"interactable", reachable},
                            {"enabled", reachable},
                            {"active", c->gameObject().activeInHierarchy()}};
    if (auto* rect = c->gameObject().GetComponent<UIRect>()) {
      glm::vec2 corners[4];
      rect->ScreenCorners(corners);
      // The smallest and largest corner coordinates give an upright box even for a turned control.
      // Corners from (100,200) to (300,260) give left 100, bottom 200, width 200 and height 60.
      glm::vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
      glm::vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
      glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
      entry["x"] = centre.x;
      entry["y"] = centre.y;
      entry["rect"] = {{"left", lo.x}, {"bottom", lo.y}, {"width", hi.x - lo.x}, {"height", hi.y - lo.y}};
    }
    buttons[ObjectPath(c->gameObject())] = entry;
  }
  ui["buttons"] = buttons;
  dump.SetRaw("ui", ui.dump());
}

}  // namespace wf
