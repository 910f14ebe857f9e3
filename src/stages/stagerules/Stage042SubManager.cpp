/*
 * Links a one-time switch to a hammer's move. InitializeUnique hooks OnSwitch to the trigger;
 * OnSwitch accepts a catchable, sets _isShot, changes the switch and starts the hammer's tween.
 * That tween is kept in the inherited _tweenList rather than in a field of its own.
 */
#include "stages/stagerules/Stage042SubManager.h"

#include "bodies/CatchableObj.h"
#include "bodies/ChildTrigger.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Drawable.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage042SubManager)

void Stage042SubManager::Describe(ComponentFields<Stage042SubManager>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_switchTrigger", &Stage042SubManager::_switchTrigger)
      .Field("_switchRenderer", &Stage042SubManager::_switchRenderer)
      .Field("_onSwitchMaterial", &Stage042SubManager::_onSwitchMaterial)
      .Field("_moveY", &Stage042SubManager::_moveY)
      .RequiredField("_woodHammer", &Stage042SubManager::_woodHammer)
      .Field("_woodPosY", &Stage042SubManager::_woodPosY)
      .Field("_duration", &Stage042SubManager::_duration)
      .Field("_animCurve", &Stage042SubManager::_animCurve);
}

void Stage042SubManager::InitializeUnique() {
  if (ChildTrigger* t = _switchTrigger.Get())
    t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { OnSwitch(other); });
}

void Stage042SubManager::OnSwitch(Collider& other) {
  // Without this, each further entry would sink the switch again and start another tween on the
  // hammer.
  if (_isShot) return;
  GameObject* key = &other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  // Either the rigidbody's object or the collider's own may be the registered catchable; anything
  // else leaves the switch unpressed.
  if (!GameDataManager::GetCatchableObj(key) && !GameDataManager::GetCatchableObj(&other.gameObject())) return;
  _isShot = true;
  // The renderer and the material are both optional; if one is missing, the switch still works but
  // keeps its look.
  if (Drawable* r = _switchRenderer.Get(); r && _onSwitchMaterial) r->SetSharedMaterial(_onSwitchMaterial);
  if (ChildTrigger* t = _switchTrigger.Get()) {
    glm::vec3 p = t->transform().position();
    t->transform().SetPosition({p.x, p.y - _moveY, p.z});
  }
  // _woodPosY is the height to reach, not a distance. The default InQuad ease speeds up like a
  // fall: going from 4 to 0 in 0.4 s, the hammer has dropped just 1 after 0.2 s.
  if (auto* tweens = world().GetSystem<TweenScheduler>(); tweens && _woodHammer)
    _tweenList.push_back(tweens->MoveY(_woodHammer, _woodPosY, _duration).SetEase(_animCurve));
}

}  // namespace wf
