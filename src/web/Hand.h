// Hand: the player's visible hands. Owns the current left and right hand models (skins) and
// switches the hand between idle and attack (shooting or holding the web) by animation
// parameters and a short turn of the left model.
#pragma once
#include <string>
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Animator;
class HandSkin;

enum class HandAction { idle = 0, attack = 1 };

class Hand : public Behaviour {
  WF_COMPONENT(Hand)

 public:
  static constexpr float ROTATE_TIME = 0.15f;
  static inline const glm::vec3 ATTACK_ANGLES{345.04f, 182.9f, 140.2f};
  static inline const glm::vec3 IDLE_ANGLES{345.04f, 175.04f, 127.11f};

  void ChangeAction(HandAction action);
  // Replaces the model by a new one made from the template, at the old one's place; returns it.
  HandSkin* SetLeftHandSkin(const Prefab& handTemplate);
  HandSkin* SetRightHandSkin(const Prefab& handTemplate);

  HandAction handAction() const { return _handAction; }
  Animator* handAnimator() const;
  HandSkin* leftHand() const;
  HandSkin* rightHand() const;

 private:
  HandSkin* ReplaceSkin(Ref<HandSkin>& slot, const Prefab& handTemplate, const char* name);
  void Turn(const glm::vec3& angles);

  Ref<Animator> _handAnimator;
  Ref<HandSkin> _leftHand;
  Ref<HandSkin> _rightHand;
  std::vector<std::string> character_anim_parameter{"Idle", "Attack"};
  HandAction _handAction = HandAction::idle;
  TweenHandle _handRotateTween;
};

}  // namespace wf

WF_ENUM_NAMES(wf::HandAction, {"idle", 0}, {"attack", 1})
