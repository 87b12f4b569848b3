#pragma once

#include "domain/GameModel.h"
#include "game/states/GameLoadLevelState.h"
#include "game/states/GamePlayState.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace FlowTest {

inline std::filesystem::path ContentDir() {
    return HOTEL_SOURCE_DIR "/tests/fixtures/flow";
}

// The headless game on the flow fixture: a start scene and hotels 1 to 3 (3 lacks a root LevelView).
class FlowFixture : public testing::Test {
protected:
    explicit FlowFixture(double frameTime = 1.0 / 60.0)
        : game({.contentDir = ContentDir(), .frameTime = frameTime}) {}

    // Stores a saved model of that hotel.
    void SaveHotel(int hotel) {
        game.Store().SetString("model",
                               R"({"Cash":5,"Hotel":)" + std::to_string(hotel) + R"(,"InventoryTypes":[]})");
    }
    int SavedHotel() const {
        return Game::Domain::GameModel::Load(game.Get<Game::Config::GameConfig>()).Hotel;
    }

    // Boots and steps until the hotel is played.
    void BootIntoPlay() {
        game.Boot();
        ASSERT_TRUE(game.StepUntil([this] { return game.IsIn<Game::States::GamePlayState>(); }, 10));
    }

    // The build indices of the loaded scenes, in load order.
    static std::vector<int> LoadedScenes() {
        std::vector<int> indices;
        for (int i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
            indices.push_back(Platform::SceneManager::GetSceneAt(i).BuildIndex());
        }
        return indices;
    }

    // Every live object with a component of type T, in every loaded scene.
    template <class T>
    static std::vector<T*> FindAll() {
        std::vector<T*> found;
        for (int i = 0; i < Platform::SceneManager::SceneCount(); ++i) {
            for (const Platform::GameObject* root : Platform::SceneManager::GetSceneAt(i).RootObjects()) {
                if (!root->IsDestroyed()) {
                    root->GetComponentsInChildren(found, true);
                }
            }
        }
        return found;
    }

    Platform::GameObject& StartObject(const char* path) const {
        Platform::Scene* start = Platform::SceneManager::GetSceneByBuildIndex(0);
        const std::string text(path);
        const auto slash = text.find('/');
        Platform::GameObject* root = start->FindRoot(text.substr(0, slash));
        Platform::GameObject* found = slash == std::string::npos ? root : root->Find(text.substr(slash + 1));
        if (found == nullptr) {
            throw std::logic_error(std::string("no object ") + path + " in the start scene");
        }
        return *found;
    }

    size_t InfoLines(const std::string& text) const {
        size_t count = 0;
        for (const auto& line : log.Lines()) {
            count += line.level == Platform::LogLevel::Info && line.text == text ? 1 : 0;
        }
        return count;
    }

    Platform::LogCapture log;
    Support::HeadlessGame game;
};

} // namespace FlowTest
