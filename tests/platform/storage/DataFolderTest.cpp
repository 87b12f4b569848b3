/*
 * Checks how the data folder is chosen and when it is created. Resolve is tested as a pure
 * function of three strings, then FromEnvironment with real variables that ScopedEnv sets and puts
 * back. Working out a path leaves the disk alone; asking for a file in the folder creates it.
 */
#include "platform/storage/DataFolder.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using Platform::DataFolder;
using StorageTest::TempFolder;

struct Resolution {
    const char* name;
    const char* explicitPath;
    const char* xdgDataHome;
    const char* home;
    std::filesystem::path expected;
};

TEST(DataFolder, ResolvesOverrideThenXdgThenHome) {
    // An override is used without adding a hotel folder, while /xdg/data and /xdg/data/ both give
    // /xdg/data/hotel.
    const Resolution cases[] = {
        {"override wins", "/srv/saves", "/xdg", "/home/ann", "/srv/saves"},
        {"override made absolute", "saves/a", "/xdg", "/home/ann",
         std::filesystem::current_path() / "saves/a"},
        {"xdg set", "", "/xdg/data", "/home/ann", "/xdg/data/hotel"},
        {"xdg with trailing slash", "", "/xdg/data/", "/home/ann", "/xdg/data/hotel"},
        {"xdg unset", "", "", "/home/ann", "/home/ann/.local/share/hotel"},
        {"relative xdg is ignored", "", "data", "/home/ann", "/home/ann/.local/share/hotel"},
    };
    for (const Resolution& c : cases) {
        EXPECT_EQ(DataFolder::Resolve(c.explicitPath, c.xdgDataHome, c.home), c.expected) << c.name;
    }
    EXPECT_THROW(DataFolder::Resolve("", "", ""), std::runtime_error);
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            // Copies the text, since the pointer from getenv may become invalid once setenv runs.
            _old = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that did not exist before is removed again, not left empty.
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* _name;
    std::optional<std::string> _old;
};

TEST(DataFolder, ReadsTheEnvironmentAndCreatesTheFolderOnDemand) {
    TempFolder temp;
    {
        // The temporary path lives until the end of this statement, which is enough because setenv
        // copies the value.
        ScopedEnv xdg("XDG_DATA_HOME", (temp / "xdg").c_str());
        ScopedEnv home("HOME", (temp / "home").c_str());
        const DataFolder folder = DataFolder::FromEnvironment();
        EXPECT_EQ(folder.Path(), temp / "xdg/hotel");
        EXPECT_FALSE(std::filesystem::exists(folder.Path())) << "resolving creates nothing";
        EXPECT_EQ(folder.File("settings.db"), temp / "xdg/hotel/settings.db");
        EXPECT_TRUE(std::filesystem::is_directory(temp / "xdg/hotel"));
        EXPECT_EQ(DataFolder::FromEnvironment(temp / "explicit").Path(), temp / "explicit");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", (temp / "home").c_str());
        EXPECT_EQ(DataFolder::FromEnvironment().Path(), temp / "home/.local/share/hotel");
    }
}

TEST(DataFolder, AFileInTheWayIsAClearError) {
    TempFolder temp;
    StorageTest::WriteBytes(temp / "data", "not a folder");
    const DataFolder folder(temp / "data");
    EXPECT_THROW(folder.Create(), std::runtime_error);
    // The failed Create must leave the file's contents as they were.
    EXPECT_EQ(StorageTest::ReadBytes(temp / "data"), "not a folder");
}

} // namespace
