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

namespace wf {

namespace {
std::string PathOf(const GameObject& obj) {
  std::string path = obj.name();
  for (Transform* p = obj.transform().parent(); p; p = p->parent())
    path = p->gameObject().name() + "/" + path;
  return path;
}
}  // namespace

void ButtonDump::Watch(World& world) {
  std::erase_if(_watched, [](const std::unique_ptr<Watched>& w) { return w->button.IsNone(); });
  std::vector<UIButton*> buttons;
  world.FindComponents(buttons, true);
  for (UIButton* b : buttons) {
    bool known = std::any_of(_watched.begin(), _watched.end(),
                             [b](const std::unique_ptr<Watched>& w) { return w->button == b; });
    if (known) continue;
    auto& w = _watched.emplace_back(std::make_unique<Watched>());
    w->button = b;
    // Bound to the button's object: the handler goes with it, before its entry is dropped.
    b->onClick().Add(&b->gameObject(), [this, counter = w.get()] {
      ++counter->clicks;
      ++_clicks;
    });
  }
}

void ButtonDump::Fill(World& world, StateDump& dump) const {
  nlohmann::json ui = nlohmann::json::object();
  auto* events = world.GetSystem<UIEventSystem>();
  GameObject* selected = events ? events->currentSelected().Get() : nullptr;
  ui["selected"] = selected ? PathOf(*selected) : std::string();
  ui["clicks"] = _clicks;
  nlohmann::json buttons = nlohmann::json::object();
  for (const auto& w : _watched) {
    UIButton* b = w->button.Get();
    if (!b) continue;
    nlohmann::json entry = {{"clicks", w->clicks}, {"interactable", b->IsInteractable()}};
    if (auto* rect = b->gameObject().GetComponent<UIRect>()) {
      glm::vec2 c[4];
      rect->ScreenCorners(c);
      glm::vec2 centre = (c[0] + c[2]) * 0.5f;
      entry["x"] = centre.x;
      entry["y"] = centre.y;
    }
    buttons[PathOf(b->gameObject())] = entry;
  }
  ui["buttons"] = buttons;
  dump.SetRaw("ui", ui.dump());
}

}  // namespace wf
