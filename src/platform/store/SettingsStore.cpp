#include "platform/store/SettingsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/store/SettingsDatabase.h"

namespace wf {

struct SettingsStore::Db : SettingsDatabase {};

namespace {

// A frame never waits for a lock (the commit is retried next frame); the last commit at exit does.
constexpr int FRAME_WAIT_MS = 0;
constexpr int EXIT_WAIT_MS = 2000;

SettingsStore* gCurrent = nullptr;

const char* TypePhrase(const SettingsStore::Value& v) {
  switch (v.index()) {
    case 0:
      return "an int";
    case 1:
      return "a float";
    default:
      return "a string";
  }
}

std::string Describe(const SettingsStore::Value& v) {
  if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
    return text;
  }
  return "\"" + std::get<std::string>(v) + "\"";
}

// The number a whole text holds ("12", " 7.5"), or nothing.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(d)) return false;
  out = d;
  return true;
}

}  // namespace

SettingsStore::SettingsStore(const std::string& directory) {
  if (!directory.empty()) Open(directory);
}

SettingsStore::~SettingsStore() {
  if (_db) _db->SetBusyTimeout(EXIT_WAIT_MS);
  Flush();
  if (gCurrent == this) gCurrent = nullptr;
}

SettingsStore* SettingsStore::Current() { return gCurrent; }
void SettingsStore::SetCurrent(SettingsStore* store) { gCurrent = store; }

void SettingsStore::Open(const std::string& directory) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += "settings.db";

  auto db = std::make_unique<Db>();
  std::map<std::string, Value> values;
  std::string why;
  SettingsDatabase::OpenStatus status = db->Open(path, values, why);
  if (status == SettingsDatabase::OpenStatus::Unusable) {
    std::string moveWhy;
    std::string aside = SettingsDatabase::MoveAside(path, moveWhy);
    if (aside.empty()) {
      Log::Error("settings: " + path + " cannot be used (" + why + ") nor moved aside (" + moveWhy +
                 "); it is left untouched and this run keeps settings in memory only");
      return;
    }
    _movedAside = aside;
    Log::Error("settings: " + path + " cannot be used (" + why + "); moved it to " + aside +
               " and started from defaults");
    status = db->Open(path, values, why);
  }
  if (status != SettingsDatabase::OpenStatus::Ok) {
    Log::Error("settings: cannot open " + path + " (" + why + "); this run keeps settings in memory only");
    return;
  }
  db->SetBusyTimeout(FRAME_WAIT_MS);
  _values = std::move(values);
  _db = std::move(db);
}

void SettingsStore::Report(const std::string& key, const std::string& line) const {
  if (_reported.insert(key).second) Log::Warning("settings: '" + key + "' " + line);
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
  // A number of another type reads as the whole number it holds (toward zero, in range).
  double d = 0;
  bool number = false;
  if (const float* f = std::get_if<float>(&it->second))
    number = std::isfinite(d = *f);
  else
    number = ParseNumber(std::get<std::string>(it->second), d);
  if (number && d > -2147483649.0 && d < 2147483648.0) {
    auto whole = static_cast<int32_t>(d);
    if (whole != d) Report(key, "holds " + Describe(it->second) + ", read as the int " + std::to_string(whole));
    return whole;
  }
  Report(key, "holds " + Describe(it->second) + ", which is no int; reading " + std::to_string(defaultValue) +
                  " (the stored value is kept)");
  return defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // A whole number given on the command line is stored as an int; it still reads as a number.
  if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
  double d = 0;
  if (ParseNumber(std::get<std::string>(it->second), d) && std::abs(d) <= 3.4028234663852886e38)
    return static_cast<float>(d);
  Report(key, "holds " + Describe(it->second) + ", which is no float; reading " + Describe(Value(defaultValue)) +
                  " (the stored value is kept)");
  return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return Describe(it->second);  // a number reads as its text
}

void SettingsStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void SettingsStore::Put(const std::string& key, Value value) {
  auto it = _values.find(key);
  if (it != _values.end() && it->second == value) return;  // counters re-set each frame cost nothing
  if (it != _values.end() && it->second.index() != value.index())
    Log::Warning("settings: '" + key + "' held " + Describe(it->second) + " (" + TypePhrase(it->second) +
                 "); now " + Describe(value) + " (" + TypePhrase(value) + ")");
  _dirty.insert_or_assign(key, value);
  _values.insert_or_assign(key, std::move(value));
}

bool SettingsStore::HasKey(const std::string& key) const { return _values.count(key) != 0; }

void SettingsStore::DeleteKey(const std::string& key) {
  if (_values.erase(key) == 0) return;
  _dirty.insert_or_assign(key, std::nullopt);
}

void SettingsStore::DeleteAll() {
  _values.clear();
  _dirty.clear();
  _deleteAll = true;
}

void SettingsStore::Flush() {
  if (!_deleteAll && _dirty.empty()) return;
  if (_db) {
    std::string why;
    if (!_db->Commit(_deleteAll, _dirty, why)) {
      // Nothing was applied: the changes stay pending and the next flush tries them all again.
      if (!_flushFailing) Log::Error("settings: cannot save to " + _db->path() + " (" + why + "); will retry");
      _flushFailing = true;
      return;
    }
    if (_flushFailing) Log::Info("settings: saved to " + _db->path() + " again");
    _flushFailing = false;
  }
  _dirty.clear();
  _deleteAll = false;
}

}  // namespace wf
