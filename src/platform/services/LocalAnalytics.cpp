/*
 * Checks events and user properties before they reach the database, and turns bad ones away with a
 * logged error and a false result. An accepted event gets a place in the run's order; if the
 * insert fails, the event waits in memory under that place, and eventsThisRun() weaves both
 * sources together again. User properties are loaded at construction, and later changes go to the
 * map and the database alike.
 */
#include "platform/services/LocalAnalytics.h"

#include <cctype>
#include <cmath>

#include "platform/log/Log.h"

namespace wf {

LocalAnalytics::LocalAnalytics(ServicesDatabase& db) : _db(db), _properties(db.ReadUserProperties()) {}

bool LocalAnalytics::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > MAX_NAME || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  // The unsigned char matters: the cctype functions are undefined for the negative values that a
  // signed char gives for bytes above 127.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

bool LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  auto reject = [&](const std::string& why) {
    Log::Error("analytics: event '" + name + "' rejected: " + why);
    return false;
  };
  if (!IsValidName(name))
    return reject("the event name must be a letter then letters, digits or underscores, at most 40");
  if (params.size() > MAX_PARAMS) return reject(std::to_string(params.size()) + " parameters, at most 25");
  // Nothing is stored until the whole list has passed, so a rejected event leaves no partial trace
  // and takes no place in the order.
  for (size_t i = 0; i < params.size(); ++i) {
    const AnalyticsParam& p = params[i];
    if (!IsValidName(p.name)) return reject("bad parameter name '" + p.name + "'");
    // At most 25 names: a plain scan, no set built per event.
    for (size_t j = 0; j < i; ++j)
      if (params[j].name == p.name) return reject("parameter '" + p.name + "' given twice");
    if (auto* d = std::get_if<double>(&p.value); d && !std::isfinite(*d))
      return reject("parameter '" + p.name + "' is not a finite number");
    if (auto* s = std::get_if<std::string>(&p.value); s && s->size() > MAX_TEXT)
      return reject("parameter '" + p.name + "' is longer than 100 characters");
  }
  // The place is read before the increment, so it equals the number of events accepted earlier. If
  // only the second of three inserts fails, _unstored holds place 1. The caller still gets true.
  if (!_db.InsertEvent(name, params)) _unstored.push_back({_accepted, {name, params}});
  ++_accepted;
  return true;
}

std::vector<ServicesDatabase::StoredEvent> LocalAnalytics::eventsThisRun() const {
  std::vector<ServicesDatabase::StoredEvent> stored = _db.ReadEvents(_db.runId());
  if (_unstored.empty()) return stored;
  std::vector<ServicesDatabase::StoredEvent> all;
  all.reserve(stored.size() + _unstored.size());
  size_t next = 0;
  // Places ascend because LogEvent() appends them in order. With A and C stored and B unstored at
  // place 1, A is copied until the size is 1, B follows, and the last loop adds C.
  for (const auto& [place, event] : _unstored) {
    while (all.size() < place && next < stored.size()) all.push_back(stored[next++]);
    all.push_back(event);
  }
  while (next < stored.size()) all.push_back(stored[next++]);
  return all;
}

bool LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  if (!IsValidName(name)) {
    Log::Error("analytics: user property name '" + name +
               "' rejected: a letter then letters, digits or underscores, at most 40");
    return false;
  }
  if (value.size() > MAX_TEXT) {
    Log::Error("analytics: user property '" + name + "' rejected: value longer than 100 characters");
    return false;
  }
  _properties[name] = value;
  _db.SetUserProperty(name, value);
  return true;
}

}  // namespace wf
