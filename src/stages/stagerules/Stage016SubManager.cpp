/*
 * Turns a touch on the lava into a kill. Awake asks the stage to call Initialize, which hooks
 * OnLava to the trigger. OnLava goes from the collider to its catchable part, from there to the
 * enemy, breaks it, and then uses the stage's count to pick a smoke.
 */
#include "stages/stagerules/Stage016SubManager.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage016SubManager)

void Stage016SubManager::Describe(ComponentFields<Stage016SubManager>& f) {
  f.RequiredField("_stage", &Stage016SubManager::_stage)
      .RequiredField("_childTrigger", &Stage016SubManager::_childTrigger)
      .Field("_effectSmokeList", &Stage016SubManager::_effectSmokeList);
}

void Stage016SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage016SubManager", gameObject(), "_stage");
}

void Stage016SubManager::Initialize() {
  // Guards against a second subscription, which would run OnLava twice per touch.
  if (_isInitialize) return;
  _isInitialize = true;
  if (ChildTrigger* t = _childTrigger.Get())
    t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { OnLava(other); });
}

void Stage016SubManager::OnLava(Collider& other) {
  GameObject* key = &other.gameObject();
  // Parts are looked up by the object that holds the rigidbody, which need not be the one that
  // holds the collider.
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  CatchableObj* part = GameDataManager::GetCatchableObj(key);
  Human* enemy = part ? part->TryGetParentHuman() : nullptr;
  // Several parts of one enemy can enter; after the first has broken it, the others stop here.
  if (!enemy || enemy->IsBroken()) return;
  if (part->IsCatch()) part->OnRelease();
  if (enemy->IsCatch()) enemy->OnRelease();
  enemy->OnBreak();
  GameStage* s = _stage.Get();
  // Read after OnBreak, as the index stands for the targets left. With three smokes, counts 0 to 2
  // play one and a count of 3 plays none.
  const int n = s ? s->GetHumanNum() : 0;
  if (n < 0 || n >= static_cast<int>(_effectSmokeList.size())) return;
  if (ParticleEffect* smoke = _effectSmokeList[n].Get()) {
    glm::vec3 at = other.transform().position();
    // Takes x and z from the part but keeps the smoke's own height.
    smoke->transform().SetPosition({at.x, smoke->transform().position().y, at.z});
    smoke->Play();
  }
}

}  // namespace wf
