// StageManager: owns the list of playable stages (one of several level bundles, chosen by the
// stored "Level_Bundle" value) and the one stage in play, cloned as a child of this object. It
// wires the stage's clear report to the in-game controller and tears the stage down again.
#pragma once
#include <functional>
#include <vector>

#include "foundation/SerializedDictionary.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "web/IStageManager.h"

namespace wf {

class GameStage;

class StageManager : public Behaviour, public IStageManager {
  WF_COMPONENT(StageManager)

 public:
  using StageList = std::vector<AssetRef<Prefab>>;

  bool IsInitialize() const override { return _isInitialize; }
  // One-time start: choose the bundle and load the first stage.
  void Iniiialize() override;
  // Choose the bundle again from the stored value; the stage in play stays.
  void ResetStageBundle();
  // The stage list of the bundle named by the stored "Level_Bundle" (bundle 0 when out of range).
  const StageList& GetEnableGameStageList() const;
  // Builds the stage of the stored stage number (or the endless stage) under this object.
  void StageLoad() override;
  // Removes the stage in play (if any) and stops every effect.
  void DeleteStage() override;
  void SetOnClearCallBack(std::function<void()> onCliearCallback) override {
    _onCliearCallback = std::move(onCliearCallback);
  }

  GameStage* GetCurrentStage() const override;
  // An endless stage is configured (the endless mode can be offered).
  bool HasEndlessStage() const { return !_endlessBattleList.empty() && static_cast<bool>(_endlessBattleList[0]); }
  const std::vector<SerializeList<AssetRef<Prefab>>>& levelBundleList() const { return _levelBundleList; }

 private:
  void OnClearCallback();

  std::vector<SerializeList<AssetRef<Prefab>>> _levelBundleList;
  StageList _endlessBattleList;
  bool _isInitialize = false;
  Ref<GameStage> _currentStage;
  std::function<void()> _onCliearCallback;
  const StageList* _useGameStageList = nullptr;  // one of _levelBundleList's lists
};

}  // namespace wf
