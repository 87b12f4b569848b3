#include "TempFolder.h"
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

namespace {

using Platform::FlushNote;
using Platform::KeyValueStore;
using StorageTest::TempFolder;

std::uint64_t HashOfEmptyStore() {
    return 14695981039346656037ull;
}

class FlushSequenceTest : public ::testing::Test {
protected:
    std::unique_ptr<KeyValueStore> Open(bool count = true) {
        auto store = std::make_unique<KeyValueStore>(_folder / "settings.db",
                                                     KeyValueStore::Options{.countFlushes = count});
        store->WatchFlushes([this](const FlushNote& note) { before.push_back(note); },
                            [this](const FlushNote& note) { after.push_back(note); });
        return store;
    }

    TempFolder _folder;
    std::vector<FlushNote> before;
    std::vector<FlushNote> after;
};

// The sequence goes on across reopening, a flush with nothing pending counts nothing, and each note
// carries the hash of the content the file then holds.
TEST_F(FlushSequenceTest, CountsWrittenFlushesInTheFileAcrossRuns) {
    {
        auto store = Open();
        EXPECT_EQ(store->FlushSequence(), 0);
        store->SetInt("Cash", 5);
        store->Flush();
        store->Flush(); // nothing pending
        store->SetString("model", "{\"Cash\":5}");
        store->DeleteKey("Cash");
        store->Flush();
        EXPECT_EQ(store->FlushSequence(), 2);
    }
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].sequence, 1);
    EXPECT_EQ(after[1].sequence, 2);
    EXPECT_NE(after[0].contentHash, after[1].contentHash);
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].sequence, after[1].sequence);
    EXPECT_EQ(before[1].contentHash, after[1].contentHash);

    auto reopened = Open();
    EXPECT_EQ(reopened->FlushSequence(), 2);
    EXPECT_EQ(reopened->ContentHash(), after[1].contentHash);
    reopened->DeleteAll();
    reopened->Flush();
    EXPECT_EQ(reopened->FlushSequence(), 3);
    EXPECT_EQ(reopened->ContentHash(), HashOfEmptyStore());
}

// The hash tells apart what a kill could confuse: an integer from its text, a key from its value.
TEST_F(FlushSequenceTest, ContentHashTellsKindsAndBoundariesApart) {
    auto store = Open();
    store->SetInt("a", 1);
    const std::uint64_t integer = store->ContentHash();
    store->SetString("a", "1");
    const std::uint64_t text = store->ContentHash();
    store->DeleteKey("a");
    store->SetString("a1", "");
    const std::uint64_t moved = store->ContentHash();
    EXPECT_NE(integer, text);
    EXPECT_NE(text, moved);
    EXPECT_NE(integer, moved);
}

// A flush that fails (another connection holds the write lock) neither counts nor reports a flush.
TEST_F(FlushSequenceTest, FailedFlushDoesNotCount) {
    KeyValueStore store(_folder / "settings.db", {.busyTimeoutMilliseconds = 0, .countFlushes = true});
    store.WatchFlushes({}, [this](const FlushNote& note) { after.push_back(note); });
    store.SetInt("a", 1);
    store.Flush();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((_folder / "settings.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("a", 2);
    EXPECT_THROW(store.Flush(), Platform::StoreError);
    EXPECT_EQ(store.FlushSequence(), 1);
    EXPECT_EQ(after.size(), 1u);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Flush();
    EXPECT_EQ(store.FlushSequence(), 2);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.back().sequence, 2);
}

// Without counting, the file's number stays as it was.
TEST_F(FlushSequenceTest, UncountedFlushesLeaveTheNumberAlone) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->Flush();
    }
    auto store = Open(false);
    store->SetInt("a", 2);
    store->Flush();
    EXPECT_EQ(store->FlushSequence(), 1);
    EXPECT_EQ(after.size(), 1u);
}

} // namespace
