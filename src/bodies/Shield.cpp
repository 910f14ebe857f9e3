/*
 * Hangs a catchable prop on an enemy's arm, turns the first catch into a timed guard and then lets
 * the prop go. SetUp attaches it and registers listeners with the bearer; OnCatchUnique swaps the
 * bearer's animator, turns bearer and shield toward the player, schedules the end of the guard and
 * calls Release. _isHaveHuman ties these paths together: SetUp sets it last, and both Release and
 * the break listener clear it, so a later catch finds no bearer to put on guard.
 */
#include "bodies/Shield.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Shield)

void Shield::Describe(ComponentFields<Shield>& f) {
  f.Inherit<CatchableObj>()
      .Field("_armJoint", &Shield::_armJoint)
      .Field("_localPos", &Shield::_localPos)
      .Field("_guardAnim", &Shield::_guardAnim);
}

void Shield::SetUp(Transform* parent, Human* human, HumanChild* humanChild) {
  // Strapped on before the first frame: registered and holding its body from here on.
  Initialize();
  _human = Ref<Human>(human);
  if (human) {
    human->SetHaveShield(this);
    // A shield already torn off stays where the web or gravity took it.
    human->AddCallbackOnCatch(this, [this] {
      if (_isHaveHuman) Release();
    });
  }
  if (!humanChild) {
    Log::Info("腕が見つけられないよ");
    return;
  }
  if (SpringJoint* joint = _armJoint.Get()) joint->SetConnectedBody(humanChild->GetRigidbody());
  transform().SetParent(&humanChild->transform());
  // Held as a Ref because the break can come long after this call, when a raw pointer might be
  // stale.
  Ref<Transform> dropParent(parent);
  if (human) {
    // Break listeners also run on damage that did not kill: only a dead bearer drops it.
    human->AddOnBreakCallback(this, [this, dropParent] {
      Human* bearer = _human.Get();
      if (!bearer || !bearer->IsDead() || !_isHaveHuman) return;
      transform().SetParent(dropParent.Get());
      if (Rigidbody* rb = GetRigidbody()) {
        rb->SetIsKinematic(false);
        rb->SetUseGravity(true);
      }
      // Dropped, no longer strapped on: catching it later must not make the corpse guard.
      _isHaveHuman = false;
    });
  }
  glm::quat keep = transform().localRotation();
  transform().SetLocalPosition(_localPos);
  transform().SetLocalRotation(keep);
  // While strapped on, the shield shares the layer of the bearer's parts; OnCatchUnique later
  // moves it to "catchable".
  if (human) gameObject().SetLayer(human->GetChildLayer());
  _isHaveHuman = true;
}

void Shield::CanselGuardEndTween() { _guardEndTween.Kill(); }

void Shield::AddOnCompleteGuardEnd(Object* owner, std::function<void()> onCompleteGuardEnd) {
  if (!_OnCompleteGuardEnd) _OnCompleteGuardEnd = std::make_unique<CallbackList<>>();
  if (owner)
    _OnCompleteGuardEnd->Add(Ref<Object>(owner), std::move(onCompleteGuardEnd));
  else
    _OnCompleteGuardEnd->Add(std::move(onCompleteGuardEnd));
}

// Once the bearer no longer resolves, the pending guard end is dropped, so its listeners are not
// raised.
void Shield::UpdateUnique() {
  if (!_human) _guardEndTween.Kill();
}

void Shield::OnCatchUnique() {
  Human* human = _human.Get();
  if (!_isHaveHuman || !human) return;
  // Must be read before the guard controller goes in: the delayed call puts this one back.
  _beforeAnimator = human->GetCurrentAnimatorController();
  human->EnableAnimation();
  human->SetAnimatorController(_guardAnim);
  human->SetIsCanChaneAction(false);

  Transform* bearerParent = human->transform().parent();
  if (Transform* player = GameDataManager::GetPlayerTransform()) {
    // Each turn aims at the player's x and z but at the object's own height, so nothing tips over.
    // A player at (2, 5, 3) above a parent at (2, 0, 3) leaves no horizontal direction, and that
    // turn is skipped.
    const glm::vec3 target = player->position();
    auto faceHorizontally = [&](Transform& t) {
      glm::vec3 p = t.position();
      if (glm::length(glm::vec2(target.x - p.x, target.z - p.z)) > 1e-5f) t.LookAt({target.x, p.y, target.z});
    };
    if (bearerParent) faceHorizontally(*bearerParent);
    faceHorizontally(transform());
  }
  const glm::vec3 base = bearerParent ? bearerParent->position() : human->transform().position();
  // One unit ahead and one up along the shield's axes as just turned. The half turn has to follow:
  // done first, it would reverse forward() and place the shield on the side away from the player.
  transform().SetPosition(base + transform().forward() + transform().up());
  transform().SetLocalRotation(transform().localRotation() * Euler::ToQuat({0, 180, 0}));

  if (auto* tweens = world().GetSystem<TweenScheduler>()) {
    Ref<Human> bearer(human);
    _guardEndTween = tweens
                         ->DelayedCall(GUARD_TIME, Ref<Object>(this),
                                       [this, bearer] {
                                         // The animator and the permission to act are restored
                                         // before the listeners run, so they find the bearer out
                                         // of its guard.
                                         if (Human* h = bearer.Get()) {
                                           h->SetAnimatorController(_beforeAnimator);
                                           h->SetIsCanChaneAction(true);
                                         }
                                         if (_OnCompleteGuardEnd) _OnCompleteGuardEnd->Raise();
                                       })
                         .SetLink(Ref<GameObject>(&gameObject()));
  }
  Release();
  if (Rigidbody* rb = GetRigidbody()) rb->SetExcludeLayers(0);
  gameObject().SetLayer(Layers::NameToLayer("catchable"));
}

void Shield::Release() {
  Human* human = _human.Get();
  if (human) human->SetHaveShield(nullptr);
  if (Rigidbody* rb = GetRigidbody()) {
    rb->SetConstraints(0);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
  }
  // Becomes a sibling of the bearer and stops moving with the arm; with no bearer left it gets no
  // parent.
  transform().SetParent(human ? human->transform().parent() : nullptr);
  _isHaveHuman = false;
}

}  // namespace wf
