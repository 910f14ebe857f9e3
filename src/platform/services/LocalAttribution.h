// LocalAttribution: the attribution service of this machine: ad-revenue records are checked and
// stored in services.db; this run's records are also kept in memory for the state dump.
#pragma once
#include <vector>

#include "platform/services/IAttribution.h"
#include "platform/services/ServicesDatabase.h"

namespace wf {

class LocalAttribution final : public IAttribution {
 public:
  static constexpr const char* SOURCE = "webfling_local_mediation";

  explicit LocalAttribution(ServicesDatabase& db) : _db(db) {}

  std::string MediationSource() const override { return SOURCE; }
  bool TrackAdRevenue(const AdRevenueRecord& record) override;

  const std::vector<AdRevenueRecord>& recordsThisRun() const { return _records; }

 private:
  ServicesDatabase& _db;
  std::vector<AdRevenueRecord> _records;
};

}  // namespace wf
