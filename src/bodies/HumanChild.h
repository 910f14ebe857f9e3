// HumanChild: one rigid-body part of an enemy ragdoll (head, waist, limbs). The piece the web
// really catches and the piece that judges impacts: on contact it decides from speeds, its
// enemy's toughness and what it hit whether the enemy takes damage. Forwards catch, release and
// damage to its Human, redistributes masses while held, takes over velocity from the animation,
// keeps itself on its enemy's layer and (the waist) probes the ground below.
#pragma once
#include <glm/glm.hpp>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"

namespace wf {

class BreakableHumanoidParts;

class HumanChild : public CatchableObj {
  WF_COMPONENT(HumanChild)
 public:
  // Masses while the enemy is held: the held part, the rest of the body, without an alternate.
  static constexpr float HELD_PART_MASS = 2.0f;
  static constexpr float OTHER_PART_MASS = 0.7f;
  static constexpr float NO_ALTERNATE_MASS = 0.1f;
  static constexpr float BODY_TO_BODY_RATE = 7 * 0.125f;
  // A dead enemy's part moving this fast comes off as its mesh piece.
  static constexpr float BREAK_OFF_SPEED = 10.0f;

  Human* Gethuman() const { return _parentHuman.Get(); }
  // Also on the enemy.
  void SetImpactPos(const glm::vec3& pos);
  glm::vec3 GetImpactPos() const { return _impactPos; }
  void SetIsPlayImpactEffect(bool isPlayEffect) { _isPlayImpactEffect = isPlayEffect; }
  void SetIsFixMass(bool isFixMass) { _isFixMass = isFixMass; }
  HumanParts GetPartsType() const { return _partsType; }
  BreakableHumanoidParts* GetBreakableParts() const;
  float GetStartMass() const { return _mass; }
  // Only for parts built in code (the asset loader sets both before the creation step).
  void SetParentHuman(Human* human) { _parentHuman = Ref<Human>(human); }
  void SetPartsType(HumanParts type) { _partsType = type; }

  void Awake() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;

 protected:
  void StartUnique() override;
  void UpdateUnique() override;
  void OnCatchUnique() override;
  void OnReleaseUnique() override;
  void OnBreakUnique() override;
  void OnDamageUnique(int damage) override;
  CatchableObj* GetAlternateUnique() override;

 private:
  void OnChangePartsMass();
  void OnDesableAnimation();
  void PlayEffect(const glm::vec3& position, int type);
  void ProbeGround();
  // Hands the part over to its breakable mesh piece when cond holds and nobody holds it.
  void TryBreakOff(bool cond, bool checkAlternate);

  Ref<Human> _parentHuman;
  bool _isDeadable = false;
  Ref<BreakableHumanoidParts> _breakableParts;
  HumanParts _partsType = HumanParts::none;
  float _rayDistance = 1.1f;
  float _rayDistance2 = 1.1f;
  float _mass = 1;
  glm::vec3 _impactPos{0.0f};
  bool _isFixMass = false;
  bool _isPlayImpactEffect = true;
};

}  // namespace wf
