#include "platform/services/ServicesDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/log/Log.h"
#include "platform/store/DatabaseFile.h"
#include "platform/store/SettingsDatabase.h"
#include "platform/store/SqliteMemory.h"

namespace wf {
namespace {

const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS runs(
  id INTEGER PRIMARY KEY, started_at REAL NOT NULL);
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY, run INTEGER NOT NULL, seq INTEGER NOT NULL, name TEXT NOT NULL,
  at REAL NOT NULL);
CREATE TABLE IF NOT EXISTS event_params(
  event INTEGER NOT NULL, position INTEGER NOT NULL, name TEXT NOT NULL,
  type TEXT NOT NULL CHECK(type IN ('int', 'double', 'text')), value,
  PRIMARY KEY(event, position));
CREATE TABLE IF NOT EXISTS user_properties(
  name TEXT PRIMARY KEY, value TEXT NOT NULL, run INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ad_revenue(
  id INTEGER PRIMARY KEY, run INTEGER NOT NULL, at REAL NOT NULL, source TEXT NOT NULL,
  revenue REAL NOT NULL, currency TEXT NOT NULL, network TEXT NOT NULL, ad_unit TEXT NOT NULL,
  placement TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS review_requests(
  id INTEGER PRIMARY KEY, run INTEGER NOT NULL, at REAL NOT NULL, outcome TEXT NOT NULL,
  rating INTEGER);
)sql";

double Now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// One prepared statement; values are always bound, never spliced into the SQL.
class Stmt {
 public:
  Stmt() = default;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK) _s = nullptr;
  }
  ~Stmt() { sqlite3_finalize(_s); }
  Stmt(Stmt&& o) noexcept : _s(o._s) { o._s = nullptr; }
  Stmt& operator=(Stmt&& o) noexcept {
    std::swap(_s, o._s);
    return *this;
  }
  explicit operator bool() const { return _s != nullptr; }
  sqlite3_stmt* get() const { return _s; }
  Stmt& Reset() {
    sqlite3_reset(_s);
    sqlite3_clear_bindings(_s);
    _bindFailed = false;
    return *this;
  }
  Stmt& Bind(int i, int64_t v) { return Check(sqlite3_bind_int64(_s, i, v)); }
  Stmt& Bind(int i, double v) { return Check(sqlite3_bind_double(_s, i, v)); }
  // Text is bound in place (no copy): every statement is run before the value it was given goes.
  Stmt& Bind(int i, const std::string& v) {
    return Check(sqlite3_bind_text(_s, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC));
  }
  Stmt& Bind(int i, const char* v) { return Check(sqlite3_bind_text(_s, i, v, -1, SQLITE_STATIC)); }
  Stmt& BindNull(int i) { return Check(sqlite3_bind_null(_s, i)); }
  // Runs a statement that returns no rows; never with a value that failed to bind.
  bool Run() {
    if (_bindFailed) return false;
    int rc = sqlite3_step(_s);
    sqlite3_reset(_s);
    sqlite3_clear_bindings(_s);
    return rc == SQLITE_DONE;
  }
  // A statement without values (transaction control); why gets SQLite's message on failure.
  bool Exec(std::string* why = nullptr) {
    int rc = sqlite3_step(_s);
    if (rc != SQLITE_DONE && why) *why = sqlite3_errmsg(sqlite3_db_handle(_s));
    sqlite3_reset(_s);
    return rc == SQLITE_DONE;
  }
  bool Step() { return sqlite3_step(_s) == SQLITE_ROW; }
  int64_t Int(int c) const { return sqlite3_column_int64(_s, c); }
  double Real(int c) const { return sqlite3_column_double(_s, c); }
  std::string Text(int c) const {
    auto* t = reinterpret_cast<const char*>(sqlite3_column_text(_s, c));
    return t ? std::string(t, sqlite3_column_bytes(_s, c)) : std::string();
  }
  int Type(int c) const { return sqlite3_column_type(_s, c); }

 private:
  Stmt& Check(int rc) {
    _bindFailed = _bindFailed || rc != SQLITE_OK;
    return *this;
  }
  sqlite3_stmt* _s = nullptr;
  bool _bindFailed = false;
};

const char* const TABLES[] = {"runs",       "events",         "event_params", "user_properties",
                              "ad_revenue", "review_requests"};

// Creates the file 0600 when absent, refusing a link or anything but a plain file in its place.
// A log or index left without its database cannot belong to the new one: it is moved aside.
bool PrepareFile(const std::string& path, std::string& why) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0) {
    const char* notAFile = DatabaseFile::WhyNotAFile(st.st_mode);
    if (!notAFile) return true;
    why = notAFile;
    return false;
  }
  if (errno != ENOENT) {
    why = std::string("cannot look at it: ") + std::strerror(errno);
    return false;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::string stale = path + companion;
    if (::lstat(stale.c_str(), &st) != 0) continue;
    std::string moveWhy;
    std::string aside = SettingsDatabase::MoveAside(stale, moveWhy);
    if (aside.empty()) {
      why = "a " + std::string(companion + 1) + " file without its database is in the way (" + moveWhy + ")";
      return false;
    }
    Log::Warning("services.db: " + stale + " had no database; moved it to " + aside);
  }
  return DatabaseFile::Create(path, why);
}

}  // namespace

struct ServicesDatabase::Db {
  sqlite3* db = nullptr;
  std::string path;
  Stmt insertRun, insertEvent, insertParam, upsertProperty, insertRevenue, insertReview, updateReview;
  // Transaction control prepared once: a frame's records parse no SQL.
  Stmt begin, commit, savepoint, release, rollbackTo;
  int64_t nextSeq = 0;
  std::set<std::string> failing;  // kinds of record whose last write failed
  std::string failure;            // why the last Open failed
  bool unusable = false;          // the file itself is bad (not busy, full or unreadable for now)
  ~Db() { Close(); }
  void Close() {
    for (Stmt* s : {&insertRun, &insertEvent, &insertParam, &upsertProperty, &insertRevenue, &insertReview,
                    &updateReview, &begin, &commit, &savepoint, &release, &rollbackTo})
      *s = Stmt();
    if (db) sqlite3_close(db);
    db = nullptr;
  }
  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }
};

ServicesDatabase::ServicesDatabase(const std::string& directory) : _db(std::make_unique<Db>()) {
  if (directory.empty()) {
    Open(":memory:");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  std::string path = directory + "/services.db";
  if (Open(path)) return;
  const std::string why = _db->failure;
  const bool unusable = _db->unusable;
  _db->Close();
  if (unusable) {
    std::string moveWhy;
    std::string aside = SettingsDatabase::MoveAside(path, moveWhy);
    if (!aside.empty()) {
      _movedAside = aside;
      Log::Error("services.db: " + path + " cannot be used (" + why + "); moved it to " + aside +
                 " and started empty");
      if (Open(path)) return;
      _db->Close();
    } else {
      Log::Error("services.db: " + path + " cannot be used (" + why + ") nor moved aside (" + moveWhy + ")");
    }
  }
  // Busy, full or unreadable for now: the file is left as it is and this run records in memory.
  Log::Error("services.db: cannot open " + path + " (" + (unusable ? _db->failure : why) +
             "); service records are kept in memory only this run");
  _db->Close();
  Open(":memory:");
}

ServicesDatabase::~ServicesDatabase() { Commit(); }

bool ServicesDatabase::Open(const std::string& path) {
  Db& d = *_db;
  d.path = path;
  // The file is unusable (moved aside) only when SQLite calls it no database or corrupt, or it
  // holds tables that are not ours; anything else (a link, busy, disk full, permissions) leaves it
  // alone. The reason is taken at once: later calls overwrite SQLite's message.
  auto fail = [&](const std::string& why, bool badFile = false) {
    int rc = d.db ? (sqlite3_errcode(d.db) & 0xff) : SQLITE_OK;
    d.failure = why;
    d.unusable = badFile || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    return false;
  };
  const bool file = path != ":memory:";
  std::string why;
  if (file && !PrepareFile(path, why)) return fail(why);
  const std::string real = file ? DatabaseFile::RealFolder(path) : path;
  SqliteMemory::Install();
  if (sqlite3_open_v2(real.c_str(), &d.db,
                      SQLITE_OPEN_READWRITE | (file ? SQLITE_OPEN_NOFOLLOW : SQLITE_OPEN_CREATE),
                      nullptr) != SQLITE_OK)
    return fail(d.Error());
  sqlite3_busy_timeout(d.db, 1000);
  sqlite3_extended_result_codes(d.db, 1);
  // Room for the prepared statements and a frame's records in SQLite's own per-connection slots,
  // so that writing an event takes nothing from the heap.
  sqlite3_db_config(d.db, SQLITE_DBCONFIG_LOOKASIDE, nullptr, 1024, 256);
  // The records are written, hardly read back: a small page cache keeps a long run's memory flat.
  sqlite3_exec(d.db, "PRAGMA cache_size=-128", nullptr, nullptr, nullptr);
  auto exec = [&](const char* sql) { return sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
  if (file) {
    // Nothing may write to the file before it has passed its checks, not even the checkpoint at
    // close that would fold a log into a file about to be moved aside.
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    Stmt check(d.db, "PRAGMA quick_check");
    if (!check || !check.Step()) return fail(d.Error());
    if (check.Text(0) != "ok") return fail("integrity check: " + check.Text(0), true);
    // Ours holds our tables or nothing yet: tables of another program are not added to.
    Stmt tables(d.db, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
    if (!tables) return fail(d.Error());
    while (tables.Step()) {
      std::string name = tables.Text(0);
      if (std::find(std::begin(TABLES), std::end(TABLES), name) == std::end(TABLES))
        return fail("it is some other database: it has a table \"" + name + "\"", true);
    }
  }
  if (!exec("PRAGMA synchronous=NORMAL") || !exec("BEGIN")) return fail(d.Error());
  // The tables and the statements on them in one transaction: a table of another shape fails a
  // statement, and then nothing is created.
  bool created = exec(SCHEMA);
  std::string schemaError = created ? "" : d.Error();
  d.insertRun = Stmt(d.db, "INSERT INTO runs(started_at) VALUES(?1)");
  d.insertEvent = Stmt(d.db, "INSERT INTO events(run, seq, name, at) VALUES(?1, ?2, ?3, ?4)");
  d.insertParam = Stmt(d.db,
                       "INSERT INTO event_params(event, position, name, type, value) "
                       "VALUES(?1, ?2, ?3, ?4, ?5)");
  d.upsertProperty = Stmt(d.db,
                          "INSERT INTO user_properties(name, value, run) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(name) DO UPDATE SET value = excluded.value, run = excluded.run");
  d.insertRevenue = Stmt(d.db,
                         "INSERT INTO ad_revenue(run, at, source, revenue, currency, network, "
                         "ad_unit, placement) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  d.insertReview = Stmt(d.db, "INSERT INTO review_requests(run, at, outcome) VALUES(?1, ?2, 'requested')");
  d.updateReview = Stmt(d.db, "UPDATE review_requests SET outcome = ?2, rating = ?3 WHERE id = ?1");
  d.begin = Stmt(d.db, "BEGIN");
  d.commit = Stmt(d.db, "COMMIT");
  d.savepoint = Stmt(d.db, "SAVEPOINT event");
  d.release = Stmt(d.db, "RELEASE event");
  d.rollbackTo = Stmt(d.db, "ROLLBACK TO event");
  bool prepared = d.insertRun && d.insertEvent && d.insertParam && d.upsertProperty && d.insertRevenue &&
                  d.insertReview && d.updateReview && d.begin && d.commit && d.savepoint && d.release &&
                  d.rollbackTo;
  if (!created || !prepared) {
    std::string detail = created ? d.Error() : schemaError;
    exec("ROLLBACK");
    // A file holding someone else's tables with our names fails here, like a corrupt one.
    return fail("unexpected tables: " + detail, true);
  }
  if (!d.insertRun.Reset().Bind(1, Now()).Run()) {
    std::string detail = d.Error();
    exec("ROLLBACK");
    return fail(detail);
  }
  _runId = sqlite3_last_insert_rowid(d.db);
  if (!exec("COMMIT")) return fail(d.Error());
  if (file) {
    // Only a file that passed every check is switched to the log (which writes its header).
    Stmt wal(d.db, "PRAGMA journal_mode=WAL");
    if (!wal || !wal.Step()) return fail(d.Error());
    sqlite3_db_config(d.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  }
  return true;
}

bool ServicesDatabase::Stored(const std::string& kind, bool ok, const std::function<std::string()>& what,
                              const std::string& why) {
  // One line when a kind of record starts failing and one when it works again, not one per record.
  bool failing = _db->failing.count(kind) != 0;
  if (ok && failing) {
    _db->failing.erase(kind);
    Log::Info("services.db: " + kind + " records are stored again");
  } else if (!ok && !failing) {
    _db->failing.insert(kind);
    Log::Error("services.db: " + what() + " not stored (" + why + "); further " + kind +
               " records that fail are not logged until one is stored");
  }
  return ok;
}

void ServicesDatabase::Begin() {
  if (_db->db && sqlite3_get_autocommit(_db->db)) _db->begin.Exec();
}

void ServicesDatabase::Commit() {
  if (!_db->db || sqlite3_get_autocommit(_db->db)) return;
  std::string why;
  if (!_db->commit.Exec(&why))
    Log::Error("services.db: commit failed (" + why + "); will retry at the next frame");
}

bool ServicesDatabase::InsertEvent(const std::string& name, const std::vector<AnalyticsParam>& params) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  d.savepoint.Exec();
  bool ok = d.insertEvent.Reset().Bind(1, _runId).Bind(2, d.nextSeq).Bind(3, name).Bind(4, Now()).Run();
  int64_t id = sqlite3_last_insert_rowid(d.db);
  for (size_t i = 0; ok && i < params.size(); ++i) {
    Stmt& s = d.insertParam.Reset().Bind(1, id).Bind(2, int64_t(i)).Bind(3, params[i].name);
    const AnalyticsValue& v = params[i].value;
    if (auto* n = std::get_if<int64_t>(&v))
      s.Bind(4, "int").Bind(5, *n);
    else if (auto* f = std::get_if<double>(&v))
      s.Bind(4, "double").Bind(5, *f);
    else
      s.Bind(4, "text").Bind(5, std::get<std::string>(v));
    ok = s.Run();
  }
  std::string why = ok ? "" : d.Error();  // before the rollback replaces the message
  // All of an event or none of it.
  if (!ok) d.rollbackTo.Exec();
  d.release.Exec();
  if (!Stored(
          "event", ok, [&] { return "event '" + name + "'"; }, why))
    return false;
  ++d.nextSeq;
  return true;
}

bool ServicesDatabase::SetUserProperty(const std::string& name, const std::string& value) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  bool ok = d.upsertProperty.Reset().Bind(1, name).Bind(2, value).Bind(3, _runId).Run();
  return Stored(
      "user property", ok, [&] { return "user property '" + name + "'"; }, ok ? "" : d.Error());
}

bool ServicesDatabase::InsertRevenue(const AdRevenueRecord& r) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  bool ok = d.insertRevenue.Reset()
                .Bind(1, _runId)
                .Bind(2, Now())
                .Bind(3, r.source)
                .Bind(4, r.revenue)
                .Bind(5, r.currency)
                .Bind(6, r.network)
                .Bind(7, r.adUnit)
                .Bind(8, r.placement)
                .Run();
  return Stored(
      "ad revenue", ok, [] { return std::string("ad revenue record"); }, ok ? "" : d.Error());
}

int64_t ServicesDatabase::InsertReviewRequest() {
  Db& d = *_db;
  if (!d.db) return 0;
  Begin();
  bool ok = d.insertReview.Reset().Bind(1, _runId).Bind(2, Now()).Run();
  if (!Stored(
          "review", ok, [] { return std::string("review request"); }, ok ? "" : d.Error()))
    return 0;
  return sqlite3_last_insert_rowid(d.db);
}

bool ServicesDatabase::SetReviewOutcome(int64_t id, const std::string& outcome, std::optional<int> rating) {
  Db& d = *_db;
  if (!d.db || id == 0) return false;
  Begin();
  Stmt& s = d.updateReview.Reset().Bind(1, id).Bind(2, outcome);
  if (rating)
    s.Bind(3, int64_t(*rating));
  else
    s.BindNull(3);
  bool ok = s.Run();
  return Stored(
      "review", ok, [] { return std::string("review outcome"); }, ok ? "" : d.Error());
}

std::vector<ServicesDatabase::StoredEvent> ServicesDatabase::ReadEvents(int64_t run) const {
  std::vector<StoredEvent> out;
  if (!_db->db) return out;
  Stmt events(_db->db, "SELECT id, name FROM events WHERE run = ?1 ORDER BY seq");
  Stmt params(_db->db, "SELECT name, type, value FROM event_params WHERE event = ?1 ORDER BY position");
  if (!events || !params) return out;
  events.Bind(1, run);
  while (events.Step()) {
    StoredEvent e{events.Text(1), {}};
    params.Reset().Bind(1, events.Int(0));
    while (params.Step()) {
      std::string type = params.Text(1);
      if (type == "int")
        e.params.emplace_back(params.Text(0), params.Int(2));
      else if (type == "double")
        e.params.emplace_back(params.Text(0), params.Real(2));
      else
        e.params.emplace_back(params.Text(0), params.Text(2));
    }
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<AdRevenueRecord> ServicesDatabase::ReadRevenue(int64_t run) const {
  std::vector<AdRevenueRecord> out;
  if (!_db->db) return out;
  Stmt s(_db->db,
         "SELECT source, revenue, currency, network, ad_unit, placement FROM ad_revenue "
         "WHERE run = ?1 ORDER BY id");
  if (!s) return out;
  s.Bind(1, run);
  while (s.Step()) out.push_back({s.Text(0), s.Real(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
  return out;
}

std::map<std::string, std::string> ServicesDatabase::ReadUserProperties() const {
  std::map<std::string, std::string> out;
  if (!_db->db) return out;
  Stmt s(_db->db, "SELECT name, value FROM user_properties");
  if (!s) return out;
  while (s.Step()) out[s.Text(0)] = s.Text(1);
  return out;
}

int64_t ServicesDatabase::CountReviewRequests(int64_t run) const {
  if (!_db->db) return 0;
  Stmt s(_db->db, "SELECT COUNT(*) FROM review_requests WHERE run = ?1");
  if (!s) return 0;
  s.Bind(1, run);
  return s.Step() ? s.Int(0) : 0;
}

}  // namespace wf
