// GimmickMagma: a lava pool. An enemy whose body part falls into it dies (once), and a puff of
// smoke rises where it went in; the pool kills no more enemies than it has smoke effects.
#pragma once
#include <vector>

#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;
class ParticleEffect;
class Human;
class AudioSource;

class GimmickMagma : public Behaviour, public GimmickState {
  WF_COMPONENT(GimmickMagma)
 public:
  const char* GimmickKind() const override { return "GimmickMagma"; }
  std::string GimmickStateName() const override;
  Transform* GimmickTransform() override;
  int ShowSmokeNum() const { return _showSmokeNum; }

  void Initialize();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void TryPlaySmoke(Collider& other);

  InterfaceReference<IInitializer> _iInitializer;
  Ref<ChildTrigger> _childTrigger;
  std::vector<Ref<ParticleEffect>> _effectSmokeList;
  bool _isInitialize = false;
  int _showSmokeNum = 0;
  std::vector<Ref<Human>> _humanList;
  // Optional: hisses each time an enemy goes in.
  Ref<AudioSource> _soundSmoke;
};

}  // namespace wf
