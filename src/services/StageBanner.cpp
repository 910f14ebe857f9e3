/*
 * Creates the bottom banner and shows it whenever the network reports a load.
 * InterstitialAdManager calls InitializeBannerAds once the SDK is up. bannerAdUnitId doubles as
 * the mark that a banner was created: while it is empty, showads and DebugHideAds leave the
 * network alone.
 */
#include "services/StageBanner.h"

#include "foundation/SaveDataManager.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "services/AdSingleton.h"
#include "services/StatbookManager.h"

namespace wf {

Ref<StageBanner> StageBanner::_instance;

void StageBanner::Describe(ComponentFields<StageBanner>&) {}
WF_REGISTER_COMPONENT(StageBanner)

void StageBanner::Awake() { ClaimAdSingleton(_instance, this); }

void StageBanner::InitializeBannerAds() {
  Services* s = world().GetSystem<Services>();
  if (!s) return;
  // The "banner" flag switches banners on for a device.
  if (SaveDataManager::Store().GetInt("banner", 0) == 0) return;
  bannerAdUnitId = s->settings().BannerAdUnit();
  s->ads().CreateBanner(bannerAdUnitId, BannerPosition::BottomCenter);
  // Alpha 0 makes the area behind the ad fully transparent.
  s->ads().SetBannerBackgroundColor(bannerAdUnitId, Color(0, 0, 0, 0));
  if (_handlersAdded) return;  // checkads sets the banner up again: one set of handlers is enough
  _handlersAdded = true;
  BannerAdEvents& ev = s->ads().bannerEvents();
  // Compares with the current bannerAdUnitId, so handlers added once still match after checkads
  // has set the banner up again.
  auto mine = [this](const std::string& unit) { return unit == bannerAdUnitId; };
  ev.loaded.Add(this, [this, mine](const std::string& u, const AdInfo& i) {
    if (mine(u)) OnBannerAdLoadedEvent(i);
  });
  ev.loadFailed.Add(this, [this, mine](const std::string& u, const AdError&) {
    if (mine(u)) OnBannerAdLoadFailedEvent();
  });
  ev.clicked.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnBannerAdClickedEvent();
  });
  ev.revenuePaid.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnBannerAdRevenuePaidEvent();
  });
  ev.expanded.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnBannerAdExpandedEvent();
  });
  ev.collapsed.Add(this, [this, mine](const std::string& u, const AdInfo&) {
    if (mine(u)) OnBannerAdCollapsedEvent();
  });
}

// _adInfo is stored first, so listeners that ask for the revenue get that of this load.
void StageBanner::OnBannerAdLoadedEvent(const AdInfo& info) {
  _adInfo = info;
  showads();
  _onLoaded.Raise();
}

// Logs a watch event on every call, so each reported load adds one.
void StageBanner::showads() {
  if (bannerAdUnitId.empty()) return;  // the "banner" flag left banners off for this device
  if (StatbookManager* stats = StatbookManager::instance()) stats->EventWatchBanner(true);
  if (Services* s = world().GetSystem<Services>()) s->ads().ShowBanner(bannerAdUnitId);
}

// Hides the banner without destroying it or stopping its loads: the next reported load calls
// showads and brings it back.
void StageBanner::DebugHideAds() {
  if (Services* s = world().GetSystem<Services>(); s && !bannerAdUnitId.empty())
    s->ads().HideBanner(bannerAdUnitId);
}

// The flag is read again here, so switching it on takes effect without a restart. With the flag at
// 0 and no banner created before, both calls do nothing; a banner created earlier is still shown,
// because its id stays set.
void StageBanner::checkads() {
  InitializeBannerAds();
  showads();
}

void StageBanner::AddOnLoadedCallback(Object* owner, std::function<void()> handler) {
  _onLoaded.Add(owner, std::move(handler));
}

}  // namespace wf
