/*
 * Answers typed questions about a JSON value through an untyped pointer, and gathers the errors
 * and postponed references of a load. The views own nothing: At and Get point into the parsed
 * document, which has to outlive them. A wrong type or a missing key yields an empty value instead
 * of an exception, so chained lookups need no checks between.
 */
#include "platform/scene/AssetValue.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace wf {

namespace {
using Json = nlohmann::ordered_json;
const Json& J(const void* p) { return *static_cast<const Json*>(p); }
constexpr size_t MAX_DUMP = 60;
}  // namespace

bool AssetValue::IsNull() const { return !_json || J(_json).is_null(); }
bool AssetValue::IsBool() const { return _json && J(_json).is_boolean(); }
bool AssetValue::IsNumber() const { return _json && J(_json).is_number(); }
bool AssetValue::IsInteger() const { return _json && J(_json).is_number_integer(); }
bool AssetValue::IsString() const { return _json && J(_json).is_string(); }
bool AssetValue::IsArray() const { return _json && J(_json).is_array(); }
bool AssetValue::IsObject() const { return _json && J(_json).is_object(); }

bool AssetValue::AsBool() const { return IsBool() && J(_json).get<bool>(); }

double AssetValue::AsNumber() const { return IsNumber() ? J(_json).get<double>() : 0.0; }

int64_t AssetValue::AsInt() const {
  if (!IsNumber()) return 0;
  const Json& j = J(_json);
  if (j.is_number_unsigned()) return static_cast<int64_t>(j.get<uint64_t>());
  if (j.is_number_integer()) return j.get<int64_t>();
  double d = j.get<double>();
  // Written as a negated range test so that NaN lands here too and gives INT64_MIN; 1e19 gives
  // INT64_MAX.
  if (!(d > -9.2e18 && d < 9.2e18)) return d > 0 ? INT64_MAX : INT64_MIN;  // no cast past the range
  return static_cast<int64_t>(d);
}

std::string AssetValue::AsString() const { return IsString() ? J(_json).get<std::string>() : std::string(); }

size_t AssetValue::Size() const { return IsArray() || IsObject() ? J(_json).size() : 0; }

AssetValue AssetValue::At(size_t i) const {
  if (!IsArray() || i >= J(_json).size()) return AssetValue();
  return AssetValue(&J(_json)[i]);
}

bool AssetValue::Has(std::string_view key) const { return IsObject() && J(_json).contains(key); }

AssetValue AssetValue::Get(std::string_view key) const {
  if (!IsObject()) return AssetValue();
  auto it = J(_json).find(key);
  return it == J(_json).end() ? AssetValue() : AssetValue(&*it);
}

std::vector<std::string> AssetValue::Keys() const {
  std::vector<std::string> keys;
  if (!IsObject()) return keys;
  for (auto it = J(_json).begin(); it != J(_json).end(); ++it) keys.push_back(it.key());
  return keys;
}

std::string AssetValue::Dump() const {
  if (!_json) return "nothing";
  // Invalid UTF-8 is replaced, since the default handler would throw while an error message is
  // being put together.
  std::string s = J(_json).dump(-1, ' ', false, Json::error_handler_t::replace);
  // A text of 80 bytes keeps its first 57 and gets three dots, 60 in all.
  if (s.size() > MAX_DUMP) s = s.substr(0, MAX_DUMP - 3) + "...";
  return s;
}

void LoadContext::Error(const std::string& message) {
  _errors.push_back(_file + ": " + (objectPath.empty() ? "-" : objectPath) + ": " + (field.empty() ? "-" : field) +
                    ": " + message);
}

void LoadContext::DeferReference(std::string path, std::function<bool(GameObject*)> setter) {
  // Adapts a plain object setter: a path with a suffix such as #2 arrives as nth 2 and is refused
  // without calling it.
  DeferReference(std::move(path),
                 [setter = std::move(setter)](GameObject* o, size_t nth) { return nth == 0 && setter(o); });
}

void LoadContext::DeferReference(std::string path, std::function<bool(GameObject*, size_t)> setter) {
  // File, object path, field and scope are copied now, because they change as loading goes on and
  // the reference is resolved later.
  _pending.push_back({std::move(path), _file, objectPath, field, scope, std::move(setter)});
}

}  // namespace wf
