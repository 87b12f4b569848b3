/*
 * Runs a list of checks over one shared context and gathers their problems as lines of text.
 * Scenes and the config are read into the context first, and later checks look at what is there,
 * so a failed read leaves them less to inspect but does not stop the run. ContentError carries a
 * list of problems and is unpacked into separate lines, while other exceptions become one line
 * under the check's name.
 */
#include "sim/ContentChecker.h"

#include "game/validation/HotelRules.h"
#include "level/LevelView.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "sim/GameRulesChecks.h"
#include "sim/SpriteCheck.h"

#include <exception>

namespace Sim {

void ProblemList::Add(std::string problem) {
    // The set takes a copy, so the string is still whole when it is moved into _lines. The set
    // finds repeats and the vector keeps the order.
    if (_seen.insert(problem).second) {
        _lines.push_back(std::move(problem));
    }
}

void ProblemList::AddAll(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) {
        Add(p);
    }
}

// The order matters: SceneFilesCheck fills the scenes and the scene count that HotelScenesCheck
// and GameConfigCheck read.
ContentChecker::ContentChecker() {
    Add(std::make_unique<SceneFilesCheck>());
    Add(std::make_unique<HotelScenesCheck>());
    Add(std::make_unique<GameConfigCheck>());
    Add(std::make_unique<HotelRulesCheck>());
    Add(std::make_unique<GameViewCheck>());
    Add(std::make_unique<SpritesCheck>());
}

ContentChecker::~ContentChecker() = default;

void ContentChecker::Add(std::unique_ptr<ContentCheck> check) {
    _checks.push_back(std::move(check));
}

std::vector<std::string> ContentChecker::Run() {
    // Starts from a fresh context so that a second run does not see scenes or a config from the
    // first.
    _context = CheckContext{};
    _context.savedLevels = _savedLevels;
    ProblemList problems;
    for (const auto& check : _checks) {
        try {
            check->Run(_context, problems);
        } catch (const Platform::ContentError& e) {
            problems.AddAll(e.Problems());
        } catch (const std::exception& e) {
            problems.Add(std::string(check->Name()) + ": " + e.what());
        }
    }
    return problems.Lines();
}

void SceneFilesCheck::Run(CheckContext& context, ProblemList& problems) {
    int count = 0;
    try {
        count = Platform::SceneManager::BuildSceneCount();
    } catch (const Platform::ContentError& e) {
        problems.AddAll(e.Problems());
        return;
    }
    // Set only after a successful read, so an unreadable list leaves the count at -1, while an
    // empty one gives 0.
    context.buildSceneCount = count;
    problems.AddAll(Game::Validation::CheckBuildList(count));
    if (count == 0) {
        return;
    }
    for (int index = 0; index < count; ++index) {
        const std::filesystem::path file = Platform::SceneManager::BuildScenePath(index);
        // The try sits inside the loop so that one unreadable scene does not hide the problems of
        // the next. Such a scene is left out, so positions can differ from build indices: if scene
        // 1 of 0, 1 and 2 fails, context.scenes[1] has buildIndex 2.
        try {
            CheckedScene scene;
            scene.buildIndex = index;
            scene.label = Platform::ContentPaths::Label(file);
            scene.roots = Platform::SceneFile::Read(file);
            context.scenes.push_back(std::move(scene));
        } catch (const Platform::ContentError& e) {
            problems.AddAll(e.Problems());
        }
    }
}

void HotelScenesCheck::Run(CheckContext& context, ProblemList& problems) {
    for (const CheckedScene& scene : context.scenes) {
        if (scene.buildIndex < 1) {
            continue;
        }
        bool found = false;
        for (const auto& root : scene.roots) {
            found = found || root->GetComponent<Game::Level::LevelView>() != nullptr;
        }
        if (!found) {
            problems.Add(Game::Validation::NoLevelViewProblem(scene.label, scene.buildIndex));
        }
    }
}

void GameConfigCheck::Run(CheckContext& context, ProblemList& problems) {
    try {
        context.config = Game::Config::GameConfig::Load();
    } catch (const Platform::ContentError& e) {
        problems.AddAll(e.Problems());
        return;
    }
    problems.AddAll(Game::Validation::CheckHotelList(*context.config, context.buildSceneCount));
}

} // namespace Sim
