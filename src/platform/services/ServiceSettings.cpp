/*
 * Checks the service defaults file against a table of known fields and answers typed lookups by
 * dotted path, such as "ads.fillRate". Load() accepts the file only if Check() finds no error,
 * then stores its values in a flat map. Number(), Int() and Text() start from that default and let
 * an override replace it when the override passes the same field check. A bad override is logged
 * and the default is used, while a bad defaults file or an unknown path throws.
 */
#include "platform/services/ServiceSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/scene/JsonLimits.h"

namespace wf {
namespace {

// The defaults are a few levels of sections; anything deeper is not ours.
constexpr int MAX_DEPTH = 16;

// Number and Int are numeric, the rest are text. A new text kind must be added to both IsText()
// and CheckText(), or it will be handled as a number.
enum class Kind { Number, Int, SdkKey, AdUnit, Name };

// The bounds are inclusive and apply to the numeric kinds; CheckText() does not read them, so text
// fields leave them at zero.
struct Field {
  const char* path;
  Kind kind;
  double min = 0;
  double max = 0;
};

// Every field the defaults file must hold; ranges reject values that would break a flow.
const Field FIELDS[] = {
    {"sdkKey", Kind::SdkKey},
    {"adUnits.interstitial", Kind::AdUnit},
    {"adUnits.rewarded", Kind::AdUnit},
    {"adUnits.banner", Kind::AdUnit},
    {"ads.networkName", Kind::Name},
    {"ads.initSeconds", Kind::Number, 0, 60},
    {"ads.fillRate", Kind::Number, 0, 1},
    {"ads.loadSeconds", Kind::Number, 0, 120},
    {"ads.bannerRefreshSeconds", Kind::Number, 1, 3600},
    {"ads.revenue.interstitial", Kind::Number, 0, 100},
    {"ads.revenue.rewarded", Kind::Number, 0, 100},
    {"ads.revenue.banner", Kind::Number, 0, 100},
    {"ads.interstitialCloseSeconds", Kind::Number, 0, 600},
    {"ads.rewardedSeconds", Kind::Number, 0, 600},
    {"ads.rewardedCloseEarlySeconds", Kind::Number, -1, 600},
    {"ads.rewardLabel", Kind::Name},
    {"ads.rewardAmount", Kind::Int, 0, 1000000},
    {"review.available", Kind::Int, 0, 1},
    {"haptics.strength", Kind::Number, 0, 1},
    {"crashes.maxReportsPerRun", Kind::Int, 0, 100000},
};

// Gives nullptr for a path outside the table, which Check() reports as an unknown field.
const Field* FindField(const std::string& path) {
  for (const Field& f : FIELDS)
    if (path == f.path) return &f;
  return nullptr;
}

bool IsText(Kind k) { return k == Kind::SdkKey || k == Kind::AdUnit || k == Kind::Name; }

// Empty when the text fits the field, else what is wrong with it.
std::string CheckText(const Field& f, const std::string& v) {
  switch (f.kind) {
    case Kind::SdkKey:
      return ServiceSettings::IsValidSdkKey(v) ? "" : "must be 86 letters, digits or dashes";
    case Kind::AdUnit:
      return ServiceSettings::IsValidAdUnit(v) ? "" : "must be 16 hexadecimal digits";
    case Kind::Name:
      return !v.empty() && v.size() <= 64 ? "" : "must be 1 to 64 characters";
    default:
      return "";
  }
}

// Returns an empty string for a good value. For ads.fillRate, 1.5 gives "must be a number in [0,
// 1]"; for ads.rewardAmount, 2.5 is in range but fails as not whole. NaN needs the isfinite test
// because both range comparisons are false for it.
std::string CheckNumber(const Field& f, double v) {
  std::ostringstream why;
  if (!std::isfinite(v) || v < f.min || v > f.max) {
    why << "must be a number in [" << f.min << ", " << f.max << "]";
  } else if (f.kind == Kind::Int && v != std::floor(v)) {
    why << "must be a whole number";
  }
  return why.str();
}

// Joins nested keys with dots, so a "banner" inside "revenue" inside "ads" becomes
// "ads.revenue.banner". An array is kept as a single leaf, which Check() then refuses by type, and
// an empty object adds nothing, so its fields show up as missing.
void Flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, nlohmann::json>& out) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
    if (it->is_object())
      Flatten(*it, path, out);
    else
      out[path] = *it;
  }
}

}  // namespace

bool ServiceSettings::IsValidSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (unsigned char c : key)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

bool ServiceSettings::IsValidAdUnit(const std::string& id) {
  if (id.size() != 16) return false;
  for (unsigned char c : id)
    if (!std::isxdigit(c)) return false;
  return true;
}

// Tells which type a settings key should be stored as, or nullptr when the key lacks the prefix or
// names no known field.
const char* ServiceSettings::StoredType(const std::string& key) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (key.rfind(KEY_PREFIX, 0) != 0) return nullptr;
  const Field* f = FindField(key.substr(std::char_traits<char>::length(KEY_PREFIX)));
  if (!f) return nullptr;
  return IsText(f->kind) ? "string" : f->kind == Kind::Int ? "int" : "float";
}

std::vector<std::string> ServiceSettings::Check(const std::string& jsonText, const std::string& file) {
  std::vector<std::string> errors;
  nlohmann::json doc;
  try {
    doc = ParseBoundedJson<nlohmann::json>(jsonText, MAX_DEPTH);
  } catch (const std::exception&) {
    // A parse failure becomes a discarded value, so broken text and a valid non-object such as an
    // array share the one error below.
    doc = nlohmann::json::value_t::discarded;
  }
  if (doc.is_discarded() || !doc.is_object()) {
    errors.push_back(file + ": not a JSON object");
    return errors;
  }
  std::map<std::string, nlohmann::json> flat;
  Flatten(doc, "", flat);
  // Faults are collected instead of stopping at the first, so one run shows everything to be
  // corrected in the file.
  for (auto& [path, value] : flat) {
    const Field* f = FindField(path);
    if (!f) {
      errors.push_back(file + ": unknown field '" + path + "'");
      continue;
    }
    std::string why;
    // The JSON type is tested before get(), which would throw on a mismatch.
    if (IsText(f->kind))
      why = value.is_string() ? CheckText(*f, value.get<std::string>()) : "must be a string";
    else
      why = value.is_number() ? CheckNumber(*f, value.get<double>()) : "must be a number";
    if (!why.empty()) errors.push_back(file + ": field '" + path + "' " + why);
  }
  for (const Field& f : FIELDS)
    if (!flat.count(f.path)) errors.push_back(file + ": missing field '" + std::string(f.path) + "'");
  return errors;
}

ServiceSettings ServiceSettings::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // Check() keeps nothing of what it parsed, so the text is parsed again below. By then it is
  // known to be an object whose leaves are strings or numbers of known fields.
  std::vector<std::string> errors = Check(text.str(), path);
  if (!errors.empty()) {
    std::string all = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) all += "\n" + errors[i];
    throw std::runtime_error(all);
  }
  std::map<std::string, nlohmann::json> flat;
  Flatten(ParseBoundedJson<nlohmann::json>(text.str(), MAX_DEPTH), "", flat);
  ServiceSettings s;
  for (auto& [p, v] : flat) {
    Default d;
    // The JSON type can stand in for the field's kind here because Check() has already matched the
    // two.
    d.isText = v.is_string();
    if (d.isText)
      d.text = v.get<std::string>();
    else
      d.number = v.get<double>();
    s._defaults[p] = d;
  }
  return s;
}

// Returns a pointer into the override store, not a copy. Null means that no store is attached or
// that it has no such key, and the callers then use the default.
const SettingsStore::Value* ServiceSettings::Override(const std::string& path) const {
  if (!_overrides) return nullptr;
  auto it = _overrides->find(KEY_PREFIX + path);
  return it == _overrides->end() ? nullptr : &it->second;
}

void ServiceSettings::ReportBad(const std::string& path, const std::string& why) const {
  // insert() reports true only for a new pair of path and reason, so a setting read each frame
  // logs a given fault once, while a different fault on the same path is logged again.
  if (_reported.insert(path + "\n" + why).second)
    Log::Error("setting '" + std::string(KEY_PREFIX) + path + "' " + why +
               "; using the default from services.json");
}

double ServiceSettings::Number(const std::string& path) const {
  // An unknown path, or a text one, is a mistake in the calling code and not in the data, so it
  // throws instead of falling back.
  auto d = _defaults.find(path);
  if (d == _defaults.end() || d->second.isText)
    throw std::logic_error("no numeric service setting '" + path + "'");
  const SettingsStore::Value* v = Override(path);
  if (!v) return d->second.number;
  double value = 0;
  if (auto* i = std::get_if<int32_t>(v)) {
    value = *i;
  } else if (auto* f = std::get_if<float>(v)) {
    value = *f;
  } else {
    // Values given on the command line may arrive as text.
    const std::string& s = std::get<std::string>(*v);
    // The whole text must be consumed: "0.5" is taken, but "0.5s" stops before the s and is
    // refused. An out-of-range number sets ec and is refused too.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
      ReportBad(path, "holds '" + s + "', not a number");
      return d->second.number;
    }
  }
  // The table lookup is dereferenced without a test, which relies on the defaults holding only
  // paths from FIELDS, as Load() ensures.
  std::string why = CheckNumber(*FindField(path), value);
  if (!why.empty()) {
    std::ostringstream got;
    got << value;
    ReportBad(path, "holds " + got.str() + " but " + why);
    return d->second.number;
  }
  return value;
}

// Int fields are whole already; a fractional Number field would be rounded to the nearest integer,
// so 2.5 gives 3. The largest bound in the table, 1000000, fits an int.
int ServiceSettings::Int(const std::string& path) const { return static_cast<int>(std::lround(Number(path))); }

std::string ServiceSettings::Text(const std::string& path) const {
  auto d = _defaults.find(path);
  if (d == _defaults.end() || !d->second.isText) throw std::logic_error("no text service setting '" + path + "'");
  const SettingsStore::Value* v = Override(path);
  if (!v) return d->second.text;
  // A numeric override is not converted to text; it is reported and the default stands.
  const std::string* s = std::get_if<std::string>(v);
  if (!s) {
    ReportBad(path, "is not text");
    return d->second.text;
  }
  // The stored value is not echoed: keys do not belong in logs.
  std::string why = CheckText(*FindField(path), *s);
  if (!why.empty()) {
    // The length is given in place of the value, so an 85-character SDK key can still be
    // recognised as one short.
    ReportBad(path, why + " (it has " + std::to_string(s->size()) + " characters)");
    return d->second.text;
  }
  return *s;
}

}  // namespace wf
