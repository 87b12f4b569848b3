// The line the window shows while saving fails.

#include "SaveNotice.h"

#include "platform/log/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Platform::KeyValueStore;
using ::testing::HasSubstr;

// Another connection holds the write lock, so flushes fail until it lets go.
TEST(SaveNotice, ShowsWhileSavesFailAndGoesWhenTheyWorkAgain) {
    StorageTest::TempFolder folder;
    // With a busy timeout of zero, SQLite reports a held lock at once, so the blocked flush below
    // fails without waiting.
    KeyValueStore store(folder / "settings.db", {.busyTimeoutMilliseconds = 0});
    store.SetInt("HotelLvl1", 1);
    store.Flush();
    EXPECT_EQ(Hotel::SaveNotice(store), "");

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "settings.db").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock here; a plain BEGIN would take none until its first write,
    // and the flush below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetInt("HotelLvl1", 2);
    Platform::LogCapture quiet;
    EXPECT_THROW(store.Flush(), Platform::StoreError);
    const std::string notice = Hotel::SaveNotice(store);
    EXPECT_THAT(notice, HasSubstr("Your progress is not being saved"));
    EXPECT_THAT(notice, HasSubstr((folder / "settings.db").string()));
    EXPECT_THAT(notice, HasSubstr("locked"));

    // Rolling back frees the lock. No value is set again, so the next flush runs on what the
    // failed one left.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store.Flush();
    EXPECT_EQ(Hotel::SaveNotice(store), "");
    // The count still holds the earlier failure although the notice is gone.
    EXPECT_EQ(store.FailedFlushCount(), 1);
}

} // namespace
