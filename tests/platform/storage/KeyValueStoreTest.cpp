/*
 * Tests the key-value store against real SQLite files in a temporary folder. The usual path is to
 * open a store, change values, flush or close, then open the file again to see what reached the
 * disk; a raw SQLite connection inspects the file, holds its lock or builds foreign tables. A
 * large part damages files on purpose and checks that opening moves them aside, logs one error and
 * carries the readable values into a fresh store. The last tests cover failures unrelated to
 * damage, data folders and the installed instance.
 */
#include "platform/storage/KeyValueStore.h"
#include "TempFolder.h"
#include "platform/log/Log.h"
#include "platform/storage/DataFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <regex>

namespace {

using Platform::KeyValueStore;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::StoreError;
using StorageTest::ReadBytes;
using StorageTest::TempFolder;
using StorageTest::WriteBytes;

// Entries as text, so a mismatch prints readably.
std::string Describe(const std::vector<KeyValueStore::Entry>& entries) {
    std::string text;
    for (const auto& entry : entries) {
        text += "[" + entry.key + "]=";
        // Numbers print bare and texts in quotes, so the int 1 gives [a]=1 and the text "1" gives
        // [a]='1': a value that comes back as the wrong kind fails the comparison.
        if (const int* number = std::get_if<int>(&entry.value)) {
            text += std::to_string(*number) + " ";
        } else {
            text += "'" + std::get<std::string>(entry.value) + "' ";
        }
    }
    return text;
}

// A second, raw connection to the same file, to look at it or to hold its write lock.
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        // sqlite3_open creates a missing file, which lets the damaged-store table below build
        // foreign databases from nothing.
        if (sqlite3_open(file.c_str(), &_db) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }
    ~RawConnection() { sqlite3_close(_db); }
    // Runs one or more statements separated by semicolons. SQLite allocates the error message, so
    // it is copied and freed before the throw.
    void Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message != nullptr ? message : "?";
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
    }
    // Returns the first column of the first row, or an empty string when there is no row. SQLite
    // converts numbers to text here, so counts can be compared as strings. The text is copied
    // before sqlite3_finalize, which invalidates the column pointer.
    std::string Text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(_db, sql, -1, &statement, nullptr);
        std::string text;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return text;
    }

private:
    sqlite3* _db = nullptr;
};

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Each call makes a new store on the same file, so calling it again stands for a restart of
    // the program.
    std::unique_ptr<KeyValueStore> Open(KeyValueStore::Options options = {}) {
        return std::make_unique<KeyValueStore>(File(), options);
    }
    std::filesystem::path File() const { return _folder / "settings.db"; }

    TempFolder _folder;
};

TEST_F(KeyValueStoreTest, ValuesRoundTripThroughFlushAndReopen) {
    // The list must stay in byte order of the keys, because it is compared as it stands with
    // Entries(): the empty key comes first, and capitals come before small letters. Strings with a
    // NUL inside need an explicit length, 10 for the key (3 + 1 + 6), or they would end at the
    // NUL. The keys and values that look like SQL must come back as plain data.
    const std::vector<KeyValueStore::Entry> entries = {
        {"", 5},
        {"HotelLvl1", 1},
        {"Max", INT_MAX},
        {"Min", INT_MIN},
        {"Zero", 0},
        {"empty", std::string()},
        {"key with 'quotes'; DROP TABLE kv; --", std::string("'); DELETE FROM kv; --")},
        {"model", std::string(R"({"Cash":250,"Hotel":1,"InventoryTypes":[1,1]})")},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"text", std::string("h\xC3\xA9llo\nsecond line\t\"quoted\"")},
    };
    {
        auto store = Open();
        for (const auto& entry : entries) {
            if (const int* number = std::get_if<int>(&entry.value)) {
                store->SetInt(entry.key, *number);
            } else {
                store->SetString(entry.key, std::get<std::string>(entry.value));
            }
        }
        EXPECT_EQ(Describe(store->Entries()), Describe(entries)) << "in key order before the flush";
        store->Flush();
        EXPECT_FALSE(store->HasPendingChanges());
    }
    // The first store was closed at the end of its scope, so these values can only come from the
    // file.
    auto store = Open();
    EXPECT_EQ(Describe(store->Entries()), Describe(entries));
    EXPECT_EQ(store->GetInt("Min", 7), INT_MIN);
    EXPECT_EQ(store->GetString("empty", "default"), "") << "a stored empty text is not the default";
    EXPECT_EQ(store->GetString(std::string("nul\0inside", 10)), std::string("a\0b", 3));
    EXPECT_EQ(RawConnection(File()).Text("SELECT count(*) FROM kv"), std::to_string(entries.size()));
}

TEST_F(KeyValueStoreTest, MissingKeysAndValuesOfTheOtherKindReadAsTheDefault) {
    auto store = Open();
    store->SetInt("number", 42);
    // The text looks like a number on purpose: GetInt must return the default for it and not
    // convert it.
    store->SetString("text", "42");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetInt("missing", -3), -3);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("number", "none"), "none");
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_TRUE(store->HasKey("text"));

    // A setter of the other kind replaces the value and its kind.
    store->SetString("number", "now text");
    store->SetInt("text", 9);
    // The flush is needed because the assignment below opens the new store before it destroys the
    // old one; changes still pending would not be in the file at that moment.
    store->Flush();
    store = Open();
    EXPECT_EQ(store->GetString("number"), "now text");
    EXPECT_EQ(store->GetInt("number", -1), -1);
    EXPECT_EQ(store->GetInt("text"), 9);
}

TEST_F(KeyValueStoreTest, DeletesHoldAcrossFlushAndReopen) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c", "d"}) {
            store->SetInt(key, 1);
        }
        store->Flush();
        store->DeleteKey("b");
        // Deleting a key that does not exist must be accepted and must not disturb the other
        // changes in the same flush.
        store->DeleteKey("never-there");
        // For "d" the delete must beat both the flushed 1 and the pending 2. "e" was never in the
        // file, so its set and delete must leave nothing behind.
        store->SetInt("d", 2);
        store->DeleteKey("d");
        store->SetInt("e", 1);
        store->DeleteKey("e");
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetInt("b", -1), -1);
        EXPECT_FALSE(store->HasKey("d"));
        store->Flush();
    }
    {
        auto store = Open();
        EXPECT_EQ(Describe(store->Entries()), Describe({{"a", 1}, {"c", 1}}));
        // A key deleted and then set again before the flush keeps the new value.
        store->DeleteKey("a");
        store->SetString("a", "back");
        store->Flush();
    }
    {
        auto store = Open();
        EXPECT_EQ(store->GetString("a"), "back");
        store->DeleteAll();
        // DeleteAll shows in reads at once, though the file still holds the rows until the flush.
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_FALSE(store->HasKey("c"));
        EXPECT_TRUE(store->HasPendingChanges());
        store->SetInt("after", 3); // set after DeleteAll, flushed with it
        store->Flush();
    }
    auto store = Open();
    EXPECT_EQ(Describe(store->Entries()), Describe({{"after", 3}}));
    // Counts the rows in the file itself, to show that "a" and "c" are really gone and not just
    // hidden by the store.
    EXPECT_EQ(RawConnection(File()).Text("SELECT count(*) FROM kv"), "1");
}

TEST_F(KeyValueStoreTest, ClosingWritesWhatIsStillPending) {
    {
        // There is no Flush here: the destructor at the end of the scope has to write the value.
        auto store = Open();
        store->SetInt("unsaved", 4);
    }
    EXPECT_EQ(Open()->GetInt("unsaved"), 4);
}

TEST_F(KeyValueStoreTest, RunsInWalModeWithTheChosenSynchronousMode) {
    EXPECT_EQ(Open()->CurrentSync(), KeyValueStore::Sync::Normal);
    // WAL mode is recorded in the database file, so another connection can see it after the store
    // has closed. The synchronous setting belongs to a connection, so it has to be asked of the
    // store.
    EXPECT_EQ(RawConnection(File()).Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Open({.sync = KeyValueStore::Sync::Full})->CurrentSync(), KeyValueStore::Sync::Full);
}

// Another connection holds the write lock, so the flush cannot write: it must say so, leave the
// file as it was and keep the changes for the next flush.
TEST_F(KeyValueStoreTest, FailedFlushThrowsAndKeepsThePendingChanges) {
    // With a timeout of 0 the blocked flush fails at once and does not wait for the lock.
    auto store = Open({.busyTimeoutMilliseconds = 0});
    store->SetInt("kept", 1);
    store->SetInt("gone", 1);
    store->Flush();

    RawConnection other(File());
    // BEGIN IMMEDIATE takes the write lock without changing anything; in WAL mode reading goes on
    // as before.
    other.Execute("BEGIN IMMEDIATE");
    store->SetInt("kept", 2);
    store->SetString("new", "value");
    store->DeleteKey("gone");
    // DeleteAll wipes the pending 2 and "new" as well as the flushed keys, so the set that follows
    // leaves kept = 3 as the only entry. The order of these changes must survive the failed flush.
    store->DeleteAll();
    store->SetInt("kept", 3);
    try {
        store->Flush();
        FAIL() << "the flush reported success";
    } catch (const StoreError& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(File().string()));
        EXPECT_THAT(error.what(), ::testing::HasSubstr("locked"));
    }
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_EQ(store->GetInt("kept"), 3);
    EXPECT_FALSE(store->HasKey("gone"));
    // The file still holds the 1 from the first flush, so nothing of the failed one was written in
    // part.
    EXPECT_EQ(other.Text("SELECT value FROM kv WHERE key = 'kept'"), "1");
    other.Execute("ROLLBACK");

    // Once the lock is released, the same pending changes go through without being set again.
    store->Flush();
    EXPECT_FALSE(store->HasPendingChanges());
    store = Open();
    EXPECT_EQ(Describe(store->Entries()), Describe({{"kept", 3}}));
}

using Entries = std::vector<KeyValueStore::Entry>;

// One row of the parameterized test. The name becomes part of the test's name, so it must be
// unique and hold only letters and digits. make is a plain function pointer, so its lambdas cannot
// capture anything.
struct DamagedStore {
    const char* name;
    // Leaves a damaged store (and maybe companions) at the path.
    void (*make)(const std::filesystem::path& file);
    // The values of ours that can still be read from it: the fresh store starts with them.
    Entries readable;
    // Reading stops at the damage: the fresh store starts with those of `readable` (each with its
    // value) that come before it, maybe none.
    bool partly = false;
};

std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        // A linear congruential step with unsigned wraparound: the same seed gives the same bytes
        // in each run, so a failure can be repeated. The byte is taken from bit 16 upwards because
        // the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// A store of ours with two values, then header bytes overwritten.
void OursWithHeaderBytes(const std::filesystem::path& file, std::size_t offset, const std::string& bytes) {
    {
        // The inner scope closes the store first. That writes the pending values and brings the
        // write-ahead log into the main file, so the bytes changed below belong to a complete
        // database.
        KeyValueStore store(file);
        store.SetString("model", R"({"Cash":250})");
        store.SetInt("HotelLvl1", 3);
    }
    std::string content = ReadBytes(file);
    // Replaces as many bytes as it inserts, so the file keeps its length and the rest of its
    // content does not shift.
    content.replace(offset, bytes.size(), bytes);
    WriteBytes(file, content);
}

Entries ManyKeys() {
    Entries entries;
    for (int i = 0; i < 400; ++i) {
        // 400 values of 200 characters make 80000 bytes, enough to spread over many pages, so
        // cutting the file in half loses some of them. The letter repeats every 26 keys: key0 and
        // key26 both hold 'a'.
        entries.push_back({"key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26))});
    }
    // Sorted as strings, the order in which Entries() lists keys, so key10 comes before key2.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return entries;
}

// Must match what OursWithHeaderBytes stores. It is defined before the table because the table
// copies it during initialization, which follows the order of definition within a file.
const Entries OurTwo = {{"HotelLvl1", 3}, {"model", std::string(R"({"Cash":250})")}};

// An empty last list means that nothing can be recovered and the fresh store starts empty. A write
// version of 3 makes SQLite treat the file as read-only, so both values are still readable; a read
// version of 3 prevents reading as well. The page size bytes 03 e8 are big-endian for 1000, which
// is not a power of two.
const DamagedStore DamagedStores[] = {
    {"GarbageBytes", [](const std::filesystem::path& file) { WriteBytes(file, Garbage(8192, 1)); }, {}},
    {"GarbageWithCompanions",
     [](const std::filesystem::path& file) {
         WriteBytes(file, Garbage(4096, 2));
         WriteBytes(file.string() + "-wal", Garbage(1000, 3));
         WriteBytes(file.string() + "-shm", Garbage(32768, 4));
     },
     {}},
    {"TruncatedDatabase",
     [](const std::filesystem::path& file) {
         {
             KeyValueStore store(file);
             for (const auto& entry : ManyKeys()) {
                 store.SetString(entry.key, std::get<std::string>(entry.value));
             }
             store.Flush();
         }
         // Cuts the file only after the store has closed, when the data has moved from the
         // write-ahead log into the main file.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
     },
     ManyKeys(), true},
    // SQLite opens these and fails later: on every write, or on the first read of the schema.
    {"WriteVersionAboveTwo", [](const std::filesystem::path& file) { OursWithHeaderBytes(file, 18, "\x03"); },
     OurTwo},
    {"ReadVersionAboveTwo",
     [](const std::filesystem::path& file) { OursWithHeaderBytes(file, 19, "\x03"); },
     {}},
    {"NewerSchemaFormat",
     [](const std::filesystem::path& file) { OursWithHeaderBytes(file, 44, std::string("\0\0\0\x05", 4)); },
     {}},
    {"PageSizeNotAPowerOfTwo",
     [](const std::filesystem::path& file) { OursWithHeaderBytes(file, 16, std::string("\x03\xe8", 2)); },
     {}},
    {"ForeignTable",
     [](const std::filesystem::path& file) {
         // The table has the right name but other columns, so it offers no key and value to
         // recover.
         RawConnection db(file);
         db.Execute("CREATE TABLE kv (name TEXT, payload BLOB); INSERT INTO kv VALUES ('x', x'00')");
     },
     {}},
    // Every save appended a row; the last one of a key is its value.
    {"TableWithoutItsKey",
     [](const std::filesystem::path& file) {
         RawConnection db(file);
         db.Execute("CREATE TABLE kv (key TEXT, value); INSERT INTO kv VALUES ('model', 'first'), "
                    "('HotelLvl1', 3), ('model', 'second'), ('model', 'last')");
     },
     {{"HotelLvl1", 3}, {"model", std::string("last")}}},
    {"TableNamedInCapitals",
     [](const std::filesystem::path& file) {
         // SQLite ignores case in table names, so the row can be read under the name kv, yet the
         // store must still be replaced.
         RawConnection db(file);
         db.Execute("CREATE TABLE KV (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                    "INSERT INTO KV VALUES ('HotelLvl1', 4)");
     },
     {{"HotelLvl1", 4}}},
    {"KvIsAView",
     [](const std::filesystem::path& file) {
         // A view with the right column names can be read like the table, but SQLite refuses
         // inserts into it without a trigger of its own, so saving would fail.
         RawConnection db(file);
         db.Execute(
             "CREATE TABLE data (k TEXT, v); INSERT INTO data VALUES ('SoundVolume', 1), ('model', '{}');"
             "CREATE VIEW kv AS SELECT k AS key, v AS value FROM data");
     },
     {{"SoundVolume", 1}, {"model", std::string("{}")}}},
    {"TriggerOnTheTable",
     [](const std::filesystem::path& file) {
         // The columns fit, but the trigger empties the table after each insert, so saves would
         // succeed and keep nothing.
         RawConnection db(file);
         db.Execute("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                    "INSERT INTO kv VALUES ('Tutorial0', 1);"
                    "CREATE TRIGGER eat AFTER INSERT ON kv BEGIN DELETE FROM kv; END");
     },
     {{"Tutorial0", 1}}},
    // A model as a blob or a real, an integer wider than 32 bits, a null: not ours.
    {"ValuesOfOtherKinds",
     [](const std::filesystem::path& file) {
         // The store creates its own table first, so the schema is right and only some of the
         // values are foreign. 5000000000 is above INT_MAX, 2147483647, so "wide" does not fit an
         // int.
         KeyValueStore(file).Flush();
         RawConnection(file).Execute("INSERT INTO kv VALUES ('model', x'7b7d'), ('real', 1.5), "
                                     "('wide', 5000000000), ('null', NULL), ('kept', 7), ('text', 't')");
     },
     {{"kept", 7}, {"text", std::string("t")}}},
    {"FolderInItsPlace",
     [](const std::filesystem::path& file) {
         // A folder cannot be opened as a database, so it has to be moved as a whole with the file
         // inside it.
         std::filesystem::create_directory(file);
         WriteBytes(file / "inside.txt", "kept");
     },
     {}},
};

// What stands at a path: a file's bytes, or a folder's files with their bytes.
std::string Snapshot(const std::filesystem::path& path) {
    if (!std::filesystem::is_directory(path)) {
        return ReadBytes(path);
    }
    // Directory order is unspecified, so snapshots of a folder compare reliably only while it
    // holds a single file, as the one in the table does.
    std::string listing = "folder:";
    for (const auto& item : std::filesystem::directory_iterator(path)) {
        listing += item.path().filename().string() + "=" + ReadBytes(item.path()) + ";";
    }
    return listing;
}

// Adds the parameter to the existing fixture, so these tests share File() and Open() with the
// plain ones.
class DamagedStoreTest : public KeyValueStoreTest, public ::testing::WithParamInterface<DamagedStore> {};

TEST_P(DamagedStoreTest, IsMovedAsideLoggedAndReplacedByAFreshStoreWithWhatWasReadable) {
    GetParam().make(File());
    // Maps each suffix that exists to its content before the store is opened; the empty suffix is
    // the main file.
    std::map<std::string, std::string> before;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (std::filesystem::exists(File().string() + suffix)) {
            before[suffix] = Snapshot(File().string() + suffix);
        }
    }
    // Without this check, a make that produced nothing would let the test go on with an ordinary
    // new store.
    ASSERT_TRUE(before.count(""));

    // The capture starts after make, so stores opened while building the damage do not add to the
    // count.
    LogCapture log;
    Entries started;
    {
        auto store = Open();
        // Taken before "fresh" is set, so it holds just the values recovered from the damaged
        // store.
        started = store->Entries();
        if (GetParam().partly) {
            // How far reading gets before the damage is not fixed, so each recovered entry only
            // has to be one of the original ones, with its value. An empty result passes too.
            for (const auto& entry : started) {
                EXPECT_THAT(GetParam().readable, ::testing::Contains(entry)) << entry.key;
            }
        } else {
            EXPECT_EQ(Describe(started), Describe(GetParam().readable));
        }
        store->SetInt("fresh", 1);
        store->Flush();
    }
    // One error for the whole opening, however many companions were moved. The assertion also
    // guarantees that a last line exists for back() below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& message = log.Lines().back().text;

    std::vector<std::filesystem::path> aside;
    for (const auto& item : std::filesystem::directory_iterator(_folder.Path())) {
        if (item.path().filename().string().find(".corrupt-") != std::string::npos) {
            aside.push_back(item.path());
        }
    }
    // regex_match must cover the entire name, so a companion copy with -wal or -shm after the time
    // does not count as the main one.
    const std::regex dated(R"(settings\.db\.corrupt-\d{8}-\d{6})");
    std::filesystem::path main;
    for (const auto& path : aside) {
        if (std::regex_match(path.filename().string(), dated)) {
            main = path;
        }
    }
    ASSERT_FALSE(main.empty()) << "no dated copy of the store";
    // Opening a damaged WAL store read-only may add empty companions; they go aside with it.
    EXPECT_GE(aside.size(), before.size());
    // The message must give both the original path and the new one, so that a user can find the
    // old data.
    EXPECT_THAT(message, ::testing::HasSubstr(File().string()));
    EXPECT_THAT(message, ::testing::HasSubstr(main.string()));
    for (const auto& [suffix, bytes] : before) {
        // Companions must carry the same suffix after the new name, with their bytes unchanged.
        // EXPECT_TRUE is used with == so that a mismatch does not print kilobytes of binary data.
        EXPECT_TRUE(Snapshot(main.string() + suffix) == bytes) << "'" << suffix << "' changed";
    }

    LogCapture quiet;
    auto store = Open();
    // The reopened store should hold the recovered values plus "fresh", sorted again because
    // "fresh" was appended at the end.
    started.push_back({"fresh", 1});
    std::sort(started.begin(), started.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    EXPECT_EQ(Describe(store->Entries()), Describe(started))
        << "the values read were written to the fresh store";
    EXPECT_EQ(quiet.Count(LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(DamagedStores),
                         [](const auto& param) { return std::string(param.param.name); });

// Whatever one byte of the header is changed to, the store either opens as it is or is moved
// aside, and then saves work: a store that opens and fails every save loses the session.
TEST_F(KeyValueStoreTest, AnyOneHeaderByteEitherOpensOrIsMovedAsideAndSavesWork) {
    {
        KeyValueStore store(File());
        store.SetString("model", R"({"Cash":250})");
    }
    const std::string original = ReadBytes(File());
    // The header of an SQLite database is its first 100 bytes. With three values for each, this
    // makes 300 rounds.
    for (std::size_t offset = 0; offset < 100; ++offset) {
        for (const char byte : {'\x00', '\x03', '\xff'}) {
            // Each round starts from the original bytes, so changes never add up. Where the new
            // byte equals the old one, the file is intact and must simply open.
            std::string bytes = original;
            bytes[offset] = byte;
            WriteBytes(File(), bytes);
            // char may be signed, so without the mask '\xff' would be reported as -1, not 255.
            const std::string where = "byte " + std::to_string(offset) + " = " + std::to_string(byte & 0xff);
            LogCapture log;
            try {
                auto store = Open({.busyTimeoutMilliseconds = 0});
                store->SetInt("saved", 1);
                store->Flush();
                const bool movedAside = log.Count(LogLevel::Error) > 0;
                // A store that opened in place must still have its model. After a move aside the
                // model may be lost, so only the saving is checked.
                if (!movedAside) {
                    EXPECT_EQ(store->GetString("model"), R"({"Cash":250})") << where;
                }
            } catch (const std::exception& error) {
                // Records the failure without leaving the loop, so one run lists each offset that
                // fails.
                ADD_FAILURE() << where << ": " << error.what();
            }
            // The store in the try block has closed by now, so this new one shows that the save
            // reached the file.
            EXPECT_EQ(Open()->GetInt("saved"), 1) << where;
            for (const auto& item : std::filesystem::directory_iterator(_folder.Path())) {
                if (item.path() != File()) {
                    // Clears away moved copies and leftover companions; an old write-ahead log
                    // could otherwise be applied to the file of the next round.
                    std::filesystem::remove(item.path());
                }
            }
        }
    }
}

// A store that is ours in every way is opened as it is: nothing moves, nothing is rewritten.
TEST_F(KeyValueStoreTest, OurStoreOpensWithoutAnyMoveAside) {
    {
        auto store = Open();
        store->SetString("model", "{}");
        store->SetInt("HotelLvl1", 2);
    }
    // Starts after the store was written, so the zero counts below are about opening an existing
    // store.
    LogCapture log;
    EXPECT_EQ(Describe(Open()->Entries()), Describe({{"HotelLvl1", 2}, {"model", std::string("{}")}}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    for (const auto& item : std::filesystem::directory_iterator(_folder.Path())) {
        EXPECT_EQ(item.path().filename().string().find(".corrupt-"), std::string::npos) << item.path();
    }
}

TEST_F(KeyValueStoreTest, EveryDamagedStoreGetsItsOwnAsideName) {
    LogCapture log;
    // The rounds can fall within the same second, so a name made of date and time alone might
    // repeat. A repeated name must not overwrite an earlier copy: three must remain.
    for (unsigned round = 0; round < 3; ++round) {
        WriteBytes(File(), Garbage(4096, round + 10));
        Open();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    size_t asideCount = 0;
    for (const auto& item : std::filesystem::directory_iterator(_folder.Path())) {
        asideCount += item.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(asideCount, 3u);
}

// A store that cannot be opened for a reason outside the file is not moved aside.
TEST_F(KeyValueStoreTest, OpenFailureThatIsNotDamageThrowsAndMovesNothing) {
    // A regular file stands where the path needs a folder, so the open fails although no database
    // is damaged.
    WriteBytes(_folder / "file", "not a folder");
    LogCapture log;
    EXPECT_THROW(KeyValueStore(_folder / "file/settings.db"), StoreError);
    EXPECT_EQ(ReadBytes(_folder / "file"), "not a folder");
    // Only the file made above may be in the folder: no moved copy and no new store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_folder.Path()), {}), 1);
}

TEST_F(KeyValueStoreTest, OpenInADataFolderCreatesItAndUsesSettingsDb) {
    // Neither "nested" nor "data" exists yet, so both levels have to be created on the way to an
    // open store.
    const Platform::DataFolder folder(_folder / "nested/data");
    auto store = KeyValueStore::Open(folder);
    store->SetInt("x", 1);
    store->Flush();
    EXPECT_EQ(store->File(), _folder / "nested/data/settings.db");
    EXPECT_TRUE(std::filesystem::is_regular_file(_folder / "nested/data/settings.db"));
}

TEST_F(KeyValueStoreTest, InstalledStoreIsReachableUntilUninstalled) {
    // The installed store is shared by the whole process, so this test needs a clean start and has
    // to uninstall at its end, or later tests would find a store installed.
    ASSERT_FALSE(KeyValueStore::IsInstalled());
    EXPECT_THROW(KeyValueStore::Current(), StoreError);
    auto store = Open();
    // Kept because Install takes ownership and leaves the unique_ptr empty; the raw address then
    // shows that it is the same object.
    KeyValueStore* const raw = store.get();
    KeyValueStore::Install(std::move(store));
    EXPECT_EQ(&KeyValueStore::Current(), raw);
    KeyValueStore::Current().SetInt("SoundVolume", 1);
    // Ownership comes back to the caller, so the store stays open until this local is destroyed,
    // which happens before the fixture's folder goes.
    auto uninstalled = KeyValueStore::Uninstall();
    EXPECT_EQ(uninstalled.get(), raw);
    EXPECT_FALSE(KeyValueStore::IsInstalled());
    EXPECT_THROW(KeyValueStore::Current(), StoreError);
    EXPECT_THROW(KeyValueStore::Install(nullptr), StoreError);
}

} // namespace
