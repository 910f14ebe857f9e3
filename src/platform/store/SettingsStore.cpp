/*
 * Serves settings from a map in memory and writes changes to the database in batches. Opening
 * fills _values from the file once, and the getters then read only that map. A setter or DeleteKey
 * changes _values at once and records the key's latest state in _dirty, which Flush hands to the
 * database as one transaction. When the file cannot be opened, _db stays null and the same calls
 * work on memory alone. Find leaves its key in _lookup, which Put and DeleteKey go on to use, so
 * the order of calls inside them matters.
 */
#include "platform/store/SettingsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/store/SettingsDatabase.h"

namespace wf {

// Deriving lets the header get by with a forward declaration, so its includers do not pull in
// SettingsDatabase.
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

// GetString returns this text for numbers too, so the format reaches callers and not just the log.
// Nine significant digits bring a float back exactly: 0.1f gives 0.100000001.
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
  // strtod would stop at once on the terminator of an empty text, and the end check below would
  // take that for a valid 0.
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  // "12abc" fails because strtod stops at the "a", "1e999" sets errno, and "inf" and "nan" parse
  // but are not finite.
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
  // Another store may have been made current since; its pointer must survive this destructor.
  if (gCurrent == this) gCurrent = nullptr;
}

SettingsStore* SettingsStore::Current() { return gCurrent; }
void SettingsStore::SetCurrent(SettingsStore* store) { gCurrent = store; }

void SettingsStore::Open(const std::string& directory) {
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += "settings.db";

  // The connection and values stay local until the open succeeds, so the early returns leave the
  // store empty and in memory only.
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
    // The path is free now, so this creates a new file. It is tried just once: a second failure of
    // either kind ends in the branch below.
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

// Assigning into _lookup reuses its buffer. Even the const getters therefore change shared state
// and must not overlap on two threads.
std::map<std::string, SettingsStore::Value>::const_iterator SettingsStore::Find(std::string_view key) const {
  _lookup.assign(key);
  return _values.find(_lookup);
}

void SettingsStore::Report(std::string_view key, const std::string& line) const {
  std::string name(key);
  if (_reported.insert(name).second) Log::Warning("settings: '" + name + "' " + line);
}

int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  auto it = Find(key);
  if (it == _values.end()) return defaultValue;
  if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
  // A number of another type reads as the whole number it holds (toward zero, in range).
  double d = 0;
  bool number = false;
  if (const float* f = std::get_if<float>(&it->second))
    number = std::isfinite(d = *f);
  else
    number = ParseNumber(std::get<std::string>(it->second), d);
  // The bounds are exclusive and one beyond the int range because the cast drops the fraction:
  // -2147483648.9 still fits as -2147483648. The check must precede the cast, which is undefined
  // out of range.
  if (number && d > -2147483649.0 && d < 2147483648.0) {
    auto whole = static_cast<int32_t>(d);
    // 7.0 reads as 7 silently; 7.5 reads as 7 with a warning.
    if (whole != d) Report(key, "holds " + Describe(it->second) + ", read as the int " + std::to_string(whole));
    return whole;
  }
  Report(key, "holds " + Describe(it->second) + ", which is no int; reading " + std::to_string(defaultValue) +
                  " (the stored value is kept)");
  return defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = Find(key);
  if (it == _values.end()) return defaultValue;
  if (const float* f = std::get_if<float>(&it->second)) return *f;
  // A whole number given on the command line is stored as an int; it still reads as a number.
  if (const int32_t* i = std::get_if<int32_t>(&it->second)) return static_cast<float>(*i);
  double d = 0;
  // The limit is the largest finite float; "1e39" parses as a double but falls back to the
  // default.
  if (ParseNumber(std::get<std::string>(it->second), d) && std::abs(d) <= 3.4028234663852886e38)
    return static_cast<float>(d);
  Report(key, "holds " + Describe(it->second) + ", which is no float; reading " + Describe(Value(defaultValue)) +
                  " (the stored value is kept)");
  return defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, const std::string& defaultValue) const {
  auto it = Find(key);
  if (it == _values.end()) return defaultValue;
  if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
  return Describe(it->second);  // a number reads as its text
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, const std::string& value) { Put(key, value); }

void SettingsStore::Put(std::string_view key, Value value) {
  auto it = Find(key);
  // Variants are equal only when their types match too, so int 1 over float 1.0 goes on and is
  // recorded.
  if (it != _values.end() && it->second == value) return;  // counters re-set each frame cost nothing
  // For a new key this refers to _lookup, so nothing below may call Find before name is last used.
  const std::string& name = it != _values.end() ? it->first : _lookup;
  if (it != _values.end() && it->second.index() != value.index())
    Log::Warning("settings: '" + name + "' held " + Describe(it->second) + " (" + TypePhrase(it->second) +
                 "); now " + Describe(value) + " (" + TypePhrase(value) + ")");
  // Takes a copy, so it has to come before value is moved into _values.
  MarkDirty(name, value);
  if (it != _values.end())
    _values.find(name)->second = std::move(value);
  else
    _values.emplace(name, std::move(value));
}

// _dirty holds one entry per key, the latest: setting 1, then 2, then deleting commits only the
// delete.
void SettingsStore::MarkDirty(const std::string& key, std::optional<Value> value) {
  if (auto d = _dirty.find(key); d != _dirty.end()) {
    d->second = std::move(value);
    return;
  }
  // A key written again takes back its own node; a new one takes any spare node and its key.
  auto spare = _spare.find(key);
  if (spare == _spare.end()) spare = _spare.begin();
  if (spare == _spare.end()) {
    _dirty.emplace(key, std::move(value));
    return;
  }
  // Extracting a node allows its key to be changed without a new allocation. As a key's own spare
  // is taken first, no key is in both maps, and Flush can put every node back.
  auto node = _spare.extract(spare);
  if (node.key() != key) node.key() = key;
  node.mapped() = std::move(value);
  _dirty.insert(std::move(node));
}

bool SettingsStore::HasKey(std::string_view key) const { return Find(key) != _values.end(); }

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = Find(key);
  if (it == _values.end()) return;
  _values.erase(it);
  // Uses _lookup, not key: the view may point into the entry just erased, for instance when it
  // came from All().
  MarkDirty(_lookup, std::nullopt);
}

void SettingsStore::DeleteAll() {
  _values.clear();
  _dirty.clear();
  _spare.clear();
  // Commit deletes all rows before applying changes, so values set after this call survive the
  // same flush.
  _deleteAll = true;
}

void SettingsStore::Flush() {
  if (!_deleteAll && _dirty.empty()) return;
  // Without a database the changes count as done, which keeps _dirty from growing through the run.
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
  // The nodes stay for the next frame's changes.
  while (!_dirty.empty()) _spare.insert(_dirty.extract(_dirty.begin()));
  // Cleared only after success; a failed commit must repeat the deletion along with the changes.
  _deleteAll = false;
}

}  // namespace wf
