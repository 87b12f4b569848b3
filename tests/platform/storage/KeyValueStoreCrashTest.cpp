#include "TempFolder.h"
#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Platform::KeyValueStore;
using StorageTest::TempFolder;

constexpr int FlushedKeys = 200;

// The child writes and flushes, leaves further changes unflushed, tells the parent through the pipe
// and waits to be killed. It never returns into the test framework.
[[noreturn]] void WriteThenWait(const std::filesystem::path& file, KeyValueStore::Sync sync, int ready) {
    try {
        KeyValueStore store(file, {.sync = sync});
        for (int i = 0; i < FlushedKeys; ++i) {
            store.SetInt("Flushed" + std::to_string(i), i);
        }
        store.Flush();
        // A second flush that changes and deletes keys of the first.
        store.SetString("model", R"({"Cash":250,"Hotel":1,"InventoryTypes":[1,1]})");
        store.SetInt("Flushed1", -1);
        store.DeleteKey("Flushed2");
        store.Flush();
        store.SetInt("Unflushed", 1);
        store.SetInt("Flushed3", -3);
        store.DeleteKey("Flushed4");
        const char byte = 'k';
        if (write(ready, &byte, 1) != 1) {
            _exit(3);
        }
        for (;;) {
            pause();
        }
    } catch (...) {
        _exit(2);
    }
}

// Kills and reaps the child however the test ends.
struct Child {
    pid_t pid;
    int status = 0;
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            pid = 0;
        }
    }
    ~Child() { Kill(); }
};

class KilledWriterTest : public ::testing::TestWithParam<KeyValueStore::Sync> {};

TEST_P(KilledWriterTest, KeepsEveryFlushedChangeAndNoUnflushedOne) {
    TempFolder folder;
    const std::filesystem::path file = folder / "settings.db";
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);

    Child child{fork()};
    ASSERT_GE(child.pid, 0);
    if (child.pid == 0) {
        close(pipeEnds[0]);
        WriteThenWait(file, GetParam(), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char byte = 0;
    ssize_t got;
    while ((got = read(pipeEnds[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    close(pipeEnds[0]);
    ASSERT_EQ(got, 1) << "the writer failed before it was ready";
    child.Kill();
    ASSERT_TRUE(WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL);
    // The writer never closed its connection, so the flushes are still in the write-ahead log.
    EXPECT_TRUE(std::filesystem::exists(file.string() + "-wal"));

    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("model"), R"({"Cash":250,"Hotel":1,"InventoryTypes":[1,1]})");
    EXPECT_EQ(store.GetInt("Flushed0", -100), 0);
    EXPECT_EQ(store.GetInt("Flushed1"), -1);
    EXPECT_FALSE(store.HasKey("Flushed2"));
    EXPECT_EQ(store.GetInt("Flushed3"), 3);
    EXPECT_TRUE(store.HasKey("Flushed4"));
    EXPECT_FALSE(store.HasKey("Unflushed"));
    for (int i = 5; i < FlushedKeys; ++i) {
        EXPECT_EQ(store.GetInt("Flushed" + std::to_string(i), -100), i);
    }
    EXPECT_EQ(store.Entries().size(), static_cast<size_t>(FlushedKeys)); // 200 - Flushed2 + model
}

INSTANTIATE_TEST_SUITE_P(SyncModes, KilledWriterTest,
                         ::testing::Values(KeyValueStore::Sync::Normal, KeyValueStore::Sync::Full),
                         [](const auto& param) {
                             return param.param == KeyValueStore::Sync::Normal ? "Normal" : "Full";
                         });

} // namespace
