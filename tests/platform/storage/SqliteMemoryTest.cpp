/*
 * Checks the memory counters of the SQLite-backed key-value store and that large values survive a
 * reopen. The first test warms the store up, takes a snapshot of the counters and compares it with
 * one taken after many more flushes. The second writes oversized and growing values, closes the
 * store at the end of a block and reads them back through a new one on the same file.
 */
#include "platform/storage/SqliteMemory.h"
#include "TempFolder.h"
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Platform::KeyValueStore;
namespace Memory = Platform::Sqlite::Memory;

TEST(SqliteMemory, FlushesOfChangedKeysTakeNoNewMemoryOnceWarm) {
    StorageTest::TempFolder folder;
    KeyValueStore store(folder.Path() / "settings.db");
    if (!Memory::Current().installed) {
        GTEST_SKIP() << "SQLite was started before the store in this process";
    }
    for (int i = 0; i < 200; ++i) {
        store.SetInt("Cash" + std::to_string(i), i);
    }
    store.Flush();
    const auto flushRound = [&store](int round) {
        for (int i = 0; i < 5; ++i) {
            // The keys are Cash0, Cash37, Cash74, Cash111 and Cash148, which exist already, so a
            // round rewrites entries instead of adding any.
            store.SetInt("Cash" + std::to_string(i * 37), round * 10 + i);
        }
        store.SetString("Name", "round " + std::to_string(round));
        store.Flush();
    };
    for (int round = 0; round < 5; ++round) {
        flushRound(round);
    }
    const Memory::Stats warm = Memory::Current();
    for (int round = 5; round < 100; ++round) {
        flushRound(round);
    }
    const Memory::Stats after = Memory::Current();
    EXPECT_EQ(after.carvedBytes, warm.carvedBytes) << "freed blocks are reused";
    EXPECT_EQ(after.heapAllocations, warm.heapAllocations);
    EXPECT_LT(after.carvedBytes, after.arenaBytes);
}

TEST(SqliteMemory, ValuesLargerThanTheArenaBlocksStillRoundTrip) {
    StorageTest::TempFolder folder;
    const std::string big(300000, 'x');
    std::string grown;
    {
        KeyValueStore store(folder.Path() / "settings.db");
        store.SetString("Big", big);
        store.Flush();
        // Growing a value through every block size on the way moves it between blocks.
        for (int size = 16; size < 200000; size *= 3) {
            // Sizes run 16, 48, 144 and so on up to 104976, as the next, 314928, ends the loop;
            // with the suffix the last value has 104979 characters.
            grown = std::string(static_cast<std::size_t>(size), 'y') + "end";
            store.SetString("Grown", grown);
            store.Flush();
        }
    }
    KeyValueStore reopened(folder.Path() / "settings.db");
    EXPECT_EQ(reopened.GetString("Big"), big);
    EXPECT_EQ(reopened.GetString("Grown"), grown);
}

} // namespace
