// BomBarret: an exploding barrel. A hard enough contact (its own speed plus the other body's)
// breaks it: the blast volume switches on for a moment and throws everything inside away from
// the barrel, breaking what can break, then the barrel hides. Owns its pending hide call.
#pragma once
#include <vector>

#include "bodies/CatchableObj.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ParticleEffect;
class ChildTrigger;
class AudioSource;
class Collider;
class CameraImpulseSource;

class BomBarret : public CatchableObj, public GimmickState {
  WF_COMPONENT(BomBarret)
 public:
  static constexpr float BLAST_SPEED = 10.0f;
  static constexpr float HIDE_AFTER = 0.2f;

  const char* GimmickKind() const override { return "BomBarret"; }
  std::string GimmickStateName() const override { return _isBroken ? "exploded" : "armed"; }
  Transform* GimmickTransform() override { return &transform(); }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void StartUnique() override;
  void OnBreakUnique() override;
  void OnDisableUnique() override;

 private:
  void ExplosionTrigger(Collider& other);
  bool IsNotBom(const GameObject& obj) const;

  Ref<ParticleEffect> _effectExplosion;
  Ref<ChildTrigger> _triggerExplotion;
  Ref<AudioSource> _soundExplotion;
  std::vector<Ref<GameObject>> _listNotBom;
  TweenHandle _bomTween;
  // Optional: shakes the camera when the barrel goes off.
  Ref<CameraImpulseSource> _impulseSource;
  bool _isArmed = false;  // the blast volume is wired (false when it is missing)
};

}  // namespace wf
