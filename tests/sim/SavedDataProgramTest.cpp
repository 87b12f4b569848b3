// hotel-sim on saved data it cannot use as it is: a data folder it may not write in, a store that
// fails to save during the run, damaged stores and saved models. Mostly run as a user runs it.

#include "SimTestSupport.h"
#include "platform/log/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Sqlite.h"
#include "sim/Simulation.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

using Result = SimTest::ProgramResult;

class SavedDataProgram : public testing::Test {
protected:
    // Runs the program on the fixture content with the data folder; `prefix` is a command and its
    // arguments that run the program (to run it as another user).
    Result Run(const fs::path& data, const std::vector<std::string>& args = {},
               const std::vector<std::string>& prefix = {}) {
        std::vector<std::string> command = prefix;
        // A run under another user reads a copy of the content in the test's own folder: the
        // checkout may lie in a folder only its owner can enter.
        fs::path content = SimTest::FixtureContent();
        if (!prefix.empty()) {
            content = dir / "content";
            if (!fs::exists(content)) {
                fs::copy(SimTest::FixtureContent(), content, fs::copy_options::recursive);
            }
        }
        command.insert(command.end(), {HOTEL_SIM_PROGRAM, "--content", content.string(), "--data",
                                       data.string(), "--quiet"});
        command.insert(command.end(), args.begin(), args.end());
        return SimTest::RunProgram(command.front(), {command.begin() + 1, command.end()}, dir.Path());
    }

    SimTest::TempDir dir;
};

// Root writes in any folder whatever its mode, so a read-only folder is shown to an ordinary
// user: the program runs as nobody then.
std::vector<std::string> Unprivileged() {
    if (geteuid() != 0) {
        return {};
    }
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST_F(SavedDataProgram, ADataFolderThatCannotBeUsedExitsWithStatusTwoNamingIt) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make; // answers the --data path
        bool unprivileged;
    };
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& at) {
             fs::create_directories(at / "data");
             fs::permissions(at, fs::perms(0755));
             fs::permissions(at / "data", fs::perms(0555));
             return at / "data";
         },
         true},
        {"below a file",
         [](const fs::path& at) {
             SimTest::WriteText(at / "file", "a file");
             return at / "file" / "data";
         },
         false},
        {"far below a file",
         [](const fs::path& at) {
             SimTest::WriteText(at / "file", "a file");
             return at / "file" / "deeper" / "data";
         },
         false},
    };
    if (geteuid() == 0 && std::system("setpriv --version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "running as root without setpriv: a read-only folder cannot be shown";
    }
    fs::permissions(dir.Path(), fs::perms(0755)); // only the data folder's own mode counts
    for (const Case& c : cases) {
        const fs::path at = dir / c.name;
        fs::create_directories(at);
        const fs::path data = c.make(at);
        const Result result =
            Run(data, {"--frames", "1"}, c.unprivileged ? Unprivileged() : std::vector<std::string>{});
        EXPECT_EQ(result.status, 2) << c.name << ": " << result.err;
        EXPECT_THAT(result.err, HasSubstr(data.string())) << c.name;
        EXPECT_THAT(result.err, Not(HasSubstr("unexpected error"))) << c.name;
        EXPECT_FALSE(fs::exists(data / "settings.db")) << c.name;
    }
}

// Another program holds the store's write lock for the whole run: the game plays on, and the
// run ends with a warning and status 1.
TEST_F(SavedDataProgram, SavesThatFailDuringTheRunEndItWithAWarningAndStatusOne) {
    const fs::path data = dir / "data";
    Platform::KeyValueStore(data / "settings.db").SetInt("HotelLvl1", 1);
    Platform::Sqlite::Database other(data / "settings.db");
    other.Execute("BEGIN IMMEDIATE");

    const Result result = Run(data, {"--frames", "1", "--dump", (dir / "dump.json").string()});
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_THAT(result.err, HasSubstr("hotel-sim: warning: saving failed"));
    EXPECT_THAT(result.err, HasSubstr("the last changes are not saved"));
    EXPECT_TRUE(fs::exists(dir / "dump.json")) << "the dump of the run is still written";

    other.Execute("ROLLBACK");
    const Result unlocked = Run(data, {"--frames", "1"});
    EXPECT_EQ(unlocked.status, 0) << unlocked.err;
    EXPECT_THAT(unlocked.err, Not(HasSubstr("warning")));
}

// The end of a run tells of failed saves even when a later save wrote everything.
TEST(SimulationSaving, FinishingTellsOfEveryFailedSave) {
    SimTest::TempDir dir;
    Sim::SimOptions options;
    options.contentDir = SimTest::FixtureContent();
    options.dataDir = dir / "data";
    Sim::Simulation sim(options);
    sim.Start();
    ASSERT_TRUE(sim.Step());
    EXPECT_EQ(sim.FinishSaving(), std::nullopt);

    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    {
        Platform::Sqlite::Database other(store.File());
        other.Execute("BEGIN IMMEDIATE");
        store.SetInt("Probe", 2);
        Platform::LogCapture quiet;
        EXPECT_THROW(store.Flush(), Platform::StoreError);
        other.Execute("ROLLBACK");
    }
    ASSERT_TRUE(sim.Step());
    const std::optional<std::string> warning = sim.FinishSaving();
    ASSERT_TRUE(warning.has_value());
    EXPECT_THAT(*warning, HasSubstr("saving failed 1 time during the run"));
    EXPECT_THAT(*warning, HasSubstr("locked"));
    EXPECT_THAT(*warning, HasSubstr("a later save wrote the changes"));
    EXPECT_FALSE(store.HasPendingChanges());
}

// A damaged store or saved model in the data folder is kept aside, and the game plays on from
// what could be read.
TEST_F(SavedDataProgram, DamagedSavedDataIsKeptAsideAndTheGamePlaysOn) {
    const std::string deep =
        R"({"Cash":999,"Deep":)" + std::string(50000, '[') + std::string(50000, ']') + "}";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make; // makes settings.db in the folder
        std::function<void(const nlohmann::json& store)> check;
        bool movedAside;
    };
    const Case cases[] = {
        {"deep model",
         [&](const fs::path& data) {
             Platform::KeyValueStore store(data / "settings.db");
             store.SetString("model", deep);
             store.SetInt("Probe", 2);
         },
         [&](const nlohmann::json& store) {
             EXPECT_EQ(store["model.unreadable"], deep);
             EXPECT_EQ(store["Probe"], 2);
         },
         false},
        {"table without its key",
         [](const fs::path& data) {
             Platform::Sqlite::Database db(data / "settings.db");
             db.Execute("CREATE TABLE kv (key TEXT, value); INSERT INTO kv VALUES ('Probe', 1), "
                        "('model', '{\"Cash\":5}'), ('model', '{\"Cash\":7}'), ('Probe', 2)");
         },
         [](const nlohmann::json& store) {
             EXPECT_EQ(store["Probe"], 2);
             EXPECT_THAT(store["model"].get<std::string>(), HasSubstr("\"Cash\":7"));
         },
         true},
        {"settings.db is a folder",
         [](const fs::path& data) { fs::create_directories(data / "settings.db"); },
         [](const nlohmann::json& store) { EXPECT_TRUE(store.contains("model")); }, true},
    };
    for (const Case& c : cases) {
        const fs::path data = dir / c.name;
        fs::create_directories(data);
        c.make(data);
        const fs::path dump = dir / (std::string(c.name) + ".json");
        const Result result = Run(data, {"--frames", "30", "--dump", dump.string()});
        ASSERT_EQ(result.status, 0) << c.name << ": " << result.err;
        const nlohmann::json state = nlohmann::json::parse(SimTest::ReadText(dump));
        EXPECT_EQ(state["gameState"], "GamePlayState") << c.name;
        c.check(state["store"]);
        bool aside = false;
        for (const auto& item : fs::directory_iterator(data)) {
            aside = aside || item.path().filename().string().find("settings.db.corrupt-") == 0;
        }
        EXPECT_EQ(aside, c.movedAside) << c.name;
    }
}

} // namespace
