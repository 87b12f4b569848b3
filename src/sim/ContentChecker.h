#pragma once

// Validates a content folder without running it: the build list, every scene it names with the
// prefabs and assets they reference (read as detached trees, never made live), and GameConfig.
// The checks run in order over a shared context: the reading checks fill it, and rule checks
// that come after them (areas, places, level tables, hotel scenes) inspect what was read.

#include "config/GameConfig.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class GameObject;
}

namespace Sim {

// Problems in the order found, each one once.
class ProblemList {
public:
    void Add(std::string problem);
    void AddAll(const std::vector<std::string>& problems);
    const std::vector<std::string>& Lines() const { return _lines; }
    bool Empty() const { return _lines.empty(); }

private:
    std::vector<std::string> _lines;
    std::set<std::string, std::less<>> _seen;
};

// One scene of the build list, read but not live.
struct CheckedScene {
    int buildIndex = 0;
    std::string label; // the file as messages name it: "scenes/Hotel1.json"
    std::vector<std::unique_ptr<Platform::GameObject>> roots;
};

struct CheckContext {
    // How many scenes the build list names; -1 when it cannot be read.
    int buildSceneCount = -1;
    // The scenes that could be read, in build order.
    std::vector<CheckedScene> scenes;
    // Null when it could not be loaded.
    std::shared_ptr<const Game::Config::GameConfig> config;
    // The level tables are held to the levels saved in the installed key-value store; otherwise
    // to the levels of a new game.
    bool savedLevels = false;
};

class ContentCheck {
public:
    virtual ~ContentCheck() = default;
    virtual std::string_view Name() const = 0;
    virtual void Run(CheckContext& context, ProblemList& problems) = 0;
};

class ContentChecker {
public:
    // The standard checks: the build list and its scenes, the hotel scenes' level views,
    // GameConfig, then the game's rules on the hotels' places and levels and on the start
    // scene's game view, and an icon for every sprite the content names.
    ContentChecker();
    ~ContentChecker();
    ContentChecker(const ContentChecker&) = delete;
    ContentChecker& operator=(const ContentChecker&) = delete;

    void Add(std::unique_ptr<ContentCheck> check);
    // Holds the level tables to the levels saved in the installed key-value store.
    void UseSavedLevels(bool use) { _savedLevels = use; }
    const std::vector<std::unique_ptr<ContentCheck>>& Checks() const { return _checks; }

    // Runs every check against the content folder of the current engine. An exception that
    // escapes a check is reported as a problem of that check, and the others still run.
    std::vector<std::string> Run();

    // The context of the last run (what was read), for callers that want to look further.
    const CheckContext& Context() const { return _context; }

private:
    std::vector<std::unique_ptr<ContentCheck>> _checks;
    CheckContext _context;
    bool _savedLevels = false;
};

// Reads the build list (which must name a hotel after the start scene) and every scene in it.
class SceneFilesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "scenes"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

// Every scene after the start scene is a hotel, which is played through the LevelView on one of
// its root objects.
class HotelScenesCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "hotel scenes"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

// Loads GameConfig as the game does at start, and holds the hotels it offers to the build list.
class GameConfigCheck final : public ContentCheck {
public:
    std::string_view Name() const override { return "GameConfig"; }
    void Run(CheckContext& context, ProblemList& problems) override;
};

} // namespace Sim
