#include "ui/StageFeedback.h"

#include <algorithm>
#include <cstdint>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/render/Drawable.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "stages/GameStage.h"

namespace wf {

void StageFeedback::Describe(ComponentFields<StageFeedback>& f) {
  f.Field("_killMomentSeconds", &StageFeedback::_killMomentSeconds)
      .Field("_clearMomentSeconds", &StageFeedback::_clearMomentSeconds)
      .Field("_flashSeconds", &StageFeedback::_flashSeconds);
}
WF_REGISTER_COMPONENT(StageFeedback)

void StageFeedback::Update() {
  GameStage* stage = GameDataManager::GetStage();
  if (stage != _stage.Get()) OnStageChanged(stage);
  Advance(world().time().unscaledDeltaTime);
  if (!stage) return;
  WatchHumans(*stage);
  _targets = std::max(_targets, stage->GetHumanNum());
  _targetsLeft = stage->GetHumanNum();
  if (stage->IsClear() && _clearAge < 0) {
    _clearAge = 0;
    ++_clears;
  }
}

void StageFeedback::OnStageChanged(GameStage* stage) {
  _stage = Ref<GameStage>(stage);
  for (Flash& f : _flashes)
    if (Human* h = f.human.Get()) SetFlash(*h, 0);
  _flashes.clear();
  _watched.clear();
  _broken.clear();
  _killMoments.clear();
  _targets = _targetsLeft = 0;
  _stageAge = 0;
  _clearAge = -1;
  // Read once per stage: the stored number moves on at the clear, before the next stage shows.
  bool normal = GameDataManager::GetGameMode() == GameMode::main;
  _stageLabel = stage && normal ? "STAGE " + std::to_string(int64_t{SaveDataManager::GetCurrentStage()} + 1) : "";
}

// Every enemy of the stage, targets or not: each break is a kill moment.
void StageFeedback::WatchHumans(GameStage& stage) {
  _scratch.clear();  // kept between frames: no allocation once it has grown
  // The world's list of humans (kept per type) instead of a walk of the stage's tree each frame;
  // both are in tree order.
  world().FindComponents(_scratch);
  for (Human* h : _scratch) {
    if (!h->transform().IsChildOf(stage.transform())) continue;
    Ref<Human> ref(h);
    if (std::find(_watched.begin(), _watched.end(), ref) != _watched.end()) continue;
    _watched.push_back(ref);
    h->AddOnBreakCallback(this, [this, ref] {
      if (Human* broken = ref.Get()) OnBreak(*broken);
    });
  }
}

void StageFeedback::OnBreak(Human& human) {
  Ref<Human> ref(&human);
  // A break may be reported more than once.
  if (std::find(_broken.begin(), _broken.end(), ref) != _broken.end()) return;
  _broken.push_back(ref);
  ++_kills;
  HumanChild* head = human.GetParts(HumanParts::head);
  glm::vec3 at = head ? head->transform().position() : human.transform().position() + glm::vec3(0, 1.5f, 0);
  _killMoments.push_back({at, 0, _nextSeed++});
  _flashes.push_back({ref, 0});
  SetFlash(human, 1);
}

void StageFeedback::SetFlash(Human& human, float amount) {
  _drawScratch.clear();  // kept between frames, as _scratch
  human.gameObject().GetComponentsInChildren(_drawScratch, true);
  for (Drawable* d : _drawScratch) d->SetFlash(amount);
}

void StageFeedback::Advance(float dt) {
  _stageAge += dt;
  if (_clearAge >= 0) _clearAge += dt;
  for (KillMoment& k : _killMoments) k.age += dt;
  std::erase_if(_killMoments, [&](const KillMoment& k) { return k.age >= _killMomentSeconds; });
  for (Flash& f : _flashes) {
    f.age += dt;
    Human* h = f.human.Get();
    if (!h) continue;
    float t = _flashSeconds > 0 ? std::clamp(1 - f.age / _flashSeconds, 0.0f, 1.0f) : 0;
    SetFlash(*h, t * t);
  }
  std::erase_if(_flashes, [&](const Flash& f) { return !f.human || f.age >= _flashSeconds; });
}

void StageFeedback::Dump(World& world, StateDump& dump) {
  StageFeedback* f = world.FindComponent<StageFeedback>();
  if (!f) return;
  dump.Set("feedback.stageLabel", f->_stageLabel);
  dump.Set("feedback.targets", static_cast<int64_t>(f->_targets));
  dump.Set("feedback.targetsLeft", static_cast<int64_t>(f->_targetsLeft));
  dump.Set("feedback.kills", static_cast<int64_t>(f->_kills));
  dump.Set("feedback.clears", static_cast<int64_t>(f->_clears));
  dump.Set("feedback.killMomentsShowing", static_cast<int64_t>(f->_killMoments.size()));
  dump.Set("feedback.clearShowing", f->_clearAge >= 0 && f->_clearAge < f->_clearMomentSeconds);
}

}  // namespace wf
