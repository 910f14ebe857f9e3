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
  int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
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
  void Put(const std::string& key, Value value);

  std::unique_ptr<Db> _db;
  std::map<std::string, Value> _values;
  std::map<std::string, std::optional<Value>> _dirty;  // nullopt = delete
  bool _deleteAll = false;
  std::string _movedAside;
  bool _flushFailing = false;               // logs the first failed commit of a run of failures, not each
  mutable std::set<std::string> _reported;  // keys whose odd value was logged

  void Report(const std::string& key, const std::string& line) const;
};

}  // namespace wf
