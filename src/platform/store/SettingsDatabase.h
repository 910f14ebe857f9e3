// SettingsDatabase: the SQLite file behind the settings store: one table of typed values in WAL
// mode, created 0600. It owns the connection and its prepared statements; a damaged file is
// reported as such so the store can move it aside (kept, never deleted).
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace wf {

class SettingsDatabase {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  using Changes = std::map<std::string, std::optional<Value>>;  // nullopt = delete
  enum class OpenStatus {
    Ok,
    Unusable,     // not a database, corrupt, a table of another shape: move it aside
    Unavailable,  // cannot be opened, busy, disk error, missing folder: leave the file alone
  };

  SettingsDatabase() = default;
  ~SettingsDatabase() = default;
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // Opens path (creating it, mode 0600, when absent), checks it and reads every row into values.
  // Rows whose value does not match their type are skipped with a warning and left in the file.
  OpenStatus Open(const std::string& path, std::map<std::string, Value>& values, std::string& why);
  // Applies every change in one transaction; on failure nothing is applied and why says so.
  bool Commit(bool deleteAll, const Changes& changes, std::string& why);
  // How long a commit waits for another connection's lock before failing.
  void SetBusyTimeout(int milliseconds);
  const std::string& path() const { return _path; }

  // Renames path and its -wal / -shm companions to an unused name beside it (same folder, so the
  // rename never copies); returns the new name, or "" with why when the file could not be moved.
  static std::string MoveAside(const std::string& path, std::string& why);

 private:
  struct CloseConnection {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* stmt) const;
  };
  using Connection = std::unique_ptr<sqlite3, CloseConnection>;
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  OpenStatus Fail(int rc, const std::string& what, std::string& why);
  // Integrity and shape: fresh when it holds no table yet.
  OpenStatus Check(bool& fresh, std::string& why);
  // WAL, sync level, and the table of a fresh file.
  OpenStatus SetUp(bool fresh, std::string& why);
  bool PrepareStatements(std::string& why, int& rc);
  bool Prepare(Statement& stmt, const char* sql, std::string& why, int& rc);
  bool Load(std::map<std::string, Value>& values, std::string& why, int& rc);
  bool Step(const Statement& stmt, std::string& why);
  // False with why (and the statement cleared) when a bind returned rc other than SQLITE_OK.
  bool Bound(const Statement& stmt, int rc, std::string& why);
  void Close();

  // The connection is declared first so it closes after its statements are finalized.
  Connection _db;
  std::string _path;
  Statement _select, _upsert, _delete, _deleteAll, _begin, _commit, _rollback;
};

}  // namespace wf
