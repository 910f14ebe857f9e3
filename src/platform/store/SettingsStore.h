// SettingsStore: the persistent store of ints, floats and strings by key (progress, counters,
// A/B flags). Reads come from memory; the frame's writes are committed to settings.db (SQLite,
// WAL, mode 0600) in one transaction at the end of the frame, and at pause and exit. A corrupt or
// unreadable file is moved aside (kept), the store starts from defaults and logs where it went.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/scene/WorldSystem.h"

namespace wf {

class SettingsStore final : public WorldSystem {
 public:
  using Value = std::variant<int32_t, float, std::string>;

  // Opens (or creates) <directory>/settings.db; an empty directory keeps the store in memory.
  explicit SettingsStore(const std::string& directory);
  ~SettingsStore() override;

  // The store of the running game, for the game's static code (set by the app).
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

  // A key holding another type reads as the number it holds (a float or a numeric text as an
  // int toward zero, an int or a numeric text as a float, a number as text); one that holds no
  // such number reads as the default, with one warning per key. Writing another type over a
  // value says so in the log.
  // Keys are views: a key given as text takes no copy to look up (nor to store, once written).
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, const std::string& value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  const std::map<std::string, Value>& All() const { return _values; }

  // Commits pending writes in one transaction (also at EndFrame and in the destructor).
  void Flush();
  void EndFrame(World& world) override { Flush(); }
  void Shutdown(World& world) override { Flush(); }

  // Where a corrupt file was moved, when that happened at open (empty otherwise).
  const std::string& recoveredFrom() const { return _movedAside; }

 private:
  struct Db;
  void Open(const std::string& directory);
  void Put(std::string_view key, Value value);
  // The entry of key, looked up through a kept buffer (the maps are keyed by std::string).
  std::map<std::string, Value>::const_iterator Find(std::string_view key) const;
  // Records a pending change, reusing a node of an earlier frame's changes.
  void MarkDirty(const std::string& key, std::optional<Value> value);

  std::unique_ptr<Db> _db;
  std::map<std::string, Value> _values;
  std::map<std::string, std::optional<Value>> _dirty;  // nullopt = delete
  // The nodes of committed changes, kept (with their keys) for the next ones.
  std::map<std::string, std::optional<Value>> _spare;
  mutable std::string _lookup;
  bool _deleteAll = false;
  std::string _movedAside;
  bool _flushFailing = false;               // logs the first failed commit of a run of failures, not each
  mutable std::set<std::string> _reported;  // keys whose odd value was logged

  void Report(std::string_view key, const std::string& line) const;
};

}  // namespace wf
