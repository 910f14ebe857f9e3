// IAnalytics: the analytics service: named events with an ordered list of typed parameters
// (64-bit integer, double or text), and user properties. The service sends them itself.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace wf {

using AnalyticsValue = std::variant<int64_t, double, std::string>;

struct AnalyticsParam {
  std::string name;
  AnalyticsValue value;

  AnalyticsParam(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, int v) : name(std::move(n)), value(int64_t(v)) {}
  AnalyticsParam(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParam(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  AnalyticsParam(std::string n, AnalyticsValue v) : name(std::move(n)), value(std::move(v)) {}
  friend bool operator==(const AnalyticsParam&, const AnalyticsParam&) = default;
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Records one event; parameters keep their order and types. False when it was rejected
  // (a bad name or value; the reason is logged).
  virtual bool LogEvent(const std::string& name, const std::vector<AnalyticsParam>& params) = 0;
  // Sets (or replaces) a user property; it stays set across runs.
  virtual bool SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace wf
