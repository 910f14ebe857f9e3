// GameMainManager: the top-level component of the game scene. Before the first frame it assigns
// the A/B flags, loads progress, wires rewarded ads to the game and initialises the in-game
// controller; it reloads the scene on request and, after each cleared stage, decides whether an
// interstitial is due (at most one per 30 s of play, counted across reloads).
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class InGameManager;
class UserSegment;

class GameMainManager : public Behaviour {
  WF_COMPONENT(GameMainManager)

 public:
  static constexpr float INTERSTITIAL_INTERVAL = 30.0f;
  static GameMainManager* instance() { return _instance.Get(); }

  void SceneReload();
  void GameReset();
  void TryShowInterstitialAd();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Initialize();
  void OnShowRewardAd(std::function<void()> onSuccess, std::function<void()> onFailure);

  Ref<InGameManager> _inGameManager;
  Ref<UserSegment> _userSegment;
  bool _isInitialize = false;
  static Ref<GameMainManager> _instance;
};

}  // namespace wf
