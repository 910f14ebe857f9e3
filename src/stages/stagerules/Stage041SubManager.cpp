/*
 * Spins the fan and hangs enemy i from joint i, pairing joints, triggers and targets by index.
 * After that the work is done by callbacks: the web's catch reaches OnCatch, which makes the joint
 * break, and the break trigger then runs HangingHand::Free through the shared _isCatch state.
 */
#include "stages/stagerules/Stage041SubManager.h"

#include "bodies/Human.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage041SubManager)

void Stage041SubManager::Describe(ComponentFields<Stage041SubManager>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_fan", &Stage041SubManager::_fan)
      .RequiredField("_ListSpringjoint", &Stage041SubManager::_ListSpringjoint)
      .Field("_duration", &Stage041SubManager::_duration)
      .RequiredField("_jointBreakTriggerList", &Stage041SubManager::_jointBreakTriggerList)
      .Check([](const Stage041SubManager& m) {
        return CheckStageTargets(m._stage.Get(), m._ListSpringjoint.size(), "_ListSpringjoint");
      });
}

void Stage041SubManager::InitializeUnique() {
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (_fan && tweens && _duration > 0)
    _tweenList.push_back(tweens->LocalRotate(_fan, {0, 0, 360}, _duration, RotateMode::FullTurn)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Restart));

  GameStage* s = stage();
  // A missing stage counts as zero targets, so the loop below never touches a null stage. With 3
  // joints and 2 targets the error is logged and joints 0 and 1 are still used.
  const size_t targets = s ? static_cast<size_t>(s->GetHumanNum()) : 0;
  if (targets < _ListSpringjoint.size())
    Log::Error("Stage041SubManager " + gameObject().name() + ": " + std::to_string(_ListSpringjoint.size()) +
               " joints but the stage has " + std::to_string(targets) +
               " targets; the joints past them hold nobody");
  for (size_t i = 0; i < _ListSpringjoint.size() && i < targets; ++i) {
    Human* enemy = s->GetHuman(static_cast<int>(i));
    SpringJoint* joint = _ListSpringjoint[i].Get();
    ChildTrigger* trigger = i < _jointBreakTriggerList.size() ? _jointBreakTriggerList[i].Get() : nullptr;
    if (!enemy || !joint || !HangingHand::Hang(*this, *enemy, *joint, trigger, _isCatch)) continue;
    // Added after Hang, so the rope's first hold does not reach OnCatch; later holds are filtered
    // there by the holding flag.
    enemy->AddCallbackOnCatch(this, [this, i] { OnCatch(i); });
  }
}

void Stage041SubManager::OnCatch(size_t i) {
  SpringJoint* joint = HeldJoint(i);
  if (!joint || _isCatch->holding) return;  // the rope taking the hand back is no catch
  joint->SetBreakForce(0);                  // breaks at the next physics step; its trigger frees the hand
  // Emptying the slot makes HeldJoint return null, so another catch of the same enemy stops at the
  // check above. The slot stays in the list to keep the other indices valid.
  _ListSpringjoint[i] = Ref<SpringJoint>();
}

}  // namespace wf
