/*
 * Joint breaks, trigger entries and the death of a listed human all lead to TryStartAttack. It
 * latches _isAttack, starts the animation and lets FixedUpdate count _attackDuration down to the
 * moment the attack object is switched on. The latch is not cleared here, so further events change
 * nothing.
 */
#include "stages/gimmicks/Crab.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "platform/anim/Animator.h"
#include "platform/scene/World.h"

namespace wf {

WF_REGISTER_COMPONENT(Crab)

void Crab::Describe(ComponentFields<Crab>& f) {
  f.Field("_childTrigger", &Crab::_childTrigger)
      .Field("_listChildTrigger", &Crab::_listChildTrigger)
      .Field("_animator", &Crab::_animator)
      .RequiredField("_attackRect", &Crab::_attackRect)
      .Field("_attackDuration", &Crab::_attackDuration)
      .Field("_listHuman", &Crab::_listHuman);
}

void Crab::Awake() {
  for (Ref<HumanHub>& hubRef : _listHuman) {
    HumanHub* hub = hubRef.Get();
    if (!hub) continue;
    Ref<HumanHub> h(hub);
    // The hub is held as a Ref and resolved inside the callback, so one that is gone by then is
    // skipped.
    hub->AddOnInitialize(this, [this, h] {
      if (HumanHub* live = h.Get())
        if (Human* human = live->GetActiveHuman()) human->AddOnBreakCallback(this, [this] { TryStartAttack(); });
    });
  }
}

void Crab::Start() {
  if (ChildTrigger* t = _childTrigger.Get()) t->AddCallbackOnJointBreak(this, [this](float) { TryStartAttack(); });
  for (Ref<ChildTrigger>& t : _listChildTrigger)
    if (ChildTrigger* trigger = t.Get())
      trigger->AddCallbackOnTriggerEnter(this, [this](Collider&) { TryStartAttack(); });
  if (GameObject* rect = _attackRect.Get()) rect->SetActive(false);
  _isStepOn = false;
}

void Crab::TryStartAttack() {
  if (_isAttack) return;
  _isAttack = true;
  if (Animator* a = _animator.Get()) a->SetBool("isAttacking", true);
  _isStepOn = true;
}

void Crab::FixedUpdate() {
  if (!_isStepOn) return;
  _attackDuration -= world().time().fixedDeltaTime;
  // The timer is not reset, so each step after it runs out calls SetActive(true) again.
  if (_attackDuration <= 0)
    if (GameObject* rect = _attackRect.Get()) rect->SetActive(true);
}

}  // namespace wf
