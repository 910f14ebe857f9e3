// The settings store reading what a settings.db holds: each input line is one row,
// "<type column> <key>=<value>", the value's storage class chosen by its first letters (i: an
// integer, f: a real, t: text, b: a blob, n: NULL). The store opens the file and every key is
// read as each type; then a write and a flush.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

// A scratch folder of this process, removed at exit (the name outlives every static destructor).
const std::string& Folder() {
  static const std::string* folder = [] {
    wf::Log::SetEchoToStderr(false);
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    auto* f = new std::string(base + "/wf-fuzz-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(*f);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(*folder, ec);
    });
    return f;
  }();
  return *folder;
}

void Bind(sqlite3_stmt* s, const std::string& value) {
  std::string body = value.size() > 2 ? value.substr(2) : "";
  switch (value.empty() ? 'n' : value[0]) {
    case 'i': sqlite3_bind_int64(s, 3, std::strtoll(body.c_str(), nullptr, 10)); break;
    case 'f': sqlite3_bind_double(s, 3, std::strtod(body.c_str(), nullptr)); break;
    case 't': sqlite3_bind_text(s, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT); break;
    case 'b': sqlite3_bind_blob(s, 3, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_null(s, 3); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/settings.db";
  std::filesystem::remove(path);
  std::filesystem::remove(path + "-wal");
  std::filesystem::remove(path + "-shm");
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> keys;
  {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL CHECK (type IN "
                 "('int', 'float', 'string')), value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    // The type column as written (a hand-edited file may hold anything the CHECK lets through).
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    size_t pos = 0;
    while (pos < text.size() && keys.size() < 64) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      pos = end + 1;
      size_t space = line.find(' '), eq = line.find('=');
      if (space == std::string::npos || eq == std::string::npos || eq < space) continue;
      std::string type = line.substr(0, space), key = line.substr(space + 1, eq - space - 1);
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
      Bind(insert, line.substr(eq + 1));
      sqlite3_step(insert);
      sqlite3_reset(insert);
      keys.push_back(key);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
  }
  wf::SettingsStore store(Folder());
  for (const std::string& key : keys) {
    volatile int32_t i = store.GetInt(key, 7);
    volatile float f = store.GetFloat(key, 1.5f);
    std::string s = store.GetString(key, "none");
    (void)i;
    (void)f;
  }
  store.SetInt("currentStage", static_cast<int32_t>(keys.size()));
  store.Flush();
  return 0;
}
