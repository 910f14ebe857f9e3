/*
 * Plays pooled effects by type and creates ropes for missed shots. The effect type is the index
 * into _listEffecs, so the list order has to match the enum values. Initialize must run before
 * StopAllEffect has any effect, and playing an effect shows a pool again that StopAllEffect has
 * hidden. Ropes are built on the hand, moved to the stage and kept in _missRopeList, oldest first.
 */
#include "feedback/EffectManager.h"

#include <string>

#include "feedback/Effects.h"
#include "feedback/MissRope.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace wf {

Ref<EffectManager> EffectManager::_instance;

void EffectManager::Describe(ComponentFields<EffectManager>& f) {
  f.Field("_missRope", &EffectManager::_missRope).Field("_listEffecs", &EffectManager::_listEffecs);
}
WF_REGISTER_COMPONENT(EffectManager)

namespace {
std::string TypeName(effectType type) {
  for (auto& [name, value] : EnumNames<effectType>::Table())
    if (value == static_cast<int>(type)) return name;
  // A value without a name is still logged, as its number.
  return std::to_string(static_cast<int>(type));
}
}  // namespace

void EffectManager::Awake() {
  // The first instance stays; a later one destroys its own object and leaves _instance alone.
  if (_instance && _instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void EffectManager::Initialize() {
  if (_isInitialize) return;
  // Has to be set before StopAllEffect, which returns at once while the flag is false.
  _isInitialize = true;
  _missRopeList.clear();
  StopAllEffect();
}

void EffectManager::StopAllEffect() {
  if (!_isInitialize) return;
  for (auto& pool : _listEffecs) {
    if (!pool) continue;
    pool->StopAllEffect();
    pool->gameObject().SetActive(false);
  }
  for (auto& rope : _missRopeList)
    if (rope) world().Destroy(&rope->gameObject());
  _missRopeList.clear();
}

void EffectManager::PlayEffect(const glm::vec3& position, effectType type) {
  const int t = static_cast<int>(type);
  // A type outside the list is logged, while an empty slot inside it is passed over silently
  // further down.
  if (t < 0 || t >= static_cast<int>(_listEffecs.size())) {
    Log::Info("存在しない番号です：" + TypeName(type) + ", " + std::to_string(t) +
              ", _listEffecs.Count:" + std::to_string(_listEffecs.size()));
    return;
  }
  Effects* pool = _listEffecs[static_cast<size_t>(t)].Get();
  if (!pool) return;
  // StopAllEffect leaves the pool inactive, so it is activated before it plays.
  pool->gameObject().SetActive(true);
  pool->PlayEffect(position);
}

MissRope* EffectManager::PlayMissRope(Transform& startPos, const glm::vec3& endPos, float waitTime,
                                      const MaterialRef& material) {
  if (!_missRope) {
    Log::Error("EffectManager \"" + gameObject().name() + "\": _missRope has no template");
    return nullptr;
  }
  GameObject* obj = world().Instantiate(*_missRope, &startPos);
  MissRope* rope = obj ? obj->GetComponent<MissRope>() : nullptr;
  if (!rope) {
    Log::Error("EffectManager: template \"" + _missRope.name() + "\" has no MissRope");
    // The object was already created, so it is removed here instead of being left on the hand.
    if (obj) world().Destroy(obj);
    return nullptr;
  }
  Transform& t = obj->transform();
  // The rope is first put exactly on the hand, because LookAt aims from the current position. This
  // comes before the move to the stage, while local zero still means the hand.
  t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  t.SetLocalPosition(glm::vec3(0.0f));
  t.LookAt(endPos);
  t.SetLocalPosition(glm::vec3(0.0f));
  // The rope belongs to the stage: it goes when the stage goes, not with the hand.
  t.SetParent(GameDataManager::GetStageTransform(), true);
  rope->SetUp(startPos, waitTime, material);

  // Makes room before the new rope is added: with A and B in the list, C pushes out A and leaves B
  // and C.
  if (_missRopeList.size() > 1) {
    Ref<MissRope> oldest = _missRopeList.front();
    _missRopeList.erase(_missRopeList.begin());
    // The oldest rope may already be gone, in which case only its list entry is dropped.
    if (oldest) world().Destroy(&oldest->gameObject());
  }
  _missRopeList.push_back(rope);
  return rope;
}

}  // namespace wf
