/*
 * Runs one stage from set-up to its single clear report. Initialize fills the live target list
 * from the enemy hubs; a target leaves it through its break callback or, when destroyed unbroken,
 * in Update. Once the list is empty, Update latches the clear and calls the callback. Before
 * Initialize, Update does nothing, so the still empty list does not count as a clear.
 */
#include "stages/GameStage.h"

#include <algorithm>
#include <cmath>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "feedback/MaterialManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "stages/StageTargets.h"
#include "web/Player.h"

namespace wf {

void GameStage::Describe(ComponentFields<GameStage>& f) {
  f.Field("_stageId", &GameStage::_stageId);
  f.Field("_isGimmickKill", &GameStage::_isGimmickKill);
  f.Field("_targethumanhubList", &GameStage::_targethumanhubList);
  f.Field("_HumanHandyList", &GameStage::_HumanHandyList);
  f.Field("_rafConstraints", &GameStage::_rafConstraints);
  f.Field("_backGroundColor", &GameStage::_backGroundColor);
  f.Field("_isMainLight", &GameStage::_isMainLight);
  f.Field("_lookAtTarget", &GameStage::_lookAtTarget);
}
WF_REGISTER_COMPONENT(GameStage)

namespace {
// The stage loader needs a GameStage at the root of every stage template.
[[maybe_unused]] const bool kStageRootRule = (AssetDatabase::RequireRootComponent("stages", "GameStage"), true);
}  // namespace

void GameStage::Awake() { _initializer.Init(this, this); }

void GameStage::Initialize() {
  // The flag goes up before any callback runs, so a nested call from the initialise list returns
  // here instead of gathering the targets twice.
  if (_isInitialize) return;
  _isInitialize = true;
  _targethumanList.clear();

  _targethumanList =
      StageTargets::Gather(_targethumanhubList, _rafConstraints.Get(), nullptr, [this](Human& human) {
        Ref<Human> ref(&human);
        // A break may be reported more than once; removing an absent human does nothing.
        human.AddOnBreakCallback(this, [this, ref] {
          auto it = std::find(_targethumanList.begin(), _targethumanList.end(), ref);
          if (it != _targethumanList.end()) _targethumanList.erase(it);
        });
      });
  StageTargets::HoldProps(*this, _HumanHandyList, _targethumanList);

  // Callbacks find the targets gathered, but the gimmick-kill flag and a fallback look-at point
  // are set only afterwards. Clearing the list drops them after their one run.
  _initializer.OnInitialize.Raise();
  _initializer.OnInitialize.Clear();

  int gimmickKill = SaveDataManager::Store().GetInt("Gimmick_Kill", 1);
  GameDataManager::SetGimmickKill(_isGimmickKill && gimmickKill == 1);

  if (MaterialManager* materials = MaterialManager::instance()) {
    // Clamping first keeps the result within a byte: 0.5 gives 128, and 1.7 gives 255 instead of
    // wrapping round.
    auto channel = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    materials->SetBackGroundColor({channel(_backGroundColor.r), channel(_backGroundColor.g),
                                   channel(_backGroundColor.b), channel(_backGroundColor.a)});
    materials->SetEnableMainLight(_isMainLight);
  }

  // With no point configured, a child 1.8 above the stage's origin takes its place.
  if (!_lookAtTarget) {
    GameObject* look = world().CreateObject("lookAtTarget", &transform());
    look->transform().SetLocalPosition(glm::vec3(0.0f, 1.8f, 0.0f));
    _lookAtTarget = Ref<Transform>(&look->transform());
  }
  if (Player* player = GameDataManager::GetPlayer()) player->SetLookAtTarget(_lookAtTarget.Get(), false);
}

Human* GameStage::GetHuman(int index) const {
  // A target destroyed since the last Update is still listed and yields null, so callers must
  // check even an index below GetHumanNum().
  if (index < 0 || index >= static_cast<int>(_targethumanList.size())) return nullptr;
  return _targethumanList[static_cast<size_t>(index)].Get();
}

int GameStage::GetHumanNum() const { return static_cast<int>(_targethumanList.size()); }

void GameStage::Update() {
  if (!_isInitialize) return;
  // A target destroyed without breaking no longer holds the clear back.
  std::erase_if(_targethumanList, [](const Ref<Human>& h) { return !h; });
  // A stage that gathered no targets clears on its first Update after Initialize.
  if (!_targethumanList.empty() || _isClear) return;
  _isClear = true;
  if (_onCliearCallback) _onCliearCallback();
}

std::vector<FieldProblem> CheckStageTargets(const GameStage* stage, size_t needed, const std::string& field) {
  // With needed 2 and one hub listed, the problem reads "needs 2 stage targets, but the stage
  // lists 1".
  if (!stage || stage->targetHumanHubList().size() >= needed) return {};
  const size_t has = stage->targetHumanHubList().size();
  return {{field, "needs " + std::to_string(needed) + (needed == 1 ? " stage target" : " stage targets") +
                      ", but the stage lists " + std::to_string(has)}};
}

}  // namespace wf
