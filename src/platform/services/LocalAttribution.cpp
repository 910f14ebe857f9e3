/*
 * Validates an ad-revenue record, then keeps it in memory and passes it to the database; a
 * rejected record reaches neither and is logged with its reason.
 */
#include "platform/services/LocalAttribution.h"

#include <cctype>
#include <cmath>

#include "platform/log/Log.h"

namespace wf {

bool LocalAttribution::TrackAdRevenue(const AdRevenueRecord& r) {
  std::string why;
  // The first fault found ends the chain. NaN needs the isfinite test because it is not below zero
  // either, and the length test must precede the indexing of the currency.
  if (r.source.empty())
    why = "no source";
  else if (!std::isfinite(r.revenue) || r.revenue < 0)
    why = "revenue is not a non-negative number";
  else if (r.currency.size() != 3 || !std::isupper(static_cast<unsigned char>(r.currency[0])) ||
           !std::isupper(static_cast<unsigned char>(r.currency[1])) ||
           !std::isupper(static_cast<unsigned char>(r.currency[2])))
    why = "currency '" + r.currency + "' is not a three-letter code";
  if (!why.empty()) {
    Log::Error("attribution: ad revenue record for unit '" + r.adUnit + "' rejected: " + why);
    return false;
  }
  _records.push_back(r);
  _db.InsertRevenue(r);
  return true;
}

}  // namespace wf
