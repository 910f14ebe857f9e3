#include "platform/store/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/store/SettingsDatabase.h"

namespace wf {

struct SettingsStore::Db : SettingsDatabase {};

namespace {

// A frame never waits for a lock (the commit is retried next frame); the last commit at exit does.
constexpr int FRAME_WAIT_MS = 0;
constexpr int EXIT_WAIT_MS = 2000;

SettingsStore* gCurrent = nullptr;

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
    Log::Error("settings: cannot open " + path + " (" + why +
               "); this run keeps settings in memory only");
    return;
  }
  db->SetBusyTimeout(FRAME_WAIT_MS);
  _values = std::move(values);
  _db = std::move(db);
}

int32_t SettingsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const int32_t* v = std::get_if<int32_t>(&it->second);
  return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // A whole number given on the command line is stored as an int; it still reads as a number.
  if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
  return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key,
                                     const std::string& defaultValue) const {
  auto it = _values.find(key);
  if (it == _values.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void SettingsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void SettingsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void SettingsStore::Put(const std::string& key, Value value) {
  auto it = _values.find(key);
  if (it != _values.end() && it->second == value)
    return;  // counters re-set each frame cost nothing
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
      if (!_flushFailing)
        Log::Error("settings: cannot save to " + _db->path() + " (" + why + "); will retry");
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
