// Stage10SubManager: a tiger in a cage. While the door is shut the tiger only turns to watch the
// first target; once the door is lifted to the open height or slid aside by the open distance it
// dashes at that target, and its bite volume meeting the target's body starts the attack, once:
// the jaws close on it (and kill it) with the roar, a moment later. A plain component that joins
// its stage's initialise list itself.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bodies/ChildTrigger.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Collider;
class GameStage;
class Human;

class Stage10SubManager : public Behaviour {
  WF_COMPONENT(Stage10SubManager)

 public:
  static constexpr float TURN_RATE = 0.1f;

  void Initialize();
  bool IsBeastDash() const { return _isBeastDash; }
  bool IsBeastAttack() const { return _isBeastAttack; }
  // The door counts as open at or above the open height, or the open distance aside of where
  // it stood.
  bool IsDoorOpen() const;
  Human* human() const { return _human.Get(); }
  Transform* fence() const { return _fence.Get(); }
  // Level-data faults the asset validator reports ("<field>: <message>").
  std::vector<std::string> ConfigurationFaults() const;

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override { _beastMoveTween.Kill(); }

 private:
  void OnBite(Collider& other);
  void TurnToTarget();

  Ref<GameStage> _stage;
  Ref<Transform> _fence;
  Ref<Transform> _beast;
  Ref<Transform> _targetPos;
  Ease _animCurve = Ease::InOutQuad;
  float _animTime = 2;
  float _openPosY = 3.5f;
  float _openPosX = 2.5f;
  Ref<Animator> _animator;
  Ref<ChildTrigger> _tigerChlidTrigger;
  Ref<AudioSource> _soundTigerAttack;
  float _soundPlayDelay = 0.3f;
  bool _isBeastDash = false;
  bool _isBeastAttack = false;
  glm::vec3 _fenceInitPos{0.0f};
  Ref<Transform> _target;
  TweenHandle _beastMoveTween;
  Ref<Human> _human;
};

}  // namespace wf
