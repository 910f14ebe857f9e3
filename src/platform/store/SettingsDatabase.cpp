#include "platform/store/SettingsDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/store/DatabaseFile.h"
#include "platform/store/SqliteMemory.h"

namespace wf {

namespace {

constexpr int OPEN_WAIT_MS = 2000;

constexpr const char* SCHEMA =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value)";

constexpr int HEADER_SIZE = 100;
constexpr char MAGIC[] = "SQLite format 3";  // the first 16 bytes, its NUL included

std::string ErrnoText(int e) { return std::strerror(e); }

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Looks at what is at path before SQLite does (SQLite would report a folder or a locked file as
// a vague "unable to open"), creating the file 0600 when it is absent.
SettingsDatabase::OpenStatus PrepareFile(const std::string& path, std::string& why) {
  using Status = SettingsDatabase::OpenStatus;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      why = "cannot look at it: " + ErrnoText(errno);
      return Status::Unavailable;
    }
    return DatabaseFile::Create(path, why) ? Status::Ok : Status::Unavailable;
  }
  // Not damage: something else stands where the file belongs, which is the player's to sort out.
  if (const char* notAFile = DatabaseFile::WhyNotAFile(st.st_mode)) {
    why = notAFile;
    return Status::Unavailable;
  }
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    why = "cannot open it for reading and writing: " + ErrnoText(e);
    return Status::Unavailable;
  }
  if ((st.st_mode & 07777) != 0600) ::fchmod(fd, 0600);  // settings may hold service keys
  // Judged before SQLite opens it: SQLite may reset the -wal companion of a file it then rejects.
  char header[HEADER_SIZE];
  ssize_t got = st.st_size == 0 ? 0 : ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (got < 0) {
    why = "cannot read it: " + ErrnoText(errno);
    return Status::Unavailable;
  }
  if (st.st_size == 0) return Status::Ok;  // created but never written: an empty database
  if (got < HEADER_SIZE || std::memcmp(header, MAGIC, sizeof MAGIC) != 0) {
    why = got >= static_cast<ssize_t>(sizeof MAGIC) && std::memcmp(header, MAGIC, sizeof MAGIC) == 0
              ? "it ends inside its header"
              : "it is not a settings database";
    return Status::Unusable;
  }
  return Status::Ok;
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

// A column as text; SQLite gives NULL for a NULL value or when out of memory.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

const char* TypeName(const SettingsDatabase::Value& v) {
  switch (v.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "string";
  }
}

}  // namespace

void SettingsDatabase::CloseConnection::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsDatabase::FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

void SettingsDatabase::Close() {
  for (Statement* s : {&_select, &_upsert, &_delete, &_deleteAll, &_begin, &_commit, &_rollback}) s->reset();
  _db.reset();
}

SettingsDatabase::OpenStatus SettingsDatabase::Fail(int rc, const std::string& what, std::string& why) {
  why = what + ": " + (_db ? sqlite3_errmsg(_db.get()) : sqlite3_errstr(rc));
  Close();
  switch (rc & 0xff) {
    // Only damage moves a file aside: not a database, or corrupt.
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return OpenStatus::Unusable;
    // Cannot be opened, busy, out of memory or disk, I/O trouble: the file may be fine, so it
    // is left alone and the error says why.
    default:
      return OpenStatus::Unavailable;
  }
}

bool SettingsDatabase::Prepare(Statement& stmt, const char* sql, std::string& why, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  stmt.reset(raw);
  if (rc == SQLITE_OK) return true;
  why = std::string("preparing \"") + sql + "\"";
  return false;
}

bool SettingsDatabase::Bound(const Statement& stmt, int rc, std::string& why) {
  if (rc == SQLITE_OK) return true;
  // A value too big to bind (or no memory): the statement must not run with a missing value.
  why = std::string("binding a value: ") + sqlite3_errstr(rc);
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  return false;
}

bool SettingsDatabase::Step(const Statement& stmt, std::string& why) {
  int rc = sqlite3_step(stmt.get());
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) why = sqlite3_errmsg(_db.get());
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  return ok;
}

SettingsDatabase::OpenStatus SettingsDatabase::Open(const std::string& path, std::map<std::string, Value>& values,
                                                    std::string& why) {
  Close();
  _path = path;
  values.clear();
  if (OpenStatus s = PrepareFile(path, why); s != OpenStatus::Ok) return s;
  // SQLite refuses a path with a link anywhere in it when told not to follow links; the folder
  // may well be one (a data folder on another disk), only the file itself may not.
  std::string real = DatabaseFile::RealFolder(path);

  SqliteMemory::Install();
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(real.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  _db.reset(raw);  // a handle comes back even on failure and must be closed
  if (rc != SQLITE_OK) return Fail(rc, "opening it", why);
  sqlite3_extended_result_codes(_db.get(), 1);
  sqlite3_busy_timeout(_db.get(), OPEN_WAIT_MS);
  // Room for the statements and a commit in SQLite's own slots: a save takes nothing from the heap.
  sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1024, 128);
  // Until the file has passed its checks nothing may write to it, not even the checkpoint at
  // close that would fold an old log into a file about to be moved aside.
  sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool fresh = false;
  if (OpenStatus s = Check(fresh, why); s != OpenStatus::Ok) return s;
  if (OpenStatus s = SetUp(fresh, why); s != OpenStatus::Ok) return s;
  if (!Load(values, why, rc)) return Fail(rc, "reading its values", why);
  sqlite3_db_config(_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return OpenStatus::Ok;
}

SettingsDatabase::OpenStatus SettingsDatabase::Check(bool& fresh, std::string& why) {
  // Damage past the header (a cut file, overwritten pages) shows only when the pages are read.
  int rc = SQLITE_OK;
  Statement check;
  if (!Prepare(check, "PRAGMA quick_check", why, rc)) return Fail(rc, "reading it", why);
  rc = sqlite3_step(check.get());
  if (rc != SQLITE_ROW) return Fail(rc, "checking it", why);
  std::string verdict = ColumnText(check.get(), 0);
  check.reset();
  if (verdict != "ok") {
    Close();
    // One log line: the first two findings ("*** in database main ***", then the first fault).
    std::string first = verdict.substr(0, verdict.find('\n', verdict.find('\n') + 1));
    std::replace(first.begin(), first.end(), '\n', ' ');
    why = "damaged: " + first;
    return OpenStatus::Unusable;
  }

  // Ours holds the settings table or nothing yet; another program's database is left whole.
  Statement tables;
  if (!Prepare(tables, "SELECT count(*), count(*) FILTER (WHERE name = 'settings') FROM sqlite_schema", why, rc))
    return Fail(rc, "reading it", why);
  rc = sqlite3_step(tables.get());
  if (rc != SQLITE_ROW) return Fail(rc, "reading it", why);
  int all = sqlite3_column_int(tables.get(), 0);
  int ours = sqlite3_column_int(tables.get(), 1);
  tables.reset();
  fresh = all == 0;
  if (!fresh && ours == 0) {
    Close();
    why = "it is some other database: it has no settings table";
    return OpenStatus::Unusable;
  }
  // Preparing reads the table's shape without writing: a table of other columns fails here.
  if (!fresh && !PrepareStatements(why, rc)) {
    why = "its settings table has another shape (" + why + ": " + sqlite3_errmsg(_db.get()) + ")";
    Close();
    return OpenStatus::Unusable;
  }
  return OpenStatus::Ok;
}

SettingsDatabase::OpenStatus SettingsDatabase::SetUp(bool fresh, std::string& why) {
  int rc = SQLITE_OK;
  Statement wal;
  if (!Prepare(wal, "PRAGMA journal_mode=WAL", why, rc)) return Fail(rc, "setting it up", why);
  rc = sqlite3_step(wal.get());
  if (rc != SQLITE_ROW) return Fail(rc, "setting it up", why);
  std::string mode = ColumnText(wal.get(), 0);
  wal.reset();
  if (mode != "wal") Log::Warning("settings: " + _path + " runs in journal mode " + mode + ", not WAL");

  // A crash of the process loses nothing committed; a power cut may lose the last commits only.
  rc = sqlite3_exec(_db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, "setting it up", why);
  // A few dozen small rows: a small page cache is plenty and stays small.
  sqlite3_exec(_db.get(), "PRAGMA cache_size=-64", nullptr, nullptr, nullptr);
  if (fresh) {
    rc = sqlite3_exec(_db.get(), SCHEMA, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "creating its table", why);
    if (!PrepareStatements(why, rc)) return Fail(rc, why, why);
  }
  return OpenStatus::Ok;
}

bool SettingsDatabase::PrepareStatements(std::string& why, int& rc) {
  struct {
    Statement* stmt;
    const char* sql;
  } statements[] = {
      {&_select, "SELECT key, type, value FROM settings"},
      {&_upsert, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)"},
      {&_delete, "DELETE FROM settings WHERE key = ?1"},
      {&_deleteAll, "DELETE FROM settings"},
      {&_begin, "BEGIN IMMEDIATE"},
      {&_commit, "COMMIT"},
      {&_rollback, "ROLLBACK"},
  };
  for (auto& s : statements)
    if (!Prepare(*s.stmt, s.sql, why, rc)) return false;
  return true;
}

bool SettingsDatabase::Load(std::map<std::string, Value>& values, std::string& why, int& rc) {
  sqlite3_stmt* q = _select.get();
  while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
    std::string key = ColumnText(q, 0);
    std::string type = ColumnText(q, 1);
    int stored = sqlite3_column_type(q, 2);
    bool ok = false;
    if (type == "int" && stored == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(q, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        values.insert_or_assign(key, static_cast<int32_t>(v));
        ok = true;
      }
    } else if (type == "float" && (stored == SQLITE_FLOAT || stored == SQLITE_INTEGER)) {
      values.insert_or_assign(key, static_cast<float>(sqlite3_column_double(q, 2)));
      ok = true;
    } else if (type == "float" && stored == SQLITE_NULL) {
      values.insert_or_assign(key, std::nanf(""));  // SQLite stores a NaN as NULL
      ok = true;
    } else if (type == "string" && stored == SQLITE_TEXT) {
      values.insert_or_assign(key, ColumnText(q, 2));
      ok = true;
    }
    // Only a hand-edited file gets here; the row stays in the file untouched.
    if (!ok)
      Log::Warning("settings: " + _path + ": key '" + key + "' has a value that is not a valid " + type +
                   "; ignored");
  }
  sqlite3_reset(q);
  if (rc == SQLITE_DONE) return true;
  why = sqlite3_errmsg(_db.get());
  return false;
}

bool SettingsDatabase::Commit(bool deleteAll, const Changes& changes, std::string& why) {
  if (!_db) {
    why = "the file is not open";
    return false;
  }
  if (!Step(_begin, why)) return false;
  bool ok = !deleteAll || Step(_deleteAll, why);
  // Keys and values are bound in place: they outlive each statement's step.
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
    const std::string& key = it->first;
    if (!it->second) {
      ok = Bound(_delete,
                 sqlite3_bind_text(_delete.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC),
                 why) &&
           Step(_delete, why);
      continue;
    }
    const Value& v = *it->second;
    sqlite3_stmt* u = _upsert.get();
    int rc = sqlite3_bind_text(u, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_bind_text(u, 2, TypeName(v), -1, SQLITE_STATIC);
    if (rc != SQLITE_OK) {
    } else if (auto* i = std::get_if<int32_t>(&v)) {
      rc = sqlite3_bind_int(u, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
      rc = sqlite3_bind_double(u, 3, static_cast<double>(*f));
    } else {
      const std::string& s = std::get<std::string>(v);
      rc = sqlite3_bind_text(u, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = Bound(_upsert, rc, why) && Step(_upsert, why);
  }
  if (ok) ok = Step(_commit, why);
  if (!ok && !sqlite3_get_autocommit(_db.get())) {
    std::string ignored;
    Step(_rollback, ignored);
  }
  return ok;
}

void SettingsDatabase::SetBusyTimeout(int milliseconds) {
  if (_db) sqlite3_busy_timeout(_db.get(), milliseconds);
}

std::string SettingsDatabase::MoveAside(const std::string& path, std::string& why) {
  static constexpr const char* COMPANIONS[] = {"-wal", "-shm"};
  std::string base = path + ".unusable-" + Stamp();
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
    if (::rename(path.c_str(), target.c_str()) != 0) {
      why = "cannot rename it to " + target + ": " + ErrnoText(errno);
      return "";
    }
    // The companions go with it: a new file must never replay the old file's log.
    for (size_t c = 0; c < std::size(COMPANIONS); ++c) {
      std::string from = path + COMPANIONS[c];
      if (!Exists(from) || ::rename(from.c_str(), (target + COMPANIONS[c]).c_str()) == 0) continue;
      why = "cannot rename " + from + " beside it: " + ErrnoText(errno);
      for (size_t back = 0; back < c; ++back)
        ::rename((target + COMPANIONS[back]).c_str(), (path + COMPANIONS[back]).c_str());
      ::rename(target.c_str(), path.c_str());
      return "";
    }
    return target;
  }
  why = "no free name beside it";
  return "";
}

}  // namespace wf
