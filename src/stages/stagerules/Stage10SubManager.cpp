/*
 * Lets a caged beast out at target 0 once its fence has moved far enough, and has it bite once.
 * Awake puts Initialize on the stage's initialise list; Initialize records the fence's start and
 * the head to chase, and hooks up the bite trigger. FixedUpdate then watches the door, starts the
 * dash and turns the beast, while OnBite stops the dash and schedules the damage. _isBeastDash and
 * _isBeastAttack are only ever set here, so neither step repeats.
 */
#include "stages/stagerules/Stage10SubManager.h"

#include <cmath>

#include <glm/gtx/norm.hpp>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage10SubManager)

void Stage10SubManager::Describe(ComponentFields<Stage10SubManager>& f) {
  f.RequiredField("_stage", &Stage10SubManager::_stage)
      .RequiredField("_fence", &Stage10SubManager::_fence)
      .RequiredField("_beast", &Stage10SubManager::_beast)
      .RequiredField("_targetPos", &Stage10SubManager::_targetPos)
      .Field("_animCurve", &Stage10SubManager::_animCurve)
      .Field("_animTime", &Stage10SubManager::_animTime)
      .Field("_openPosY", &Stage10SubManager::_openPosY)
      .Field("_openPosX", &Stage10SubManager::_openPosX)
      .Field("_animator", &Stage10SubManager::_animator)
      .RequiredField("_tigerChlidTrigger", &Stage10SubManager::_tigerChlidTrigger)
      .Field("_soundTigerAttack", &Stage10SubManager::_soundTigerAttack)
      .Field("_soundPlayDelay", &Stage10SubManager::_soundPlayDelay);
}

void Stage10SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage10SubManager", gameObject(), "_stage");
}

std::vector<std::string> Stage10SubManager::ConfigurationFaults() const {
  std::vector<std::string> faults;
  const GameStage* s = _stage.Get();
  if (s && (s->targetHumanHubList().empty() || !s->targetHumanHubList().front()))
    faults.emplace_back("_stage: the stage has no target 0; the tiger has no one to chase");
  return faults;
}

// The stage runs its initialise list once, so this runs once.
void Stage10SubManager::Initialize() {
  // Taken before play moves the fence, because IsDoorOpen measures sideways travel from this
  // point.
  if (Transform* fence = _fence.Get()) _fenceInitPos = fence->position();
  GameStage* s = _stage.Get();
  _human = Ref<Human>(s ? s->GetHuman(0) : nullptr);
  HumanChild* head = _human ? _human->GetParts(HumanParts::head) : nullptr;
  _target = Ref<Transform>(head ? &head->transform() : nullptr);
  if (!_target)
    Log::Error("Stage10SubManager " + gameObject().name() + ": " +
               (_human ? "target 0 has no head" : "the stage has no target 0") + "; the tiger stays in its cage");
  if (ChildTrigger* bite = _tigerChlidTrigger.Get())
    bite->AddCallbackOnTriggerEnter(this, [this](Collider& other) { OnBite(other); });
}

bool Stage10SubManager::IsDoorOpen() const {
  const Transform* fence = _fence.Get();
  if (!fence) return false;
  const glm::vec3 p = fence->position();
  // Height is compared as an absolute world y, sideways travel as a distance from the start in
  // either direction. With _openPosY 3, _openPosX 2 and a start at x 5, the door is open at y 3 or
  // above, or at x 3 or below, or at x 7 or above.
  return p.y >= _openPosY || std::abs(p.x - _fenceInitPos.x) >= _openPosX;
}

void Stage10SubManager::FixedUpdate() {
  Transform* target = _target.Get();
  Transform* dest = _targetPos.Get();
  Transform* beast = _beast.Get();
  // TurnToTarget uses the target and the beast unchecked and relies on this return.
  if (!target || !dest || !beast) return;
  const glm::vec3 t = target->position();
  // The destination follows the head on x and z but keeps its own height, so the beast does not
  // climb toward the head.
  dest->SetPosition({t.x, dest->position().y, t.z});
  if (!_isBeastDash && IsDoorOpen()) {
    if (auto* tweens = world().GetSystem<TweenScheduler>())
      _beastMoveTween = tweens->Move(_beast, dest->position(), _animTime)
                            .SetEase(_animCurve)
                            .OnComplete(Ref<Object>(this), [this] {
                              if (Animator* a = _animator.Get()) a->SetBool("isRunning", false);
                            });
    // Set even when there is no scheduler, so the dash is not tried again on each step.
    _isBeastDash = true;
    if (Animator* a = _animator.Get()) a->SetBool("isRunning", true);
  }
  if (_isBeastDash && _human && _human->IsBroken())
    if (Animator* a = _animator.Get()) a->SetBool("isAttacking", false);
  TurnToTarget();
}

void Stage10SubManager::TurnToTarget() {
  Transform* beast = _beast.Get();
  glm::vec3 d = _target->position() - beast->position();
  d.y = 0;
  // With the head straight above or below the beast there is no direction to face, and normalising
  // a zero vector would give NaN. The limit is on the squared length, so it means a distance of
  // 0.00001.
  if (glm::length2(d) < 1e-10f) return;
  glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
  glm::quat from = beast->rotation();
  if (glm::dot(from, look) < 0) look = -look;  // the short way round
  // Each step covers a fixed share of what is left, so the turn slows as it nears the target: a
  // rate of 0.1 would close about a tenth of the gap per step. Blending shortens the quaternion,
  // hence the normalise.
  beast->SetRotation(glm::normalize(glm::lerp(from, look, TURN_RATE)));
}

void Stage10SubManager::OnBite(Collider& other) {
  // Only the first target's body is prey; the tiger bites once.
  if (_isBeastAttack || !gimmick::IsOnLayer(other.gameObject(), "Human1")) return;
  // Set before the delayed damage, so other body parts entering the trigger meanwhile do not start
  // a second bite.
  _isBeastAttack = true;
  if (Animator* a = _animator.Get()) {
    a->SetBool("isRunning", false);
    a->SetBool("isAttacking", true);
  }
  // Stops the beast where it bites instead of letting it slide on to the destination.
  _beastMoveTween.Kill();
  _beastMoveTween = {};
  CatchableObj* bitten = GameDataManager::GetCatchableObj(&other.gameObject());
  // The collider may sit on a child object, so the object that carries its rigid body is tried
  // next.
  if (!bitten)
    if (Rigidbody* body = other.attachedRigidbody())
      bitten = GameDataManager::GetCatchableObj(&body->gameObject());
  if (HumanChild* part = bitten ? bitten->TryGetHumanChild() : nullptr)
    part->SetImpactPos(other.ClosestPointOnBounds(_tigerChlidTrigger->transform().position()));
  // The jaws close, and kill, with the roar: until then the prey still stands, so the attack
  // pose shows before the broken prey sends the tiger back to standing.
  auto closeJaws = [this, bitten = Ref<CatchableObj>(bitten)] {
    if (CatchableObj* c = bitten.Get())
      c->OnDamage(1);
    else if (Human* h = _human.Get())
      h->OnDamage(1);
    if (gimmick::EffectOn()) gimmick::PlayClipOnce(_soundTigerAttack.Get());
  };
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    tweens->DelayedCall(_soundPlayDelay, Ref<Object>(this), closeJaws);
  else
    closeJaws();
}

}  // namespace wf
