// LocalAnalytics: the analytics service of this machine. Events and user properties are checked
// as a real service would (names, counts, finite values) and stored in services.db. The events of
// this run are read back from there for the state dump; only an event the database refused is
// kept in memory, so that a long run's memory stays flat.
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

  // This run's accepted events in order (read from the database).
  std::vector<ServicesDatabase::StoredEvent> eventsThisRun() const;
  // Every user property known: stored in earlier runs and set in this one.
  const std::map<std::string, std::string>& userProperties() const { return _properties; }

  // A name the service accepts: a letter, then letters, digits or underscores, at most MAX_NAME.
  static bool IsValidName(const std::string& name);

 private:
  ServicesDatabase& _db;
  // Events the database did not take, with their place in the run's order.
  std::vector<std::pair<size_t, ServicesDatabase::StoredEvent>> _unstored;
  size_t _accepted = 0;
  std::map<std::string, std::string> _properties;
};

}  // namespace wf
