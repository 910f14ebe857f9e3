// Human: an enemy body. A ragdoll of HumanChild parts driven either by its animator (standing,
// walking, attacking) or by physics (caught, thrown, falling, dead), with an invisible ghost
// skeleton that keeps playing the current action. Owns the hit points, invincibility frames,
// death, the animated/ragdoll switch, a short memory of bodies resting against it and the
// configuration of its parts; its own parts keep the hit points and invincibility (HumanHealth),
// the head turning (HumanLook) and the callback lists the rest of the game hooks into
// (HumanEvents).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bodies/CatchableObj.h"
#include "bodies/HumanEvents.h"
#include "bodies/HumanHealth.h"
#include "bodies/HumanLook.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"

namespace wf {

class Animator;
class MeshRenderer;
class Collider;
class CameraImpulseSource;
class AudioSource;
class ChildTrigger;
class HumanChild;
class HumanPartsFollow;
class BreakableHumanoidParts;
class Shield;

enum class HumanParts {
  none = 0,
  head = 1,
  handL = 2,
  handR = 3,
  footL = 4,
  footR = 5,
  body = 6,
  waist = 7,
  forearmL = 8,
  forearmR = 9,
};

}  // namespace wf

WF_ENUM_NAMES(wf::HumanParts, {"none", 0}, {"head", 1}, {"handL", 2}, {"handR", 3}, {"footL", 4}, {"footR", 5},
              {"body", 6}, {"waist", 7}, {"forearmL", 8}, {"forearmR", 9})

namespace wf {

class Human : public CatchableObj {
  WF_COMPONENT(Human)
 public:
  static constexpr int MUTEKI_STEPS = 30;
  static constexpr float STAY_OBJECT_TIME = 0.15f;
  static constexpr float FLINCH_TIME = 1.5f;

  bool IsDead() const { return _isBroken; }
  void EnableAnimation();
  void DesableAnimation();
  bool IsEnableAnimation() const;
  // The flag is kept for callers; it changes nothing.
  void SetAnimatorController(const AssetRef<AnimatorController>& _animeController, bool isNeko = false);
  AssetRef<AnimatorController> GetCurrentAnimatorController() const;
  void Flinch();
  void SetFlinchAnim(const AssetRef<AnimatorController>& animFlinch) { _animFlinch = animFlinch; }

  // Forwarded to the parts follower; with none they do nothing / read false.
  HumanPartsFollow* GetPartsFollow() const;
  void SetIsPartsFollow(bool isFollow);
  bool IsFollow() const;
  bool IsFollowBaseLock() const;
  void SetFollowBasePos(const glm::vec3& pos, bool isMove);
  void AddOnStand(Object* owner, std::function<void()> callback);

  Transform* GetGhost() const;
  void SetParts(HumanParts key, HumanChild* parts);
  HumanChild* GetParts(HumanParts key) const;
  void PartsActiion(const HumanPartsAction& partsActiion);
  void ChangePartsMass();
  void SetStayObjectDic(GameObject& body);
  bool IsStayObject(const GameObject& body) const;
  void SetImpactPos(const glm::vec3& pos) { _health.SetImpactPos(pos); }
  glm::vec3 GetImpactPos() const { return _health.GetImpactPos(); }
  void InitMaxHp(int maxHP) { _health.InitMaxHp(maxHP); }
  void SetToughness(float toughness) { _health.SetToughness(toughness); }
  // Falls with time in the air; never below 0.001.
  float GetToughness() const { return _health.GetToughness(); }

  bool IsGround() const { return _health.IsGround(); }
  void SetIsGround(bool isGround) { _health.SetIsGround(isGround); }
  void SetIsOtherCatch(bool on) { _isOtherCatch = on; }
  bool IsOtherCatch() const { return _isOtherCatch; }
  void SetHaveShield(Shield* shield);
  Shield* GetHaveShield() const;
  void SetIsCanGuard(bool on) { _isCanGuard = on; }
  bool IsCanGuard() const { return _isCanGuard; }
  void SetIsCanChaneAction(bool on) { _isCanChaneAction = on; }
  bool IsCanChaneAction() const { return _isCanChaneAction; }
  void SetChildLayer(int layer) { _childLayer = layer; }
  int GetChildLayer() const { return _childLayer; }
  void ActiveLookPlayer(Transform* player) { _look.ActiveLookPlayer(player); }
  Transform* GetLookPlayer() const { return _look.GetLookPlayer(); }
  void SetPos(const glm::vec3& pos);
  void SetScale(const glm::vec3& scale);
  Transform* GetBasePos() const { return _basePos.Get(); }

  bool IsVisible() const { return _isVisible; }
  int MaxHP() const { return _health.MaxHP(); }
  int HP() const { return _health.HP(); }
  int MutekiTime() const { return _health.MutekiTime(); }
  float FallTime() const { return _health.FallTime(); }
  bool IsFallable() const { return _isFallable; }
  void SetIsFallable(bool on);
  bool IsFloorDead() const { return _health.IsFloorDead(); }
  void SetIsFloorDead(bool on) { _health.SetIsFloorDead(on); }
  bool InitIsFloorDead() const { return _health.InitIsFloorDead(); }
  void SetInitIsFloorDead(bool on) { _health.SetInitIsFloorDead(on); }
  bool IsLog() const { return _isLog; }
  void SetIsLog(bool on) { _isLog = on; }
  bool IsLook() const { return _look.IsLook(); }
  void SetIsLook(bool on) { _look.SetIsLook(on); }

  void AddCallbackOnCatch(Object* owner, std::function<void()> callback);
  void AddCallbackOnRelease(Object* owner, std::function<void()> callback);
  void AddCallbackOnDesableAnimation(Object* owner, std::function<void()> callback);
  void AddCallbackChangePartsMass(Object* owner, std::function<void()> callback);
  void AddCallbackOnFlinch(Object* owner, std::function<void()> callback);
  void AddCallbackOnFlinchEnd(Object* owner, std::function<void()> callback);
  void AddCallbackOnPartsActiion(Object* owner, std::function<void(const HumanPartsAction&)> callback);
  void AddOnDamage(Object* owner, std::function<void(float)> callback);
  CallbackList<>::Id AddActionChangeWaitCallBack(Object* owner, std::function<void()> callback);
  void RemoveActionChangeWaitCallBack(CallbackList<>::Id callback);

  // The goal a looker turns to, relative to its rest orientation, as (pitch, yaw) in degrees
  // after normalising into (-180, 180] and clamping to the head-turn ellipse.
  static glm::vec2 ClampLookAngles(float pitch, float yaw) { return HumanLook::ClampLookAngles(pitch, yaw); }

 protected:
  void StartUnique() override;
  void UpdateUnique() override;
  void FixedUpdateUnique() override;
  void OnCatchUnique() override;
  void OnReleaseUnique() override;
  void OnBreakUnique() override;
  void OnDamageUnique(int damage) override;
  CatchableObj* GetAlternateUnique() override;

 private:
  // The renderer side lives in HumanRender.cpp, away from the physics headers.
  static void DescribeRenderers(ComponentFields<Human>& f);
  void ApplyDieMaterial();
  void StandUp();
  static bool EffectOn();
  void PlayEffect(const glm::vec3& position, int type);

  Ref<Animator> _animator;
  Ref<Animator> _ghostAnimator;
  std::vector<Ref<MeshRenderer>> _skinRenderers;
  std::vector<Ref<BreakableHumanoidParts>> _breakableHumanoidParts;
  MaterialRef _dieMaterial;
  Ref<Collider> _collider;
  Ref<CameraImpulseSource> _impulseSource;
  int _childLayer = 20;
  Ref<Transform> _basePos;
  Ref<HumanPartsFollow> _humanPartsFollow;
  Ref<AudioSource> _audioSouce;
  std::vector<AssetRef<AudioClip>> _listAudioClip;
  Ref<ChildTrigger> _visibleEventTrigger;
  Ref<Transform> _basePosChild;
  std::vector<Ref<Transform>> _listScalear;
  std::unique_ptr<std::map<HumanParts, Ref<HumanChild>>> _humanPartsDictionary;
  std::vector<std::pair<Ref<GameObject>, float>> _stayObjectDic;
  bool _isOtherCatch = false;
  bool _isVisible = true;
  Ref<Shield> _haveShield;
  bool _isCanGuard = true;
  AssetRef<AnimatorController> _animFlinch;
  bool _isCanChaneAction = true;
  bool _isFallable = true;
  bool _isLog = false;
  // The parts.
  HumanHealth _health;
  HumanLook _look;
  HumanEvents _events;
};

}  // namespace wf
