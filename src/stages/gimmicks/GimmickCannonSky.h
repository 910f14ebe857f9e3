// GimmickCannonSky: a cannon that swallows the first enemy touching its mouth, winds up (its
// body squashes and stretches), and fires the enemy off riding an invisible ball. While a shot
// is under way it ignores the mouth; a non-enemy that touches the mouth first jams it for good.
// Set up by its initialiser (or before its first frame without one); owns its shot sequence.
#pragma once
#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"
#include "stages/gimmicks/SkyCannon.h"

namespace wf {

class GimmickCannonSky : public Behaviour, public GimmickState {
  WF_COMPONENT(GimmickCannonSky)
 public:
  const char* GimmickKind() const override { return "GimmickCannonSky"; }
  std::string GimmickStateName() const override { return _cannon.StateName(); }
  Transform* GimmickTransform() override;
  bool IsShot() const { return _cannon.IsShot(); }
  // The mouth the bot aims enemies at.
  Transform* MouthTransform() const { return _cannon.Mouth(); }

  void Initialize();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  InterfaceReference<IInitializer> _iInitializer;
  SkyCannon _cannon;
  bool _isInitialize = false;
};

}  // namespace wf
