// The callback lists an ad network raises, one set per ad kind. Handlers are added by the game
// (optionally bound to an owner) and always run in the frame loop's service step.
#pragma once
#include <string>

#include "platform/scene/CallbackList.h"
#include "platform/services/AdInfo.h"

namespace wf {

// Interstitial and rewarded ads. The first argument is the ad unit identifier.
struct FullscreenAdEvents {
  CallbackList<const std::string&, const AdInfo&> loaded;
  CallbackList<const std::string&, const AdError&> loadFailed;
  CallbackList<const std::string&, const AdInfo&> displayed;
  CallbackList<const std::string&, const AdError&, const AdInfo&> displayFailed;
  CallbackList<const std::string&, const AdInfo&> clicked;
  CallbackList<const std::string&, const AdInfo&> hidden;
  CallbackList<const std::string&, const AdInfo&> revenuePaid;
  // Rewarded ads only; raised before hidden when the ad was watched to the end.
  CallbackList<const std::string&, const AdReward&, const AdInfo&> rewardReceived;
};

struct BannerAdEvents {
  CallbackList<const std::string&, const AdInfo&> loaded;
  CallbackList<const std::string&, const AdError&> loadFailed;
  CallbackList<const std::string&, const AdInfo&> clicked;
  CallbackList<const std::string&, const AdInfo&> revenuePaid;
  CallbackList<const std::string&, const AdInfo&> expanded;
  CallbackList<const std::string&, const AdInfo&> collapsed;
};

}  // namespace wf
