/*
 * Wires level data to HangingHand: Awake queues Initialize on the stage, which hands the joint,
 * trigger and shared state to HangFirstTarget.
 */
#include "stages/stagerules/Stage14SubManager.h"

#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage14SubManager)

void Stage14SubManager::Describe(ComponentFields<Stage14SubManager>& f) {
  // _handLChild alone is not required, so Initialize may pass it on as null.
  f.RequiredField("_stage", &Stage14SubManager::_stage)
      .Field("_handLChild", &Stage14SubManager::_handLChild)
      .RequiredField("_springjointL", &Stage14SubManager::_springjointL)
      .RequiredField("_jointLBreakTrigger", &Stage14SubManager::_jointLBreakTrigger)
      .Check([](const Stage14SubManager& m) { return CheckStageTargets(m._stage.Get(), 1, "_stage"); });
}

void Stage14SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage14SubManager", gameObject(), "_stage");
}

void Stage14SubManager::Initialize() {
  // Set before the hang, so even a nested call returns here.
  if (_isInitialize) return;
  _isInitialize = true;
  // IsCatch reads this same _state object, so keep it in place afterwards.
  HangingHand::HangFirstTarget(*this, "Stage14SubManager", _stage.Get(), _springjointL.Get(),
                               _jointLBreakTrigger.Get(), _handLChild.Get(), _state);
}

}  // namespace wf
