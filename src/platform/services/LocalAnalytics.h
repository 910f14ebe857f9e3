// LocalAnalytics: the analytics service of this machine. Events and user properties are checked
// as a real service would (names, counts, finite values) and stored in services.db; the events
// of this run are also kept in memory, in order, for the state dump.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/services/IAnalytics.h"
#include "platform/services/ServicesDatabase.h"

namespace wf {

class LocalAnalytics final : public IAnalytics {
 public:
  static constexpr size_t MAX_NAME = 40;
  static constexpr size_t MAX_PARAMS = 25;
  static constexpr size_t MAX_TEXT = 100;

  explicit LocalAnalytics(ServicesDatabase& db);

  bool LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) override;
  bool SetUserProperty(const std::string& name, const std::string& value) override;

  const std::vector<ServicesDatabase::StoredEvent>& eventsThisRun() const { return _events; }
  // Every user property known: stored in earlier runs and set in this one.
  const std::map<std::string, std::string>& userProperties() const { return _properties; }

  // A name the service accepts: a letter, then letters, digits or underscores, at most MAX_NAME.
  static bool IsValidName(const std::string& name);

 private:
  ServicesDatabase& _db;
  std::vector<ServicesDatabase::StoredEvent> _events;
  std::map<std::string, std::string> _properties;
};

}  // namespace wf
