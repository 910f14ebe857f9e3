// IAttribution: the attribution service: one record per paid ad impression, naming the
// mediation source, the revenue and its currency, the ad network, ad unit and placement.
#pragma once
#include <string>

namespace wf {

struct AdRevenueRecord {
  std::string source;  // the mediation source identifier, see IAttribution::MediationSource
  double revenue = 0;
  std::string currency;  // ISO 4217, "USD" for the ad network's revenue
  std::string network;
  std::string adUnit;
  std::string placement;
  friend bool operator==(const AdRevenueRecord&, const AdRevenueRecord&) = default;
};

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // The source identifier this service defines for the mediation network in use.
  virtual std::string MediationSource() const = 0;
  // Records one ad-revenue record; false when it was rejected (the reason is logged).
  virtual bool TrackAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace wf
