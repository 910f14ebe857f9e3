// GameMainManager: the top-level component of the game scene. Before the first frame it assigns
// the A/B flags, loads progress, wires rewarded ads to the game and initialises the in-game
// controller; it reloads the scene on request and, after each cleared stage, decides whether an
// interstitial is due (at most one per 30 s of play, counted across reloads).
#pragma once
#include <functional>

#include "foundation/IInGameManager.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class UserSegment;

class GameMainManager : public Behaviour {
  WF_COMPONENT(GameMainManager)

 public:
  static constexpr float INTERSTITIAL_INTERVAL = 30.0f;
  static GameMainManager* instance() { return _instance.Get(); }

  // How start-up reaches the ad components, which live in a higher folder (services/) and
  // install these once when the program starts.
  struct AdHooks {
    // Wires rewarded ads to the game for as long as this component lives.
    std::function<void(GameMainManager& owner)> wireRewardedAds;
    // Shows an interstitial; false when there is no ad component to show it.
    std::function<bool()> showInterstitialAd;
  };
  static void SetAdHooks(AdHooks hooks) { Hooks() = std::move(hooks); }

  void SceneReload();
  void GameReset();
  void TryShowInterstitialAd();

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Initialize();
  static AdHooks& Hooks();

  InterfaceReference<IInGameManager> _inGameManager;
  Ref<UserSegment> _userSegment;
  bool _isInitialize = false;
  static Ref<GameMainManager> _instance;
};

}  // namespace wf
