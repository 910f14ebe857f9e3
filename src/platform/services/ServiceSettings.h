// ServiceSettings: the tuning of the local services (SDK key, ad unit identifiers, fill rate,
// load time, revenue, show durations, ...). Defaults come from assets/services.json; a value in
// the settings store under "services.<path>" (e.g. "services.ads.fillRate") takes precedence.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"

namespace wf {

class ServiceSettings {
 public:
  using Values = std::map<std::string, SettingsStore::Value>;
  static constexpr const char* KEY_PREFIX = "services.";

  // Reads and checks the defaults file; throws std::runtime_error naming the file and field.
  static ServiceSettings Load(const std::string& path);
  // Every problem in a defaults document (empty = fine); `file` names it in the messages.
  static std::vector<std::string> Check(const std::string& jsonText, const std::string& file);

  // The live settings values (SettingsStore::All()); none = defaults only.
  void SetOverrides(const Values* values) { _overrides = values; }

  // A setting by its path in the defaults file. A stored value of the wrong type or out of range
  // is logged once and the default is used.
  double Number(const std::string& path) const;
  int Int(const std::string& path) const;
  std::string Text(const std::string& path) const;
  bool Has(const std::string& path) const { return _defaults.count(path) != 0; }

  std::string SdkKey() const { return Text("sdkKey"); }
  std::string InterstitialAdUnit() const { return Text("adUnits.interstitial"); }
  std::string RewardedAdUnit() const { return Text("adUnits.rewarded"); }
  std::string BannerAdUnit() const { return Text("adUnits.banner"); }

  // The type a stored "services.<path>" key must hold ("int", "float" or "string"), or null for
  // a key that is not a service setting.
  static const char* StoredType(const std::string& key);

  static bool IsValidSdkKey(const std::string& key);
  static bool IsValidAdUnit(const std::string& id);

 private:
  struct Default {
    bool isText = false;
    double number = 0;
    std::string text;
  };
  const SettingsStore::Value* Override(const std::string& path) const;
  void ReportBad(const std::string& path, const std::string& why) const;

  std::map<std::string, Default> _defaults;
  const Values* _overrides = nullptr;
  mutable std::set<std::string> _reported;  // bad stored values already logged
};

}  // namespace wf
