#include "platform/storage/KeyValueStore.h"

#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Sqlite.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>

namespace Platform {

namespace {

// The file's content is unusable as our store (not a database, damaged, a table of another shape,
// values of other kinds). Such a file is moved aside and replaced; every other failure is
// reported to the caller. It carries the values of ours that could still be read from it, which
// the fresh store starts with.
class UnusableStore : public std::runtime_error {
public:
    explicit UnusableStore(const std::string& what, std::vector<KeyValueStore::Entry> readable = {})
        : std::runtime_error(what), _readable(std::move(readable)) {}
    const std::vector<KeyValueStore::Entry>& Readable() const { return _readable; }

private:
    std::vector<KeyValueStore::Entry> _readable;
};

// The one table of the store, exactly as every store of ours was made.
constexpr const char* TableSql = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// What is wrong with the 100-byte database header, or "" when it is one this game can read and
// write. SQLite opens some damaged headers and only fails later, on the first write or read of the
// schema: a write version above 2 makes the file read-only, a newer schema format is unreadable.
std::string HeaderProblem(const unsigned char* header) {
    const std::uint32_t pageSize = BigEndian(header + 16, 2);
    if (pageSize != 1 && (pageSize < 512 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0)) {
        return "its header gives a page size of " + std::to_string(pageSize);
    }
    if (header[18] < 1 || header[18] > 2 || header[19] < 1 || header[19] > 2) {
        return "its header gives file format versions " + std::to_string(header[18]) + "/" +
               std::to_string(header[19]) + " (this game writes 1 and 2)";
    }
    if (header[21] != 64 || header[22] != 32 || header[23] != 32) {
        return "its header gives payload fractions " + std::to_string(header[21]) + "/" +
               std::to_string(header[22]) + "/" + std::to_string(header[23]) + " (must be 64/32/32)";
    }
    const std::uint32_t schemaFormat = BigEndian(header + 44, 4);
    if (schemaFormat > 4) {
        return "its header gives schema format " + std::to_string(schemaFormat) + " (this game reads 1 to 4)";
    }
    const std::uint32_t encoding = BigEndian(header + 56, 4);
    if (encoding > 3) {
        return "its header gives text encoding " + std::to_string(encoding);
    }
    return {};
}

bool IsOurValue(int type, std::int64_t number) {
    return type == SQLITE_TEXT || (type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                                   number <= std::numeric_limits<int>::max());
}

// Every key-value pair of ours that a kv table or view of the file still yields: a text key with a
// 32-bit integer or a text value. Where a key repeats (a table without its key appends a row per
// save), the last row written wins. Rows after a read error are lost to this read, not to the
// file, which is kept aside as it is.
std::vector<KeyValueStore::Entry> ReadableEntries(Sqlite::Database& db) {
    std::map<std::string, KeyValueStore::Value, std::less<>> values;
    try {
        std::unique_ptr<Sqlite::Statement> select;
        try {
            select = std::make_unique<Sqlite::Statement>(db, "SELECT key, value FROM kv ORDER BY rowid");
        } catch (const Sqlite::SqliteError&) {
            // A view or a table without rowid: in the order it gives.
            select = std::make_unique<Sqlite::Statement>(db, "SELECT key, value FROM kv");
        }
        while (select->Step()) {
            const int type = select->ColumnType(1);
            const std::int64_t number = type == SQLITE_INTEGER ? select->ColumnInt(1) : 0;
            if (select->ColumnType(0) != SQLITE_TEXT || !IsOurValue(type, number)) {
                continue;
            }
            KeyValueStore::Value value = type == SQLITE_TEXT
                                             ? KeyValueStore::Value(std::string(select->ColumnText(1)))
                                             : KeyValueStore::Value(static_cast<int>(number));
            values.insert_or_assign(std::string(select->ColumnText(0)), std::move(value));
        }
    } catch (const Sqlite::SqliteError&) {
        // What was read before the error is kept.
    }
    std::vector<KeyValueStore::Entry> entries;
    entries.reserve(values.size());
    for (auto& [key, value] : values) {
        entries.push_back({key, std::move(value)});
    }
    return entries;
}

// What is wrong with the kv table of a readable database, or "" when it is ours: exactly our
// table, nothing attached to it (no view of that name, trigger or index), and every row a text key
// with a 32-bit integer or a text value. A file without a kv table is a store still to be made.
std::string SchemaProblem(Sqlite::Database& db) {
    Sqlite::Statement objects(
        db, "SELECT type, name, sql FROM sqlite_schema WHERE lower(name) = 'kv' OR lower(tbl_name) = 'kv'");
    int count = 0;
    bool ours = false;
    std::string found;
    while (objects.Step()) {
        ++count;
        const std::string_view type = objects.ColumnText(0);
        ours =
            ours || (type == "table" && objects.ColumnText(1) == "kv" && objects.ColumnText(2) == TableSql);
        found += found.empty() ? "" : "; ";
        found += std::string(type) + " " + std::string(objects.ColumnText(1));
        if (objects.ColumnText(2).empty()) {
            continue;
        }
        found += ": " + std::string(objects.ColumnText(2));
    }
    if (count == 0) {
        return {};
    }
    if (count != 1 || !ours) {
        return "its kv is not the table this game makes (" + found + ")";
    }
    Sqlite::Statement others(db, "SELECT count(*) FROM kv WHERE typeof(key) <> 'text' OR NOT ("
                                 "typeof(value) = 'text' OR (typeof(value) = 'integer' AND "
                                 "value BETWEEN -2147483648 AND 2147483647))");
    others.Step();
    if (const std::int64_t rows = others.ColumnInt(0); rows > 0) {
        return std::to_string(rows) + " of its values are neither a 32-bit integer nor text";
    }
    return {};
}

bool IsContentFault(const Sqlite::SqliteError& error) {
    const int code = error.PrimaryCode();
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found &&
           !error;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Renames the store file and its companions to <file>.corrupt-<date>-<time>[-n]<companion>, so the
// set can still be opened together. Answers the new name of the store file.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const std::string base = file.string() + ".corrupt-" + LocalTimeStamp();
    std::string aside = base;
    for (int n = 2;; ++n) {
        bool taken = Exists(aside);
        for (const char* companion : Companions) {
            taken = taken || Exists(aside + companion);
        }
        if (!taken) {
            break;
        }
        aside = base + "-" + std::to_string(n);
    }
    const auto rename = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::error_code error;
        std::filesystem::rename(from, to, error);
        if (error) {
            throw StoreError("cannot move unreadable settings store " + from.string() + " aside to " +
                             to.string() + ": " + error.message());
        }
    };
    if (Exists(file)) {
        rename(file, aside);
    }
    for (const char* companion : Companions) {
        if (Exists(file.string() + companion)) {
            rename(file.string() + companion, aside + companion);
        }
    }
    return aside;
}

std::unique_ptr<KeyValueStore>& Installed() {
    // The log is created first so that it outlives the installed store, whose destructor may
    // report a failed flush when the program exits.
    static const bool logReady = (spdlog::default_logger_raw(), true);
    static std::unique_ptr<KeyValueStore> store;
    (void)logReady;
    return store;
}

} // namespace

KeyValueStore::KeyValueStore(std::filesystem::path file, Options options)
    : _file(std::filesystem::absolute(file)), _options(options) {
    std::error_code error;
    std::filesystem::create_directories(_file.parent_path(), error);
    if (error) {
        throw StoreError("cannot create the folder of settings store " + _file.string() + ": " +
                         error.message());
    }
    std::string problem;
    std::vector<Entry> readable;
    try {
        Connect();
        Load();
        return;
    } catch (const UnusableStore& unusable) {
        problem = unusable.what();
        readable = unusable.Readable();
    }
    Disconnect();
    const std::filesystem::path aside = MoveAside(_file);
    std::string fresh = "started a fresh store";
    if (!readable.empty()) {
        fresh += " with the " + std::to_string(readable.size()) +
                 (readable.size() == 1 ? " value" : " values") + " that could still be read";
    }
    Log::Error("settings store " + _file.string() + " cannot be used (" + problem + "); moved it aside to " +
               aside.string() + " and " + fresh);
    try {
        Connect();
        Load();
    } catch (const UnusableStore& unusable) {
        Disconnect();
        throw StoreError("cannot create a fresh settings store " + _file.string() + ": " + unusable.what());
    }
    // The values that could still be read start the fresh store; the file aside keeps them too.
    for (const Entry& entry : readable) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            SetInt(entry.key, *number);
        } else {
            SetString(entry.key, std::get<std::string>(entry.value));
        }
    }
    try {
        Flush();
    } catch (const StoreError& flushError) {
        // The values stay pending here and are in the file aside; the next flush tries again.
        Log::Error(flushError.what());
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const DataFolder& folder, Options options) {
    return std::make_unique<KeyValueStore>(folder.File(FileName), options);
}

KeyValueStore::~KeyValueStore() {
    if (_db && HasPendingChanges()) {
        try {
            Flush();
        } catch (const std::exception& error) {
            Log::Error(std::string("settings store closed with unwritten changes: ") + error.what());
        }
    }
    Disconnect();
}

// Looks at an existing file without writing to it, so that a damaged store can be moved aside as
// it was found: SQLite itself would replay and delete a -wal file on closing, even next to garbage.
void KeyValueStore::Inspect() const {
    std::error_code error;
    const auto status = std::filesystem::status(_file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    if (!error && status.type() != std::filesystem::file_type::regular) {
        throw UnusableStore(status.type() == std::filesystem::file_type::directory
                                ? "it is a folder, not a file"
                                : "it is not a regular file");
    }
    const auto size = std::filesystem::file_size(_file, error);
    if (error || size == 0) {
        return; // unreadable (met again by the open) or empty (a new store whose pages are in the -wal)
    }
    static constexpr char Magic[] = "SQLite format 3";
    unsigned char header[100] = {};
    std::ifstream in(_file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (size < 512 || std::memcmp(header, Magic, sizeof Magic) != 0) {
        throw UnusableStore("not a database file");
    }
    std::string problem = HeaderProblem(header);
    std::unique_ptr<Sqlite::Database> db;
    try {
        db = std::make_unique<Sqlite::Database>(_file, Sqlite::Database::Mode::ReadOnly);
        if (problem.empty()) {
            Sqlite::Statement check(*db, "PRAGMA integrity_check(8)");
            while (check.Step()) {
                const std::string_view line = check.ColumnText(0);
                if (line != "ok") {
                    problem += problem.empty() ? "integrity check failed: " : "; ";
                    problem += line;
                }
            }
        }
        if (problem.empty()) {
            problem = SchemaProblem(*db);
        }
    } catch (const Sqlite::SqliteError& sqliteError) {
        // A header this game cannot use, or content SQLite cannot read, is damage; anything else
        // (a lock, a hot journal that needs writing) is met again by the read-write open.
        if (problem.empty() && !IsContentFault(sqliteError)) {
            return;
        }
        if (problem.empty()) {
            problem = sqliteError.what();
        }
    }
    if (!problem.empty()) {
        throw UnusableStore(problem, db ? ReadableEntries(*db) : std::vector<Entry>{});
    }
}

void KeyValueStore::Connect() {
    Inspect();
    try {
        _db = std::make_unique<Sqlite::Database>(_file);
        _db->SetBusyTimeout(_options.busyTimeoutMilliseconds);
        const std::string mode = _db->QueryText("PRAGMA journal_mode=WAL");
        if (mode != "wal") {
            Log::Warning("settings store " + _file.string() + " runs in journal mode " + mode + ", not WAL");
        }
        _db->Execute(_options.sync == Sync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        if (_db->QueryText("SELECT count(*) FROM sqlite_schema WHERE lower(name) = 'kv'") == "0") {
            _db->Execute(TableSql);
        }
        _flushSequence = std::stoll(_db->QueryText("PRAGMA user_version"));
        _begin = std::make_unique<Sqlite::Statement>(*_db, "BEGIN IMMEDIATE");
        _commit = std::make_unique<Sqlite::Statement>(*_db, "COMMIT");
        _upsert = std::make_unique<Sqlite::Statement>(
            *_db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)");
        _delete = std::make_unique<Sqlite::Statement>(*_db, "DELETE FROM kv WHERE key = ?1");
        _deleteAll = std::make_unique<Sqlite::Statement>(*_db, "DELETE FROM kv");
    } catch (const Sqlite::SqliteError& error) {
        if (IsContentFault(error)) {
            throw UnusableStore(error.what());
        }
        Disconnect();
        throw StoreError("cannot open settings store " + _file.string() + ": " + error.what());
    }
}

void KeyValueStore::Load() {
    try {
        Sqlite::Statement select(*_db, "SELECT key, value FROM kv ORDER BY key");
        while (select.Step()) {
            const std::string_view key = select.ColumnText(0);
            Slot slot;
            const int type = select.ColumnType(1);
            const std::int64_t number = type == SQLITE_INTEGER ? select.ColumnInt(1) : 0;
            if (type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
                number <= std::numeric_limits<int>::max()) {
                slot.value = static_cast<int>(number);
            } else if (type == SQLITE_TEXT) {
                slot.value = std::string(select.ColumnText(1));
            } else {
                // Kept in the file; it reads as missing, and DeleteKey or a setter replaces it.
                Log::Warning("settings store " + _file.string() + ": key " + std::string(key) +
                             " holds a value that is neither a 32-bit integer nor text; it reads as missing");
            }
            _values.emplace_hint(_values.end(), key, std::move(slot));
        }
    } catch (const Sqlite::SqliteError& error) {
        if (IsContentFault(error)) {
            throw UnusableStore(error.what());
        }
        Disconnect();
        throw StoreError("cannot read settings store " + _file.string() + ": " + error.what());
    }
}

void KeyValueStore::Disconnect() {
    _begin.reset();
    _commit.reset();
    _upsert.reset();
    _delete.reset();
    _deleteAll.reset();
    _db.reset();
    _dirty.clear();
    _values.clear();
    _deleteAllPending = false;
}

const std::string& KeyValueStore::NoFailure() {
    static const std::string none;
    return none;
}

KeyValueStore::Map::iterator KeyValueStore::FindOrInsert(std::string_view key) {
    auto slot = _values.find(key);
    if (slot == _values.end()) {
        slot = _values.emplace(std::string(key), Slot{}).first;
    }
    return slot;
}

void KeyValueStore::MarkDirty(Map::iterator slot) {
    if (!slot->second.dirty) {
        slot->second.dirty = true;
        _dirty.push_back(slot);
    }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto slot = _values.find(key);
    if (slot == _values.end()) {
        return defaultValue;
    }
    const int* value = std::get_if<int>(&slot->second.value);
    return value != nullptr ? *value : defaultValue;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    const auto slot = FindOrInsert(key);
    slot->second.value = value;
    MarkDirty(slot);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto slot = _values.find(key);
    if (slot != _values.end()) {
        if (const std::string* value = std::get_if<std::string>(&slot->second.value)) {
            return *value;
        }
    }
    return std::string(defaultValue);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    const auto slot = FindOrInsert(key);
    if (std::string* text = std::get_if<std::string>(&slot->second.value)) {
        text->assign(value); // reuses the old text's buffer
    } else {
        slot->second.value.emplace<std::string>(value);
    }
    MarkDirty(slot);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    const auto slot = _values.find(key);
    return slot != _values.end() && !std::holds_alternative<std::monostate>(slot->second.value);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto slot = _values.find(key);
    if (slot == _values.end()) {
        return; // every key of the file is in _values, so there is nothing to delete
    }
    slot->second.value = std::monostate{};
    MarkDirty(slot);
}

void KeyValueStore::DeleteAll() {
    _dirty.clear();
    _values.clear();
    _deleteAllPending = true;
}

bool KeyValueStore::HasPendingChanges() const {
    return _deleteAllPending || !_dirty.empty();
}

void KeyValueStore::Flush() {
    if (!HasPendingChanges()) {
        return;
    }
    if (!_db) {
        throw StoreError("settings store " + _file.string() + " is not open");
    }
    FlushNote note;
    try {
        _begin->Step();
        _begin->Reset();
        if (_deleteAllPending) {
            _deleteAll->Step();
            _deleteAll->Reset();
        }
        for (const Map::iterator slot : _dirty) {
            const std::string& key = slot->first;
            const auto& value = slot->second.value;
            if (std::holds_alternative<std::monostate>(value)) {
                _delete->BindText(1, key);
                _delete->Step();
                _delete->Reset();
                continue;
            }
            _upsert->BindText(1, key);
            if (const int* number = std::get_if<int>(&value)) {
                _upsert->BindInt(2, *number);
            } else {
                _upsert->BindText(2, std::get<std::string>(value));
            }
            _upsert->Step();
            _upsert->Reset();
        }
        if (_options.countFlushes) {
            note.sequence = _flushSequence + 1;
            note.contentHash = ContentHash();
            // The pragma takes no parameter; user_version is a 32-bit field of the header.
            char pragma[48];
            std::snprintf(pragma, sizeof pragma, "PRAGMA user_version=%lld",
                          static_cast<long long>(note.sequence & 0x7fffffff));
            _db->Execute(pragma);
            if (_beforeCommit) {
                _beforeCommit(note);
            }
        }
        _commit->Step();
        _commit->Reset();
    } catch (const Sqlite::SqliteError& error) {
        for (Sqlite::Statement* statement :
             {_begin.get(), _commit.get(), _upsert.get(), _delete.get(), _deleteAll.get()}) {
            statement->Reset();
        }
        if (_db->InTransaction()) {
            try {
                _db->Execute("ROLLBACK");
            } catch (const Sqlite::SqliteError&) {
                // The transaction is gone either way; the changes stay pending in memory.
            }
        }
        ++_failedFlushes;
        _failing = true;
        _lastFlushFailure = "cannot write settings store " + _file.string() + ": " + error.what();
        throw StoreError(_lastFlushFailure + " (the changes are kept and written by the next flush)");
    }
    _failing = false;
    for (const Map::iterator slot : _dirty) {
        if (std::holds_alternative<std::monostate>(slot->second.value)) {
            _values.erase(slot);
        } else {
            slot->second.dirty = false;
        }
    }
    _dirty.clear();
    _deleteAllPending = false;
    if (_options.countFlushes) {
        _flushSequence = note.sequence;
        if (_afterFlush) {
            _afterFlush(note);
        }
    }
}

std::uint64_t KeyValueStore::ContentHash() const {
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](std::string_view bytes) {
        for (const char byte : bytes) {
            hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
        }
    };
    static constexpr char Zero[1] = {0};
    for (const auto& [key, slot] : _values) {
        if (std::holds_alternative<std::monostate>(slot.value)) {
            continue;
        }
        add(key);
        add({Zero, 1});
        if (const int* number = std::get_if<int>(&slot.value)) {
            char digits[16];
            const auto end = std::to_chars(digits, digits + sizeof digits, *number).ptr;
            add("i");
            add({digits, static_cast<std::size_t>(end - digits)});
        } else {
            add("s");
            add(std::get<std::string>(slot.value));
        }
        add({Zero, 1});
    }
    return hash;
}

void KeyValueStore::WatchFlushes(std::function<void(const FlushNote&)> before,
                                 std::function<void(const FlushNote&)> after) {
    _beforeCommit = std::move(before);
    _afterFlush = std::move(after);
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
    std::vector<Entry> entries;
    for (const auto& [key, slot] : _values) {
        if (const int* number = std::get_if<int>(&slot.value)) {
            entries.push_back({key, *number});
        } else if (const std::string* text = std::get_if<std::string>(&slot.value)) {
            entries.push_back({key, *text});
        }
    }
    return entries;
}

KeyValueStore::Sync KeyValueStore::CurrentSync() const {
    const std::string mode = _db->QueryText("PRAGMA synchronous");
    if (mode == "1") {
        return Sync::Normal;
    }
    if (mode == "2") {
        return Sync::Full;
    }
    throw StoreError("settings store " + _file.string() + " runs with unexpected synchronous mode " + mode);
}

void KeyValueStore::Install(std::unique_ptr<KeyValueStore> store) {
    if (!store) {
        throw StoreError("KeyValueStore::Install needs a store");
    }
    Installed() = std::move(store);
}

KeyValueStore& KeyValueStore::Current() {
    if (!Installed()) {
        throw StoreError("no key-value store is installed (KeyValueStore::Install)");
    }
    return *Installed();
}

bool KeyValueStore::IsInstalled() {
    return Installed() != nullptr;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Uninstall() {
    return std::move(Installed());
}

} // namespace Platform
