#include "stages/StageManager.h"

#include <string>

#include "feedback/EffectManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "stages/GameStage.h"

namespace wf {

void StageManager::Describe(ComponentFields<StageManager>& f) {
  f.Field("_levelBundleList", &StageManager::_levelBundleList);
  f.Field("_endlessBattleList", &StageManager::_endlessBattleList);
}
WF_REGISTER_COMPONENT(StageManager)

namespace {
const StageManager::StageList& EmptyList() {
  static const StageManager::StageList empty;
  return empty;
}
}  // namespace

void StageManager::Iniiialize() {
  if (_isInitialize) return;
  _isInitialize = true;
  _useGameStageList = &GetEnableGameStageList();
  StageLoad();
}

void StageManager::ResetStageBundle() { _useGameStageList = &GetEnableGameStageList(); }

const StageManager::StageList& StageManager::GetEnableGameStageList() const {
  int bundle = SaveDataManager::Store().GetInt("Level_Bundle", 0);
  int count = static_cast<int>(_levelBundleList.size());
  if (bundle >= count) {
    Log::Info("レベルバンドルの値が異常かもです。：" + std::to_string(bundle) + ", " + std::to_string(count));
    bundle = 0;
  } else if (bundle < 0) {
    bundle = 0;  // no stored data produces this; treated as the default bundle
  }
  if (_levelBundleList.empty()) return EmptyList();
  return _levelBundleList[static_cast<size_t>(bundle)].list;
}

GameStage* StageManager::GetCurrentStage() const { return _currentStage.Get(); }

void StageManager::StageLoad() {
  int stageNo = SaveDataManager::GetCurrentStage();
  if (stageNo < 0) stageNo = 0;
  bool endless = GameDataManager::GetGameMode() == GameMode::endlessBattle;

  const AssetRef<Prefab>* chosen = nullptr;
  if (endless) {
    if (_endlessBattleList.empty()) {
      Log::Error("StageManager: _endlessBattleList is empty on " + gameObject().name());
      return;
    }
    chosen = &_endlessBattleList[0];
  } else {
    const StageList& list = _useGameStageList ? *_useGameStageList : GetEnableGameStageList();
    if (list.empty()) {
      Log::Error("StageManager: the stage list of the chosen bundle is empty on " + gameObject().name());
      return;
    }
    chosen = &list[static_cast<size_t>(stageNo) % list.size()];
  }
  if (!*chosen) {
    Log::Error("StageManager: missing stage template in the stage list of " + gameObject().name());
    return;
  }

  GameObject* obj = world().Instantiate(**chosen, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
  if (!obj) return;
  obj->transform().SetParent(&transform(), true);
  obj->transform().SetLocalScale(glm::vec3(1.0f));
  GameStage* stage = obj->GetComponent<GameStage>();
  if (!stage) {
    Log::Error("StageManager: stage template \"" + chosen->name() + "\" has no GameStage at its root");
    world().Destroy(obj);
    return;
  }
  _currentStage = Ref<GameStage>(stage);
  // Only the stage in play reports its clear: a stage already replaced (an undo deletes it and
  // loads a new one in the same frame) must not clear the one that follows it.
  if (!endless)
    stage->SetOnClearCallBack([this, self = Ref<StageManager>(this), mine = Ref<GameStage>(stage)] {
      if (self && mine && _currentStage == mine && !mine->gameObject().IsDestroyRequested()) OnClearCallback();
    });
  stage->Initialize();
  GameDataManager::SetStage(stage);
}

void StageManager::DeleteStage() {
  GameStage* stage = _currentStage.Get();
  if (stage && !stage->gameObject().IsDestroyRequested()) {
    if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
      events->BeforeObjDestroy(stage->transform(), stage->gameObject().tag());
    // Out of play at once: the destroy waits for the frame's end, and the stage loaded in its
    // place (an undo, the next stage) must not share a physics step with the old one's bodies.
    stage->gameObject().SetActive(false);
    world().Destroy(&stage->gameObject());
  }
  if (EffectManager* effects = EffectManager::instance()) effects->StopAllEffect();
}

void StageManager::OnClearCallback() {
  if (_onCliearCallback) _onCliearCallback();
}

}  // namespace wf
