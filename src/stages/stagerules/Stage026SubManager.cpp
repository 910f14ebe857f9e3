/*
 * Pushes whatever stays inside two trigger zones. InitializeUnique subscribes both zones to the
 * same Push, with the sign of x reversed for the lower one. Push works out whether the collider
 * belongs to an enemy and picks the bodies to accelerate. TryPlaySmoke stands apart from this path
 * and works from the stage's target count.
 */
#include "stages/stagerules/Stage026SubManager.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage026SubManager)

void Stage026SubManager::Describe(ComponentFields<Stage026SubManager>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_killTriggerOver", &Stage026SubManager::_killTriggerOver)
      .RequiredField("_killTriggerUnder", &Stage026SubManager::_killTriggerUnder)
      .Field("_forceX", &Stage026SubManager::_forceX)
      .Field("_forceY", &Stage026SubManager::_forceY)
      .Field("_effectSmokeList", &Stage026SubManager::_effectSmokeList);
}

void Stage026SubManager::InitializeUnique() {
  // With _forceX 3 and _forceY 1, the upper zone pushes by (3, 1, 0) and the lower one by (-3, 1,
  // 0). The values are read at each call, so a later change to the fields takes effect.
  if (ChildTrigger* t = _killTriggerOver.Get())
    t->AddCallbackOnTriggerStay(this, [this](Collider& c) { Push(c, {_forceX, _forceY, 0}); });
  if (ChildTrigger* t = _killTriggerUnder.Get())
    t->AddCallbackOnTriggerStay(this, [this](Collider& c) { Push(c, {-_forceX, _forceY, 0}); });
}

void Stage026SubManager::Push(Collider& other, const glm::vec3& acceleration) {
  GameObject* key = &other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  CatchableObj* c = GameDataManager::GetCatchableObj(key);
  if (Human* enemy = c ? c->TryGetParentHuman() : nullptr) {
    // Acceleration mode leaves mass out, so light and heavy bodies gain speed alike.
    if (Rigidbody* own = c->GetRigidbody()) own->AddForce(acceleration, ForceMode::Acceleration);
    // The enemy's root body gets the same push as the part. This happens per collider, so an enemy
    // with several parts in the zone has its root pushed once for each.
    if (Rigidbody* root = enemy->GetRigidbody()) root->AddForce(acceleration, ForceMode::Acceleration);
    // Ends here so that the fallback below doesn't push the part a second time.
    return;
  }
  // For everything else, the body must sit on the collider's own object; one found only through
  // attachedRigidbody is not pushed.
  if (Rigidbody* body = other.gameObject().GetComponent<Rigidbody>())
    body->AddForce(acceleration, ForceMode::Acceleration);
}

void Stage026SubManager::TryPlaySmoke(Collider& other) {
  // Looks up the collider's own object, without the step to its rigidbody that Push takes.
  CatchableObj* c = GameDataManager::GetCatchableObj(&other.gameObject());
  Human* enemy = c ? c->TryGetParentHuman() : nullptr;
  GameStage* s = stage();
  if (!enemy || !s) return;
  const int n = s->GetHumanNum();
  // A count with no matching entry plays nothing: with two smokes, only 0 and 1 do.
  if (n < 0 || n >= static_cast<int>(_effectSmokeList.size())) return;
  if (ParticleEffect* smoke = _effectSmokeList[n].Get()) {
    glm::vec3 at = other.transform().position();
    smoke->transform().SetPosition({at.x, smoke->transform().position().y, at.z});
    smoke->Play();
  }
}

}  // namespace wf
