// Values the ad network hands to its callbacks: the info of a loaded or shown ad (revenue in US
// dollars per impression), the error of a failed load or show, and a rewarded ad's reward.
#pragma once
#include <string>

namespace wf {

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  std::string placement;
  double revenue = 0;  // US dollars for this impression
};

enum class AdErrorCode {
  NoFill = 204,
  NotInitialized = -5601,
  InvalidAdUnit = -5602,
  InvalidSdkKey = -5603,
  NotReady = -5604,
  AlreadyShowing = -5605,
};

struct AdError {
  AdErrorCode code = AdErrorCode::NoFill;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

}  // namespace wf
