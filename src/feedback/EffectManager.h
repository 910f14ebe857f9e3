// EffectManager: the scene's singleton for pooled particle effects (impacts) and the ropes of
// missed shots. Owns one effect pool per effectType and the list of missed ropes made (at most
// the two latest stay); clears all of them when a stage is torn down.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace wf {

class Effects;
class MissRope;

enum class effectType { impact = 0, impactSmall = 1 };

class EffectManager : public Behaviour {
  WF_COMPONENT(EffectManager)

 public:
  static EffectManager* instance() { return _instance.Get(); }

  // Once: an empty rope list, every pool stopped and hidden.
  void Initialize();
  // Stops and hides every pool and destroys every missed rope (nothing before Initialize).
  void StopAllEffect();
  // Plays the pool of the type at position; a type without a pool is logged and ignored.
  void PlayEffect(const glm::vec3& position, effectType type);
  // A missed-shot rope from the hand toward endPos, flying off after waitTime; returns it.
  MissRope* PlayMissRope(Transform& startPos, const glm::vec3& endPos, float waitTime,
                         const MaterialRef& material);

  bool isInitialize() const { return _isInitialize; }
  const std::vector<Ref<MissRope>>& missRopeList() const { return _missRopeList; }

 protected:
  void Awake() override;

 private:
  AssetRef<Prefab> _missRope;
  std::vector<Ref<Effects>> _listEffecs;
  bool _isInitialize = false;
  std::vector<Ref<MissRope>> _missRopeList;

  static Ref<EffectManager> _instance;
};

}  // namespace wf

WF_ENUM_NAMES(wf::effectType, {"impact", 0}, {"impactSmall", 1})
