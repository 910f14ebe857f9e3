#include "platform/services/ServicesDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/store/SettingsDatabase.h"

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
    return *this;
  }
  Stmt& Bind(int i, int64_t v) {
    sqlite3_bind_int64(_s, i, v);
    return *this;
  }
  Stmt& Bind(int i, double v) {
    sqlite3_bind_double(_s, i, v);
    return *this;
  }
  Stmt& Bind(int i, const std::string& v) {
    sqlite3_bind_text(_s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Stmt& BindNull(int i) {
    sqlite3_bind_null(_s, i);
    return *this;
  }
  // Runs a statement that returns no rows.
  bool Run() {
    int rc = sqlite3_step(_s);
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
  sqlite3_stmt* _s = nullptr;
};

}  // namespace

struct ServicesDatabase::Db {
  sqlite3* db = nullptr;
  std::string path;
  Stmt insertRun, insertEvent, insertParam, upsertProperty, insertRevenue, insertReview,
      updateReview;
  int64_t nextSeq = 0;
  std::string failure;    // why the last Open failed
  bool unusable = false;  // the file itself is bad (not busy, full or unreadable for now)
  ~Db() { Close(); }
  void Close() {
    for (Stmt* s : {&insertRun, &insertEvent, &insertParam, &upsertProperty, &insertRevenue,
                    &insertReview, &updateReview})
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
      Log::Error("services.db: " + path + " cannot be used (" + why + ") nor moved aside (" +
                 moveWhy + ")");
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
  // The file is unusable when SQLite calls it no database or corrupt, or it holds tables of
  // another shape; anything else (busy, disk full, permissions) may pass and leaves it alone.
  auto fail = [&](const std::string& why, bool badFile = false) {
    int rc = d.db ? (sqlite3_errcode(d.db) & 0xff) : SQLITE_OK;
    d.failure = why;
    d.unusable = badFile || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    if (rc == SQLITE_CANTOPEN && std::filesystem::is_directory(path)) d.unusable = true;
    return false;
  };
  if (path != ":memory:") {
    // Create it private before SQLite does; its -wal and -shm files take the same mode.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::fchmod(fd, 0600);
      ::close(fd);
    }
  }
  if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail(d.Error());
  sqlite3_busy_timeout(d.db, 1000);
  sqlite3_extended_result_codes(d.db, 1);
  auto exec = [&](const char* sql) {
    return sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
  };
  if (path != ":memory:") {
    Stmt wal(d.db, "PRAGMA journal_mode=WAL");
    if (!wal || !wal.Step()) return fail(d.Error());
    Stmt check(d.db, "PRAGMA quick_check");
    if (!check || !check.Step()) return fail(d.Error());
    if (check.Text(0) != "ok") return fail("integrity check: " + check.Text(0), true);
  }
  if (!exec("PRAGMA synchronous=NORMAL") || !exec(SCHEMA)) return fail(d.Error());
  d.insertRun = Stmt(d.db, "INSERT INTO runs(started_at) VALUES(?1)");
  d.insertEvent = Stmt(d.db, "INSERT INTO events(run, seq, name, at) VALUES(?1, ?2, ?3, ?4)");
  d.insertParam = Stmt(d.db,
                       "INSERT INTO event_params(event, position, name, type, value) "
                       "VALUES(?1, ?2, ?3, ?4, ?5)");
  d.upsertProperty =
      Stmt(d.db,
           "INSERT INTO user_properties(name, value, run) VALUES(?1, ?2, ?3) "
           "ON CONFLICT(name) DO UPDATE SET value = excluded.value, run = excluded.run");
  d.insertRevenue = Stmt(d.db,
                         "INSERT INTO ad_revenue(run, at, source, revenue, currency, network, "
                         "ad_unit, placement) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  d.insertReview =
      Stmt(d.db, "INSERT INTO review_requests(run, at, outcome) VALUES(?1, ?2, 'requested')");
  d.updateReview = Stmt(d.db, "UPDATE review_requests SET outcome = ?2, rating = ?3 WHERE id = ?1");
  // A file holding someone else's tables with our names fails here, like a corrupt one.
  if (!d.insertRun || !d.insertEvent || !d.insertParam || !d.upsertProperty || !d.insertRevenue ||
      !d.insertReview || !d.updateReview)
    return fail("unexpected tables: " + d.Error(), true);
  if (!d.insertRun.Reset().Bind(1, Now()).Run()) return fail(d.Error());
  _runId = sqlite3_last_insert_rowid(d.db);
  return true;
}

void ServicesDatabase::Begin() {
  if (_db->db && sqlite3_get_autocommit(_db->db))
    sqlite3_exec(_db->db, "BEGIN", nullptr, nullptr, nullptr);
}

void ServicesDatabase::Commit() {
  if (!_db->db || sqlite3_get_autocommit(_db->db)) return;
  if (sqlite3_exec(_db->db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    Log::Error("services.db: commit failed (" + _db->Error() + "); will retry at the next frame");
}

bool ServicesDatabase::InsertEvent(const std::string& name,
                                   const std::vector<AnalyticsParam>& params) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  sqlite3_exec(d.db, "SAVEPOINT event", nullptr, nullptr, nullptr);
  bool ok =
      d.insertEvent.Reset().Bind(1, _runId).Bind(2, d.nextSeq).Bind(3, name).Bind(4, Now()).Run();
  int64_t id = sqlite3_last_insert_rowid(d.db);
  for (size_t i = 0; ok && i < params.size(); ++i) {
    Stmt& s = d.insertParam.Reset().Bind(1, id).Bind(2, int64_t(i)).Bind(3, params[i].name);
    const AnalyticsValue& v = params[i].value;
    if (auto* n = std::get_if<int64_t>(&v))
      s.Bind(4, std::string("int")).Bind(5, *n);
    else if (auto* f = std::get_if<double>(&v))
      s.Bind(4, std::string("double")).Bind(5, *f);
    else
      s.Bind(4, std::string("text")).Bind(5, std::get<std::string>(v));
    ok = s.Run();
  }
  // All of an event or none of it.
  sqlite3_exec(d.db, ok ? "RELEASE event" : "ROLLBACK TO event; RELEASE event", nullptr, nullptr,
               nullptr);
  if (!ok) {
    Log::Error("services.db: event '" + name + "' not stored (" + d.Error() + ")");
    return false;
  }
  ++d.nextSeq;
  return true;
}

bool ServicesDatabase::SetUserProperty(const std::string& name, const std::string& value) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  if (d.upsertProperty.Reset().Bind(1, name).Bind(2, value).Bind(3, _runId).Run()) return true;
  Log::Error("services.db: user property '" + name + "' not stored (" + d.Error() + ")");
  return false;
}

bool ServicesDatabase::InsertRevenue(const AdRevenueRecord& r) {
  Db& d = *_db;
  if (!d.db) return false;
  Begin();
  if (d.insertRevenue.Reset()
          .Bind(1, _runId)
          .Bind(2, Now())
          .Bind(3, r.source)
          .Bind(4, r.revenue)
          .Bind(5, r.currency)
          .Bind(6, r.network)
          .Bind(7, r.adUnit)
          .Bind(8, r.placement)
          .Run())
    return true;
  Log::Error("services.db: ad revenue record not stored (" + d.Error() + ")");
  return false;
}

int64_t ServicesDatabase::InsertReviewRequest() {
  Db& d = *_db;
  if (!d.db) return 0;
  Begin();
  if (d.insertReview.Reset().Bind(1, _runId).Bind(2, Now()).Run())
    return sqlite3_last_insert_rowid(d.db);
  Log::Error("services.db: review request not stored (" + d.Error() + ")");
  return 0;
}

bool ServicesDatabase::SetReviewOutcome(int64_t id, const std::string& outcome,
                                        std::optional<int> rating) {
  Db& d = *_db;
  if (!d.db || id == 0) return false;
  Begin();
  Stmt& s = d.updateReview.Reset().Bind(1, id).Bind(2, outcome);
  if (rating)
    s.Bind(3, int64_t(*rating));
  else
    s.BindNull(3);
  if (s.Run()) return true;
  Log::Error("services.db: review outcome not stored (" + d.Error() + ")");
  return false;
}

std::vector<ServicesDatabase::StoredEvent> ServicesDatabase::ReadEvents(int64_t run) const {
  std::vector<StoredEvent> out;
  if (!_db->db) return out;
  Stmt events(_db->db, "SELECT id, name FROM events WHERE run = ?1 ORDER BY seq");
  Stmt params(_db->db,
              "SELECT name, type, value FROM event_params WHERE event = ?1 ORDER BY position");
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
  while (s.Step())
    out.push_back({s.Text(0), s.Real(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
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
