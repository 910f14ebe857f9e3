// UIAlphaGroup: fades and silences a whole UI subtree: its alpha multiplies into every graphic
// below it, blocksRaycasts off lets the pointer pass through the subtree to what lies beneath,
// interactable off stops the controls below it from reacting.
#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace wf {

class UIAlphaGroup final : public Component {
  WF_COMPONENT(UIAlphaGroup)

 public:
  float alpha() const { return _alpha; }
  void SetAlpha(float a) { _alpha = a; }
  bool blocksRaycasts() const { return _blocksRaycasts; }
  void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
  bool interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }

  // The product of the alphas of the enabled groups on obj and above it (clamped to 0..1).
  static float GroupAlpha(const GameObject& obj);
  // False when an enabled group on obj or above it lets the pointer through.
  static bool BlocksRaycasts(const GameObject& obj);
  // False when an enabled group on obj or above it is not interactable.
  static bool AllowsInteraction(const GameObject& obj);

 private:
  float _alpha = 1.0f;
  bool _blocksRaycasts = true;
  bool _interactable = true;
};

}  // namespace wf
