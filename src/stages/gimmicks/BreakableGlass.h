// BreakableGlass: a pane that shatters on any contact and never hurts. Its intact pane and its
// shards are separate objects; breaking swaps them and sends the shards flying with the impact's
// velocity, each a little more scattered than the one before.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;
class Rigidbody;
class AudioSource;
class ParticleEffect;

class BreakableGlass : public Behaviour, public GimmickState {
  WF_COMPONENT(BreakableGlass)
 public:
  const char* GimmickKind() const override { return "BreakableGlass"; }
  std::string GimmickStateName() const override { return _isBroken ? "broken" : "intact"; }
  Transform* GimmickTransform() override;
  bool IsBroken() const { return _isBroken; }
  const std::vector<Ref<Rigidbody>>& Shards() const { return _rigidBodies; }

  void Initialize();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Break(const Collision& collision);
  void SetPartsVelocity(glm::vec3 velocity);

  InterfaceReference<IInitializer> _iInitializer;
  Ref<ChildTrigger> _preBreakGrass;
  Ref<GameObject> _breakParts;
  std::vector<Ref<Rigidbody>> _rigidBodies;
  // Optional: the crash and a spray of glints where the pane was.
  Ref<AudioSource> _soundBreak;
  Ref<ParticleEffect> _effectBreak;
  bool _isInitialize = false;
  bool _isBroken = false;
};

}  // namespace wf
