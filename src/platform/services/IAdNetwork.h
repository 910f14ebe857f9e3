// IAdNetwork: the ad mediation service the game talks to: start-up, then loading, readiness and
// showing of interstitial and rewarded ads per ad unit, and one banner per ad unit. Every
// callback arrives on the main thread in the frame loop's service step, never inside a call.
#pragma once
#include <string>

#include "platform/scene/CallbackList.h"
#include "platform/scene/Color.h"
#include "platform/services/AdEvents.h"

namespace wf {

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;

  // Raised once, after Initialize, when the network is ready for loads.
  virtual CallbackList<>& sdkInitialized() = 0;
  virtual FullscreenAdEvents& interstitialEvents() = 0;
  virtual FullscreenAdEvents& rewardedEvents() = 0;
  virtual BannerAdEvents& bannerEvents() = 0;

  // Set before Initialize.
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // Starts the network; sdkInitialized follows asynchronously.
  virtual void Initialize() = 0;
  virtual bool IsInitialized() const = 0;

  // Starts a load; loaded or loadFailed follows. A unit already loaded or loading is left alone.
  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  // Shows the loaded ad: displayed and revenuePaid, later hidden; displayFailed when not ready.
  virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  // As ShowInterstitial; rewardReceived comes before hidden only if the ad was watched to the end.
  virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") = 0;

  // Creates (or re-creates) the banner of a unit and starts loading it; it stays hidden until
  // shown.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace wf
