/*
 * Each query walks from the object up to the root and folds in every enabled group it meets.
 * Alphas multiply and the flags are and-ed, so a group lower down cannot undo what one above it
 * set.
 */
#include "platform/ui/UIAlphaGroup.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace wf {

void UIAlphaGroup::Describe(ComponentFields<UIAlphaGroup>& f) {
  f.Field("_alpha", &UIAlphaGroup::_alpha)
      .Field("_blocksRaycasts", &UIAlphaGroup::_blocksRaycasts)
      .Field("_interactable", &UIAlphaGroup::_interactable);
}
WF_REGISTER_COMPONENT(UIAlphaGroup)

namespace {
template <class F>
void ForEachGroup(const GameObject& obj, F&& f) {
  for (const GameObject* o = &obj; o; o = o->parent())
    for (auto& c : o->components())
      if (auto* g = dynamic_cast<const UIAlphaGroup*>(c.get()); g && g->enabled()) f(*g);
}
}  // namespace

float UIAlphaGroup::GroupAlpha(const GameObject& obj) {
  float a = 1.0f;
  // Clamped per group rather than at the end: 2.0 under 0.5 gives 0.5, not 1.0.
  ForEachGroup(obj, [&](const UIAlphaGroup& g) { a *= std::clamp(g._alpha, 0.0f, 1.0f); });
  return a;
}

bool UIAlphaGroup::BlocksRaycasts(const GameObject& obj) {
  bool blocks = true;
  ForEachGroup(obj, [&](const UIAlphaGroup& g) { blocks = blocks && g._blocksRaycasts; });
  return blocks;
}

bool UIAlphaGroup::AllowsInteraction(const GameObject& obj) {
  bool on = true;
  ForEachGroup(obj, [&](const UIAlphaGroup& g) { on = on && g._interactable; });
  return on;
}

}  // namespace wf
