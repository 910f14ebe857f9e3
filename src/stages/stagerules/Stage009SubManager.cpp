/*
 * Looks up the stage's first target when the stage initialises and offers a boost for that
 * target's waist. Awake joins the stage's initialise list, Initialize stores the target, and
 * AddForce does nothing until one is stored.
 */
#include "stages/stagerules/Stage009SubManager.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage009SubManager)

void Stage009SubManager::Describe(ComponentFields<Stage009SubManager>& f) {
  f.RequiredField("_stage", &Stage009SubManager::_stage).Field("_seeSaw", &Stage009SubManager::_seeSaw);
}

void Stage009SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage009SubManager", gameObject(), "_stage");
}

void Stage009SubManager::Initialize() {
  if (_isInitialize) return;
  // Set before the lookup, so a missing target is logged once and not searched for again.
  _isInitialize = true;
  GameStage* s = _stage.Get();
  _human = Ref<Human>(s ? s->GetHuman(0) : nullptr);
  if (!_human) Log::Error("Stage009SubManager " + gameObject().name() + ": the stage has no target 0");
}

void Stage009SubManager::AddForce(const Collision& collision) {
  Human* h = _human.Get();
  if (!h || collision.gameObject().layer() != Layers::NameToLayer("Human1")) return;
  HumanChild* waist = h->GetParts(HumanParts::waist);
  Rigidbody* body = waist ? waist->GetRigidbody() : nullptr;
  if (!body) return;
  glm::vec3 v = body->velocity();
  // A waist at rest or falling gets nothing. Rising at (1, 2, 0), it gets an acceleration of (1,
  // 10, 0), whatever its mass.
  if (v.y <= 0) return;
  body->AddForce({v.x, 5 * v.y, v.z}, ForceMode::Acceleration);
}

}  // namespace wf
