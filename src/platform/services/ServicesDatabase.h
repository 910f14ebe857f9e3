// ServicesDatabase: services.db in the data directory, the local sink of analytics events (with
// ordered, typed parameters), user properties, ad-revenue records and review requests. Writes
// gather in one transaction committed at the end of each frame (SQLite, WAL, mode 0600). A
// corrupt file is moved aside (kept) and the database starts empty; one that is only busy or
// unwritable is left alone and the run records in memory.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/IAnalytics.h"
#include "platform/services/IAttribution.h"

namespace wf {

class ServicesDatabase {
 public:
  struct StoredEvent {
    std::string name;
    std::vector<AnalyticsParam> params;
  };

  // Opens (or creates) <directory>/services.db; an empty directory keeps it in memory.
  explicit ServicesDatabase(const std::string& directory);
  ~ServicesDatabase();
  ServicesDatabase(const ServicesDatabase&) = delete;
  ServicesDatabase& operator=(const ServicesDatabase&) = delete;

  // This run's row in the runs table; every record carries it.
  int64_t runId() const { return _runId; }
  // Where a corrupt file was moved at open (empty when that did not happen).
  const std::string& recoveredFrom() const { return _movedAside; }

  // Writes return false (and log) when SQLite refuses; the caller keeps its in-memory copy.
  bool InsertEvent(const std::string& name, const std::vector<AnalyticsParam>& params);
  bool SetUserProperty(const std::string& name, const std::string& value);
  bool InsertRevenue(const AdRevenueRecord& record);
  // Returns the new row's id (0 on failure); the outcome is filled in later.
  int64_t InsertReviewRequest();
  bool SetReviewOutcome(int64_t id, const std::string& outcome, std::optional<int> rating);

  // Reads (tests, state dumps): rows of one run, or every stored user property.
  std::vector<StoredEvent> ReadEvents(int64_t run) const;
  std::vector<AdRevenueRecord> ReadRevenue(int64_t run) const;
  std::map<std::string, std::string> ReadUserProperties() const;
  int64_t CountReviewRequests(int64_t run) const;

  // Commits the open transaction (end of frame, shutdown).
  void Commit();

 private:
  struct Db;
  bool Open(const std::string& path);
  // Logs the first failure of a kind of record and its recovery; returns ok.
  bool Stored(const std::string& kind, bool ok, const std::function<std::string()>& what, const std::string& why);
  void Begin();

  std::unique_ptr<Db> _db;
  int64_t _runId = 0;
  std::string _movedAside;
};

}  // namespace wf
