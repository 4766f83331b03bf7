#include "engine/store/SettingsStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

#include "engine/store/Files.h"

namespace pd {
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY, "
    "type TEXT NOT NULL CHECK(type IN ('int','float','text')), "
    "value)";

constexpr const char* kSqlGet = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kSqlSet =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kSqlHas = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* kSqlDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kSqlDeleteAll = "DELETE FROM settings";

// How long a write waits for a tester's sqlite3 session to let go of the lock.
constexpr int kBusyTimeoutMs = 2000;

enum class StoredType { Int, Float, Text, Unknown };

StoredType TypeOf(sqlite3_stmt* s, int col) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
  const int n = sqlite3_column_bytes(s, col);
  if (!t) return StoredType::Unknown;
  if (n == 3 && std::memcmp(t, "int", 3) == 0) return StoredType::Int;
  if (n == 5 && std::memcmp(t, "float", 5) == 0) return StoredType::Float;
  if (n == 4 && std::memcmp(t, "text", 4) == 0) return StoredType::Text;
  return StoredType::Unknown;
}

struct Number {
  bool ok = false;
  bool isInt = false;
  std::int64_t i = 0;
  double d = 0.0;
};

// The value column has no affinity, so a hand-seeded '2' stays text; accept it
// when the whole text is a number.
Number ParseNumber(const char* p, int n) {
  Number out;
  if (!p || n <= 0) return out;
  const char* end = p + n;
  std::int64_t i = 0;
  if (auto [ptr, ec] = std::from_chars(p, end, i); ec == std::errc() && ptr == end) {
    out.ok = out.isInt = true;
    out.i = i;
    return out;
  }
  double d = 0.0;
  if (auto [ptr, ec] = std::from_chars(p, end, d); ec == std::errc() && ptr == end) {
    out.ok = std::isfinite(d);
    out.d = d;
  }
  return out;
}

Number NumberAt(sqlite3_stmt* s, int col) {
  Number out;
  switch (sqlite3_column_type(s, col)) {
    case SQLITE_INTEGER:
      out.ok = out.isInt = true;
      out.i = sqlite3_column_int64(s, col);
      break;
    case SQLITE_FLOAT:
      out.d = sqlite3_column_double(s, col);
      out.ok = !std::isnan(out.d);
      break;
    case SQLITE_TEXT:
      out = ParseNumber(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                        sqlite3_column_bytes(s, col));
      break;
    default:
      break;
  }
  return out;
}

int ToInt(const Number& n) {
  if (n.isInt) {
    if (n.i > INT_MAX) return INT_MAX;
    if (n.i < INT_MIN) return INT_MIN;
    return static_cast<int>(n.i);
  }
  if (n.d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (n.d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(std::lround(n.d));
}

float ToFloat(const Number& n) {
  return n.isInt ? static_cast<float>(n.i) : static_cast<float>(n.d);
}

// Resets the statement on every way out, so no read keeps a snapshot open and
// the next reader sees the last write.
class Use {
 public:
  explicit Use(sqlite3_stmt* s) : s_(s) {}
  ~Use() { sqlite3_reset(s_); }
  Use(const Use&) = delete;
  Use& operator=(const Use&) = delete;
  sqlite3_stmt* get() const { return s_; }

 private:
  sqlite3_stmt* s_;
};

// The text lives for the whole call, so SQLite need not copy it. An empty view
// may carry a null pointer, which SQLite would bind as NULL rather than ''.
void BindText(sqlite3_stmt* s, int index, std::string_view text) {
  sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

struct SettingsStore::Impl {
  Logger log;
  std::filesystem::path path;
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;

  void Log(const std::string& line) const {
    if (log) {
      log(line);
    } else {
      std::clog << line << '\n';
    }
  }

  void LogFailure(std::string_view what, std::string_view key) const {
    std::string line = "settings: cannot " + std::string(what);
    if (!key.empty()) line += " '" + std::string(key) + "'";
    line += " in " + path.string() + ": " + sqlite3_errmsg(db);
    Log(line);
  }

  void Close() {
    for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Runs a pragma or statement and returns its code; `firstText` gets the first
  // column of the first row when asked.
  int Run(const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s);
    if (rc == SQLITE_ROW && firstText) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      *firstText = t ? t : "";
    }
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool PrepareAll() {
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kSqlGet, &get}, {kSqlSet, &set}, {kSqlHas, &has}, {kSqlDelete, &del},
        {kSqlDeleteAll, &delAll}};
    for (const auto& [sql, stmt] : statements) {
      if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
        return false;
      }
    }
    return true;
  }

  // Gives SQLITE_OK, or a code with the reason in `detail`. A code for which
  // IsCorruption() holds means the file itself is unusable.
  int TryOpen(const Options& options, std::string* detail) {
    int rc = sqlite3_open_v2(path.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto failed = [&](int code) {
      *detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
      Close();
      return code;
    };
    if (rc != SQLITE_OK) return failed(rc);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Look before writing anything, so a file that is not ours is moved aside
    // exactly as it was found.
    std::string check;
    if ((rc = Run("PRAGMA quick_check", &check)) != SQLITE_OK) return failed(rc);
    if (check != "ok") {
      *detail = "integrity check failed: " + check;
      Close();
      return SQLITE_CORRUPT;
    }
    std::string tables;
    if ((rc = Run("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'",
                  &tables)) != SQLITE_OK) {
      return failed(rc);
    }
    const bool hasTable = tables != "0";
    if (hasTable && !PrepareAll()) {
      *detail = std::string("table 'settings' has an unexpected shape: ") + sqlite3_errmsg(db);
      Close();
      return SQLITE_NOTADB;
    }

    std::string mode;
    if ((rc = Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return failed(rc);
    if (mode != "wal") {
      Log("settings: " + path.string() + " runs in journal mode '" + mode +
          "', not WAL; writes stay safe but slower");
    }
    if ((rc = Run(options.syncEveryCommit ? "PRAGMA synchronous=FULL"
                                          : "PRAGMA synchronous=NORMAL")) != SQLITE_OK) {
      return failed(rc);
    }
    if (!hasTable) {
      if ((rc = Run(kCreateTable)) != SQLITE_OK) return failed(rc);
      if (!PrepareAll()) return failed(sqlite3_errcode(db));
    }
    return SQLITE_OK;
  }

  // Keeps the damaged file (and its journal) for a look later instead of
  // deleting what may still hold the player's progress.
  std::filesystem::path MoveAside() {
    const std::string base = path.string() + ".corrupt-" + TimeStamp();
    std::filesystem::path target = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(target, ec); ++n) {
      target = base + "-" + std::to_string(n);
    }
    std::filesystem::rename(path, target, ec);
    if (ec) return {};
    const std::filesystem::path wal = path.string() + "-wal";
    if (std::filesystem::exists(wal, ec)) {
      std::filesystem::rename(wal, target.string() + "-wal", ec);
    }
    // A stale journal beside a fresh file would be replayed into it.
    std::filesystem::remove(path.string() + "-wal", ec);
    std::filesystem::remove(path.string() + "-shm", ec);
    return target;
  }
};

SettingsStore::SettingsStore(Logger logger) : impl_(std::make_unique<Impl>()) {
  impl_->log = std::move(logger);
}

SettingsStore::~SettingsStore() {
  if (impl_) impl_->Close();
}

SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;

SettingsStore& SettingsStore::operator=(SettingsStore&& other) noexcept {
  if (this != &other) {
    if (impl_) impl_->Close();
    impl_ = std::move(other.impl_);
  }
  return *this;
}

bool SettingsStore::Open(const std::filesystem::path& dbFile, std::string* error) {
  return Open(dbFile, Options{}, error);
}

bool SettingsStore::Open(const std::filesystem::path& dbFile, const Options& options,
                         std::string* error) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  Impl& m = *impl_;
  m.Close();
  m.path = dbFile;
  auto fail = [&](const std::string& why) {
    const std::string line = m.path.string() + ": " + why;
    m.Log("settings: cannot open " + line);
    if (error) *error = line;
    return false;
  };

  if (const std::filesystem::path dir = dbFile.parent_path(); !dir.empty()) {
    std::string why;  // names the folder already
    if (!CreateDirectories(dir, &why)) {
      m.Log("settings: cannot open " + m.path.string() + ": " + why);
      if (error) *error = why;
      return false;
    }
  }

  std::string detail;
  int rc = m.TryOpen(options, &detail);
  if (rc == SQLITE_OK) return true;
  if (!IsCorruption(rc)) return fail(detail);

  const std::filesystem::path aside = m.MoveAside();
  if (aside.empty()) return fail(detail + "; could not move it aside");
  m.Log("settings: " + m.path.string() + " is not a usable settings database (" + detail +
        "); moved it to " + aside.string() + " and started a fresh one");
  rc = m.TryOpen(options, &detail);
  if (rc == SQLITE_OK) return true;
  return fail(detail);
}

bool SettingsStore::OpenInFolder(const std::filesystem::path& dataFolder, std::string* error) {
  return Open(dataFolder / kFileName, error);
}

bool SettingsStore::IsOpen() const { return impl_ && impl_->db; }

void SettingsStore::Close() {
  if (impl_) impl_->Close();
}

const std::filesystem::path& SettingsStore::Path() const {
  static const std::filesystem::path kNone;
  return impl_ ? impl_->path : kNone;
}

int SettingsStore::GetInt(std::string_view key, int def) const {
  if (!IsOpen()) return def;
  Use u(impl_->get);
  BindText(u.get(), 1, key);
  const int rc = sqlite3_step(u.get());
  if (rc == SQLITE_ROW) {
    const StoredType t = TypeOf(u.get(), 0);
    if (t != StoredType::Int && t != StoredType::Float) return def;
    const Number n = NumberAt(u.get(), 1);
    return n.ok ? ToInt(n) : def;
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  if (!IsOpen()) return def;
  Use u(impl_->get);
  BindText(u.get(), 1, key);
  const int rc = sqlite3_step(u.get());
  if (rc == SQLITE_ROW) {
    const StoredType t = TypeOf(u.get(), 0);
    if (t != StoredType::Int && t != StoredType::Float) return def;
    const Number n = NumberAt(u.get(), 1);
    return n.ok ? ToFloat(n) : def;
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  if (!IsOpen()) return std::string(def);
  Use u(impl_->get);
  BindText(u.get(), 1, key);
  const int rc = sqlite3_step(u.get());
  if (rc == SQLITE_ROW) {
    if (TypeOf(u.get(), 0) != StoredType::Text) return std::string(def);
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(u.get(), 1));
    if (!t) return std::string(def);
    return std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(u.get(), 1)));
  }
  if (rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return std::string(def);
}

namespace {

template <class BindValue>
bool Write(sqlite3_stmt* s, std::string_view key, const char* type, BindValue bindValue) {
  BindText(s, 1, key);
  sqlite3_bind_text(s, 2, type, -1, SQLITE_STATIC);
  bindValue(s);
  return sqlite3_step(s) == SQLITE_DONE;
}

}  // namespace

bool SettingsStore::SetInt(std::string_view key, int value) {
  if (!IsOpen()) return false;
  Use u(impl_->set);
  if (Write(u.get(), key, "int",
            [value](sqlite3_stmt* s) { sqlite3_bind_int64(s, 3, value); })) {
    return true;
  }
  impl_->LogFailure("write", key);
  return false;
}

bool SettingsStore::SetFloat(std::string_view key, float value) {
  if (!IsOpen()) return false;
  if (std::isnan(value)) {
    // SQLite would store NaN as NULL; keep the old value instead.
    impl_->Log("settings: refused to store NaN under '" + std::string(key) + "'");
    return false;
  }
  Use u(impl_->set);
  if (Write(u.get(), key, "float",
            [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); })) {
    return true;
  }
  impl_->LogFailure("write", key);
  return false;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!IsOpen()) return false;
  Use u(impl_->set);
  if (Write(u.get(), key, "text", [value](sqlite3_stmt* s) {
        BindText(s, 3, value);
      })) {
    return true;
  }
  impl_->LogFailure("write", key);
  return false;
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!IsOpen()) return false;
  Use u(impl_->has);
  BindText(u.get(), 1, key);
  const int rc = sqlite3_step(u.get());
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) impl_->LogFailure("read", key);
  return rc == SQLITE_ROW;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (!IsOpen()) return false;
  Use u(impl_->del);
  BindText(u.get(), 1, key);
  if (sqlite3_step(u.get()) == SQLITE_DONE) return true;
  impl_->LogFailure("delete", key);
  return false;
}

bool SettingsStore::DeleteAll() {
  if (!IsOpen()) return false;
  Use u(impl_->delAll);
  if (sqlite3_step(u.get()) == SQLITE_DONE) return true;
  impl_->LogFailure("delete all keys", {});
  return false;
}

}  // namespace pd
