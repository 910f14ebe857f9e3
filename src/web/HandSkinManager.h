// HandSkinManager: applies the selected hand skin: swaps both hand models, moves the rope's
// start point onto the new left hand and gives the rope the skin's web material. Owns the skin
// list (the index is the skin id) and stores the choice under "HandSkin".
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "web/HandSkinData.h"

namespace wf {

class Hand;
class InGameManager;

class HandSkinManager : public Behaviour {
  WF_COMPONENT(HandSkinManager)

 public:
  int ExecutionOrder() const override { return -5; }

  // Applies the stored skin.
  void Initialize();
  // A negative id takes the stored skin; any other is stored. Ids off the list fall back to 0.
  void UpdateHandSkin(int handSkinId);
  const std::vector<HandSkinData>& GetListHandSkinData() const { return _listHandSkinData; }

 protected:
  void Awake() override;

 private:
  Ref<InGameManager> _inGameManager;
  Ref<Hand> _hand;
  std::vector<HandSkinData> _listHandSkinData;
  Ref<Transform> _webLineStartPos;
};

}  // namespace wf
