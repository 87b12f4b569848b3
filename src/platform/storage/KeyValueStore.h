#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform {

namespace Sqlite {
class Database;
class Statement;
} // namespace Sqlite

class DataFolder;

// Raised when the store cannot be opened or written, and when no store is installed.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How hard a flush works to reach the disk.
enum class StoreSync {
    // synchronous=NORMAL: a flushed change survives the process being killed; a power cut may
    // lose the last flushes but never corrupts the file.
    Normal,
    // synchronous=FULL: every flush is on the disk before Flush() returns.
    Full,
};

struct StoreOptions {
    StoreSync sync = StoreSync::Normal;
    // How long a flush waits for another connection that holds the write lock.
    int busyTimeoutMilliseconds = 1000;
    // Numbers the flushes that write, in the file itself (its user_version, in the flush's own
    // transaction), so that the count goes on across runs and a killed run can be checked
    // against what it logged: a flush that returned is in the file with its number or a later one.
    bool countFlushes = false;
};

// What a counted flush writes: its sequence number and the hash of the whole content after it
// (ContentHash()).
struct FlushNote {
    std::int64_t sequence = 0;
    std::uint64_t contentHash = 0;
};

// The settings store: string keys with an integer or a string value, kept in one SQLite table in
// WAL mode. Every value lives in memory; setters and deletes change that copy and are remembered as
// pending, and Flush() writes all pending changes in one transaction. Main thread only.
class KeyValueStore {
public:
    using Sync = StoreSync;
    using Options = StoreOptions;

    using Value = std::variant<int, std::string>;
    struct Entry {
        std::string key;
        Value value;
        bool operator==(const Entry&) const = default;
    };

    static constexpr std::string_view FileName = "settings.db";

    // Opens the store file, creating it when missing. A file that is not our store (not a
    // database, a folder, a header this game cannot write, a failed integrity check, a kv that is
    // not exactly our table, values that are neither 32-bit integers nor text) is moved aside
    // under a dated name (with its -wal, -shm and -journal companions), reported with Log::Error,
    // and replaced by a fresh store that starts with every value of ours that could still be read
    // from it. Other failures (the folder cannot be written, another process holds a lock) throw
    // StoreError. A file that may only be read opens, and its flushes fail.
    explicit KeyValueStore(std::filesystem::path file, Options options = {});
    // Opens settings.db in the data folder, creating the folder when missing.
    static std::unique_ptr<KeyValueStore> Open(const DataFolder& folder, Options options = {});
    // Writes what is still pending; a failure is logged, not thrown.
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // A missing key, or a key that holds a string, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    // A missing key, or a key that holds an integer, reads as the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the pending sets and deletes (and a pending DeleteAll) in one transaction. On failure
    // throws StoreError and keeps everything pending, so a later Flush() can write it.
    void Flush();
    bool HasPendingChanges() const;
    // How saving goes, for telling the player: the flushes that failed since the store was opened,
    // the error of the last flush while it failed ("" once a flush has written everything), and
    // the error of the latest flush that failed at all.
    int FailedFlushCount() const { return _failedFlushes; }
    const std::string& FlushFailure() const { return _failing ? _lastFlushFailure : NoFailure(); }
    const std::string& LastFlushFailure() const { return _lastFlushFailure; }

    // Every key with its value, in key order (byte order of the keys).
    std::vector<Entry> Entries() const;

    // The number of the last counted flush written to the file (0 for a store never counted).
    std::int64_t FlushSequence() const { return _flushSequence; }
    // 64-bit FNV-1a over every key and value in key order: per entry the key's bytes, a zero
    // byte, 'i' and the integer in decimal or 's' and the text, and a zero byte.
    std::uint64_t ContentHash() const;
    // While flushes are counted: `before` hears each flush that writes just before its commit,
    // `after` once the flush has returned, both with the same note. Empty: nobody hears them.
    void WatchFlushes(std::function<void(const FlushNote&)> before,
                      std::function<void(const FlushNote&)> after);

    const std::filesystem::path& File() const { return _file; }
    // The synchronous mode the connection really runs with.
    Sync CurrentSync() const;

    // The store the game uses. Install replaces (and so flushes and closes) an earlier one.
    static void Install(std::unique_ptr<KeyValueStore> store);
    // Throws StoreError when no store is installed.
    static KeyValueStore& Current();
    static bool IsInstalled();
    static std::unique_ptr<KeyValueStore> Uninstall();

private:
    // A key's current value; std::monostate marks a key deleted since the last flush.
    struct Slot {
        std::variant<std::monostate, int, std::string> value;
        bool dirty = false;
    };
    using Map = std::map<std::string, Slot, std::less<>>;

    static const std::string& NoFailure();
    void Inspect() const;
    void Connect();
    void Load();
    void Disconnect();
    Map::iterator FindOrInsert(std::string_view key);
    void MarkDirty(Map::iterator slot);

    std::filesystem::path _file;
    Options _options;
    std::unique_ptr<Sqlite::Database> _db;
    std::unique_ptr<Sqlite::Statement> _begin;
    std::unique_ptr<Sqlite::Statement> _commit;
    std::unique_ptr<Sqlite::Statement> _upsert;
    std::unique_ptr<Sqlite::Statement> _delete;
    std::unique_ptr<Sqlite::Statement> _deleteAll;

    Map _values;
    // Slots changed since the last flush; iterators into _values stay valid until they are erased.
    std::vector<Map::iterator> _dirty;
    bool _deleteAllPending = false;
    int _failedFlushes = 0;
    bool _failing = false;
    std::int64_t _flushSequence = 0;
    std::function<void(const FlushNote&)> _beforeCommit;
    std::function<void(const FlushNote&)> _afterFlush;
    std::string _lastFlushFailure;
};

} // namespace Platform
