/*
 * Plays the part of an ad network with timers and seeded random draws. Calls from the game change
 * the state of a unit or banner at once, and the outcome is posted to the service queue as a
 * closure that raises the event later. A full-screen unit goes from Idle through Loading and Ready
 * to Showing and back to Idle, and interstitial and rewarded ads share the single _shown slot.
 * Closures for loads, rewards, closes and banner refreshes carry a number drawn from _nextId and
 * do nothing once it no longer matches. Loads and shows get past CheckUnit only after Initialize
 * has completed through the queue.
 */
#include "platform/services/LocalAdNetwork.h"

#include "platform/log/Log.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"

namespace wf {

// The queue and settings are held by reference and posted closures capture this, so both must
// outlive the network, and the network must outlive any closure still to run. The same seed gives
// the same sequence of fill draws.
LocalAdNetwork::LocalAdNetwork(ServiceQueue& queue, const ServiceSettings& settings, bool headless, uint32_t seed)
    : _queue(queue), _settings(settings), _headless(headless), _random(seed) {}

const char* LocalAdNetwork::KindName(Kind kind) {
  switch (kind) {
    case Kind::Interstitial:
      return "interstitial";
    case Kind::Rewarded:
      return "rewarded";
    case Kind::Banner:
      return "banner";
  }
  return "?";
}

std::string LocalAdNetwork::Where(Kind kind, const char* what) const {
  return std::string("ad network: ") + KindName(kind) + " " + what;
}

// Divides a 32-bit draw by 2^32, so the result can be 0 but never 1: a draw of 2147483648 gives
// 0.5. A fill rate of 1 therefore always fills and a rate of 0 never does.
double LocalAdNetwork::Uniform() { return _random() / 4294967296.0; }

// KindName supplies the end of the settings key, as in "ads.revenue.rewarded", so changing those
// names changes which setting is read. The placement stays empty here because it is known only
// when the ad is shown.
AdInfo LocalAdNetwork::MakeInfo(Kind kind, const std::string& adUnitId) const {
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.networkName = _settings.Text("ads.networkName");
  info.revenue = _settings.Number(std::string("ads.revenue.") + KindName(kind));
  return info;
}

// Start-up is checked first, so a malformed unit asked for too early reports NotInitialized. An
// empty result means the unit may be used.
std::optional<AdError> LocalAdNetwork::CheckUnit(const std::string& adUnitId) const {
  if (!_initialized) return AdError{AdErrorCode::NotInitialized, "the ad network is not initialised"};
  if (!ServiceSettings::IsValidAdUnit(adUnitId))
    return AdError{AdErrorCode::InvalidAdUnit, "ad unit '" + adUnitId + "' is not 16 hexadecimal digits"};
  return std::nullopt;
}

void LocalAdNetwork::Initialize() {
  if (_initializing || _initialized) return;
  // A rejected key leaves both flags false, so Initialize can be called again after another
  // SetSdkKey.
  if (!ServiceSettings::IsValidSdkKey(_sdkKey)) {
    // The key itself stays out of the log.
    Log::Error("ad network: the SDK key is not 86 letters, digits or dashes (it has " +
               std::to_string(_sdkKey.size()) + " characters); ads stay off");
    return;
  }
  if (_userId.empty()) Log::Warning("ad network: initialised without a user identifier");
  _initializing = true;
  _queue.Post(
      "ad network: initialised",
      [this] {
        // Both flags change before the event is raised, so a handler can start loading at once;
        // CheckUnit would refuse it otherwise.
        _initializing = false;
        _initialized = true;
        _sdkInitialized.Raise();
      },
      _settings.Number("ads.initSeconds"));
}

// ---------------------------------------------------------------- interstitial and rewarded

bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
  // Uses find because indexing would add an entry for a unit that was only asked about.
  auto it = _units.find({Kind::Interstitial, adUnitId});
  return _initialized && it != _units.end() && it->second.state == State::Ready;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& adUnitId) const {
  auto it = _units.find({Kind::Rewarded, adUnitId});
  return _initialized && it != _units.end() && it->second.state == State::Ready;
}

void LocalAdNetwork::Load(Kind kind, const std::string& adUnitId) {
  Stats& stats = _stats[size_t(kind)];
  // Counts requests, including those refused or ignored below.
  ++stats.loads;
  if (auto error = CheckUnit(adUnitId)) {
    // The failure is known already but still goes through the queue, so no handler runs inside the
    // caller's load call. The error is copied because the local optional is gone by then.
    _queue.Post(Where(kind, "load failed"), [this, kind, adUnitId, e = *error] {
      ++_stats[size_t(kind)].noFills;
      EventsOf(kind).loadFailed.Raise(adUnitId, e);
    });
    return;
  }
  Unit& unit = _units[{kind, adUnitId}];
  if (unit.state != State::Idle) return;  // loading, loaded or on screen: nothing to do
  unit.state = State::Loading;
  unit.loadId = ++_nextId;
  // The draw is made at request time, so the random sequence follows the order of requests. With a
  // fill rate of 0.9, a draw of 0.42 fills and one of 0.95 does not.
  const bool fill = Uniform() < _settings.Number("ads.fillRate");
  _queue.Post(
      Where(kind, "load"),
      [this, kind, adUnitId, fill, id = unit.loadId] {
        Unit& u = _units[{kind, adUnitId}];
        if (u.loadId != id || u.state != State::Loading) return;
        Stats& s = _stats[size_t(kind)];
        if (fill) {
          // Ready is set before loaded is raised, so a handler may show the ad straight away.
          u.state = State::Ready;
          u.info = MakeInfo(kind, adUnitId);
          ++s.fills;
          AdInfo info = u.info;
          Log::Debug(Where(kind, "loaded") + " for unit " + adUnitId);
          EventsOf(kind).loaded.Raise(adUnitId, info);
        } else {
          // Back to Idle before the event, so a loadFailed handler can retry; a unit still Loading
          // would ignore the new request.
          u.state = State::Idle;
          ++s.noFills;
          Log::Debug(Where(kind, "no fill") + " for unit " + adUnitId);
          EventsOf(kind).loadFailed.Raise(adUnitId, AdError{AdErrorCode::NoFill, "no fill"});
        }
      },
      _settings.Number("ads.loadSeconds"));
}

// The unit's state is not touched: an ad refused because another is on screen stays Ready for a
// later show. Revenue stays 0 in the info, as nothing was displayed.
void LocalAdNetwork::FailDisplay(Kind kind, const std::string& adUnitId, const std::string& placement,
                                 AdError error) {
  ++_stats[size_t(kind)].displayFailures;
  AdInfo info;
  info.adUnitIdentifier = adUnitId;
  info.networkName = _settings.Text("ads.networkName");
  info.placement = placement;
  Log::Debug(Where(kind, "display failed") + ": " + error.message);
  _queue.Post(Where(kind, "display failed"),
              [this, kind, adUnitId, error, info] { EventsOf(kind).displayFailed.Raise(adUnitId, error, info); });
}

void LocalAdNetwork::Show(Kind kind, const std::string& adUnitId, const std::string& placement) {
  ++_stats[size_t(kind)].shows;
  if (auto error = CheckUnit(adUnitId)) return FailDisplay(kind, adUnitId, placement, *error);
  auto it = _units.find({kind, adUnitId});
  if (it == _units.end() || it->second.state != State::Ready)
    return FailDisplay(kind, adUnitId, placement, {AdErrorCode::NotReady, "no ad is loaded for this unit"});
  // One slot serves both kinds, so a rewarded ad cannot open over an interstitial, nor the other
  // way round.
  if (_shown)
    return FailDisplay(kind, adUnitId, placement, {AdErrorCode::AlreadyShowing, "another ad is on screen"});

  Unit& unit = it->second;
  unit.state = State::Showing;
  AdInfo info = unit.info;
  info.placement = placement;
  const uint64_t id = ++_nextId;
  _shown = Showing{id, kind, adUnitId, info, _queue.now()};
  Stats& stats = _stats[size_t(kind)];
  // Impression and revenue totals are counted here, before the queued events reach the game.
  ++stats.impressions;
  stats.revenue += info.revenue;
  Log::Debug(Where(kind, "shown") + " for unit " + adUnitId);

  // The impression is paid as the ad appears.
  _queue.Post(Where(kind, "displayed"),
              [this, kind, adUnitId, info] { EventsOf(kind).displayed.Raise(adUnitId, info); });
  _queue.Post(Where(kind, "revenue paid"),
              [this, kind, adUnitId, info] { EventsOf(kind).revenuePaid.Raise(adUnitId, info); });

  if (kind == Kind::Interstitial) {
    // With a window the ad stays up until CloseShownAd is called.
    if (_headless)
      _queue.Post(
          Where(kind, "hidden"), [this, id] { FinishShow(id); }, _settings.Number("ads.interstitialCloseSeconds"));
    return;
  }
  const double countdown = _settings.Number("ads.rewardedSeconds");
  _queue.Post(
      Where(kind, "reward received"),
      [this, id, adUnitId, info] {
        // Drops the reward if this show has ended, another has taken the slot, or the close button
        // was pressed first.
        if (!_shown || _shown->id != id || _shown->closing) return;
        _shown->rewardGranted = true;
        ++_stats[size_t(Kind::Rewarded)].rewards;
        AdReward reward{_settings.Text("ads.rewardLabel"), _settings.Int("ads.rewardAmount")};
        _rewarded.rewardReceived.Raise(adUnitId, reward, info);
        // Headless, a watched ad closes right after its reward: reward first, then hidden.
        if (_headless) FinishShow(id);
      },
      countdown);
  // A negative value turns early closing off. With a countdown of 30, a value of 5 closes the ad
  // after 5 seconds and the reward closure at 30 finds its show gone; a value of 30 or more posts
  // nothing here, and the ad closes after its reward.
  const double early = _settings.Number("ads.rewardedCloseEarlySeconds");
  if (_headless && early >= 0 && early < countdown)
    _queue.Post(
        Where(kind, "hidden"), [this, id] { FinishShow(id); }, early);
}

void LocalAdNetwork::FinishShow(uint64_t showId) {
  // Makes a second close of the same show harmless and keeps an old close from ending a newer ad.
  if (!_shown || _shown->id != showId) return;
  // The record is moved out and the slot and unit are freed before hidden is raised, so a handler
  // can load the unit again or show another ad without getting AlreadyShowing.
  Showing done = std::move(*_shown);
  _shown.reset();
  _units[{done.kind, done.adUnit}].state = State::Idle;  // the ad is used up
  ++_stats[size_t(done.kind)].closes;
  Log::Debug(Where(done.kind, "hidden") +
             (done.kind == Kind::Rewarded && !done.rewardGranted ? " before its reward" : ""));
  EventsOf(done.kind).hidden.Raise(done.adUnit, done.info);
}

std::optional<LocalAdNetwork::ShownAd> LocalAdNetwork::shownAd() const {
  if (!_shown) return std::nullopt;
  ShownAd v;
  v.rewarded = _shown->kind == Kind::Rewarded;
  v.adUnit = _shown->adUnit;
  v.info = _shown->info;
  v.elapsed = _queue.now() - _shown->startedAt;
  v.duration = _settings.Number(v.rewarded ? "ads.rewardedSeconds" : "ads.interstitialCloseSeconds");
  v.rewardGranted = _shown->rewardGranted;
  // A rewarded ad can be skipped from the start; an interstitial must reach its delay. With a
  // delay of 5, 3 seconds is too soon, while the small margin accepts a clock that rounding leaves
  // a hair under 5.
  v.closable = !_shown->closing && (v.rewarded || v.elapsed + 1e-9 >= v.duration);
  return v;
}

bool LocalAdNetwork::CloseShownAd() {
  auto view = shownAd();
  if (!view || !view->closable) return false;
  // The ad keeps the slot until the queued FinishShow runs. Meanwhile this flag makes shownAd
  // report it as not closable, so a second press returns false.
  _shown->closing = true;  // a reward not granted by now never will be
  const uint64_t id = _shown->id;
  _queue.Post(Where(_shown->kind, "hidden"), [this, id] { FinishShow(id); });
  return true;
}

void LocalAdNetwork::ClickShownAd() {
  if (!_shown || _shown->closing) return;
  Kind kind = _shown->kind;
  // Unit and info are copied because _shown may be empty when the closure runs.
  _queue.Post(Where(kind, "clicked"), [this, kind, unit = _shown->adUnit, info = _shown->info] {
    EventsOf(kind).clicked.Raise(unit, info);
  });
}

// ---------------------------------------------------------------- banners

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  if (auto error = CheckUnit(adUnitId)) {
    ++_stats[size_t(Kind::Banner)].loads;
    _queue.Post(Where(Kind::Banner, "load failed"), [this, adUnitId, e = *error] {
      ++_stats[size_t(Kind::Banner)].noFills;
      _banner.loadFailed.Raise(adUnitId, e);
    });
    return;
  }
  Banner& b = _banners[adUnitId];
  // Re-creating a banner resets its visibility and background too, so the game has to set the
  // colour and show it again. The new generation below makes loads and refreshes pending for the
  // old banner drop out.
  b = Banner{};
  b.position = position;
  b.generation = ++_nextId;
  LoadBanner(adUnitId);
}

// Runs one round of a repeating cycle: the load completes, posts a refresh, and the refresh calls
// this again under the same generation. A round without a fill leaves the loaded flag and info
// alone, so an earlier ad stays in view.
void LocalAdNetwork::LoadBanner(const std::string& adUnitId) {
  Banner& b = _banners[adUnitId];
  ++_stats[size_t(Kind::Banner)].loads;
  const bool fill = Uniform() < _settings.Number("ads.fillRate");
  const uint64_t gen = b.generation;
  _queue.Post(
      Where(Kind::Banner, "load"),
      [this, adUnitId, fill, gen] {
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.generation != gen) return;  // re-created since
        Banner& b = it->second;
        Stats& s = _stats[size_t(Kind::Banner)];
        if (fill) {
          ++s.fills;
          b.loaded = true;
          b.impressionPending = true;
          b.info = MakeInfo(Kind::Banner, adUnitId);
          // Handlers get a copy because one that re-creates the banner would blank b.info while it
          // is being passed around. MaybeBannerImpression looks the banner up again and then finds
          // nothing loaded.
          AdInfo info = b.info;
          _banner.loaded.Raise(adUnitId, info);
          MaybeBannerImpression(adUnitId);
        } else {
          ++s.noFills;
          _banner.loadFailed.Raise(adUnitId, AdError{AdErrorCode::NoFill, "no fill"});
        }
        // The network refreshes banners itself, failed or not; a hidden banner waits until shown.
        _queue.Post(
            Where(Kind::Banner, "refresh"),
            [this, adUnitId, gen] {
              auto it = _banners.find(adUnitId);
              if (it == _banners.end() || it->second.generation != gen) return;
              if (it->second.visible)
                LoadBanner(adUnitId);
              else
                it->second.refreshDue = true;
            },
            _settings.Number("ads.bannerRefreshSeconds"));
      },
      _settings.Number("ads.loadSeconds"));
}

void LocalAdNetwork::MaybeBannerImpression(const std::string& adUnitId) {
  Banner& b = _banners[adUnitId];
  // Called after a fill and after a show, since either can come last. Clearing the pending flag
  // means each filled ad is paid at most once, however often it is hidden and shown.
  if (!b.visible || !b.loaded || !b.impressionPending) return;
  b.impressionPending = false;
  Stats& s = _stats[size_t(Kind::Banner)];
  ++s.impressions;
  s.revenue += b.info.revenue;
  _queue.Post(Where(Kind::Banner, "revenue paid"),
              [this, adUnitId, info = b.info] { _banner.revenuePaid.Raise(adUnitId, info); });
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, const Color& color) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) {
    Log::Warning("ad network: background colour for banner unit '" + adUnitId + "', which was never created");
    return;
  }
  it->second.background = color;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) {
    Log::Warning("ad network: show for banner unit '" + adUnitId + "', which was never created");
    return;
  }
  Banner& b = it->second;
  ++_stats[size_t(Kind::Banner)].shows;
  b.visible = true;
  if (b.refreshDue) {
    // Cleared before loading so that showing the banner again does not start a second refresh
    // cycle.
    b.refreshDue = false;
    LoadBanner(adUnitId);
  }
  MaybeBannerImpression(adUnitId);
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end()) return;
  // Collapsing comes first because overlayActive looks only at the expanded flag, and a hidden
  // banner left expanded would still count as covering the game.
  CollapseBanner(adUnitId);
  it->second.visible = false;
}

std::vector<LocalAdNetwork::BannerView> LocalAdNetwork::visibleBanners() const {
  std::vector<BannerView> out;
  for (auto& [unit, b] : _banners)
    if (b.visible && b.loaded) out.push_back({unit, b.position, b.background, b.expanded, b.info.networkName});
  return out;
}

void LocalAdNetwork::ClickBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  // A banner already expanded ignores further clicks until it is collapsed.
  if (it == _banners.end() || !it->second.visible || !it->second.loaded || it->second.expanded) return;
  it->second.expanded = true;
  AdInfo info = it->second.info;
  _queue.Post(Where(Kind::Banner, "clicked"), [this, adUnitId, info] { _banner.clicked.Raise(adUnitId, info); });
  _queue.Post(Where(Kind::Banner, "expanded"), [this, adUnitId, info] { _banner.expanded.Raise(adUnitId, info); });
}

void LocalAdNetwork::CollapseBanner(const std::string& adUnitId) {
  auto it = _banners.find(adUnitId);
  if (it == _banners.end() || !it->second.expanded) return;
  // Changes at once, so overlayActive can turn false before the collapsed event arrives.
  it->second.expanded = false;
  AdInfo info = it->second.info;
  _queue.Post(Where(Kind::Banner, "collapsed"),
              [this, adUnitId, info] { _banner.collapsed.Raise(adUnitId, info); });
}

bool LocalAdNetwork::overlayActive() const {
  // A full-screen ad being closed still counts until FinishShow empties the slot.
  if (_shown) return true;
  for (auto& [unit, b] : _banners)
    if (b.expanded) return true;
  return false;
}

}  // namespace wf
