// The window program's end: what the game saves when it hears that the app quits reaches the disk,
// and it hears it while its scenes are still live.

#include "CloseGame.h"

#include "game/GameStartBehaviour.h"
#include "game/RegisterGameComponents.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/player/PlayerController.h"
#include "platform/analytics/Analytics.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"
#include "ui/hud/GameView.h"
#include "ui/sprites/UISpritesModuleView.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Platform::KeyValueStore;

// Saves on quit, as a screen with points still to credit does, and notes whether its scene was
// still there.
class SavesOnQuit : public Platform::Component {
protected:
    void OnApplicationQuit() override {
        KeyValueStore::Current().SetInt("HotelProgress1", gameObject().GetScene() != nullptr ? 7 : -1);
    }
};

TEST(CloseGame, WhatTheGameSavesOnQuitIsOnDiskAfterTheWindowCloses) {
    StorageTest::TempFolder folder;
    const Platform::DataFolder data(folder.Path());
    KeyValueStore::Install(KeyValueStore::Open(data));
    auto engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{.dataDir = folder.Path()});
    Platform::GameObject::Create("Screen").AddComponent<SavesOnQuit>();
    engine->Step();

    EXPECT_EQ(Hotel::CloseGame(std::move(engine), 0), 0);
    EXPECT_FALSE(KeyValueStore::IsInstalled()) << "the store is closed";
    EXPECT_EQ(Platform::Engine::TryCurrent(), nullptr);
    const std::unique_ptr<KeyValueStore> reopened = KeyValueStore::Open(data);
    EXPECT_EQ(reopened->GetInt("HotelProgress1", 0), 7);
}

// The window closes while a purchase's progress icons are still flying to the bar, and the one
// in flight is the point that completes level 1 of hotel 1 (18 points, the lobby's reward 300):
// the point, the level and the reward are all on disk, as if the icon had landed.
TEST(CloseGame, ProgressIconsStillInFlightAreSavedWhenTheWindowCloses) {
    StorageTest::TempFolder folder;
    const Platform::DataFolder data(folder.Path());
    KeyValueStore::Install(KeyValueStore::Open(data));
    Platform::Analytics::Install(std::make_unique<Platform::Analytics>(data));
    Game::RegisterGameComponents();
    auto engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{
        .virtualClock = true, .contentDir = HOTEL_SOURCE_DIR "/content", .dataDir = folder.Path()});
    KeyValueStore::Current().SetInt("HotelProgress1", 16);
    Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);

    Game::States::GamePlayState* play = nullptr;
    Injection::Context* context = nullptr;
    const auto playing = [&] {
        const Platform::Scene* start = Platform::SceneManager::GetSceneByBuildIndex(0);
        for (const Platform::GameObject* root :
             start != nullptr ? start->RootObjects() : std::vector<Platform::GameObject*>{}) {
            if (auto* behaviour = root->GetComponentInChildren<Game::GameStartBehaviour>(true);
                behaviour != nullptr && behaviour->Context() != nullptr) {
                context = behaviour->Context();
                auto& states = context->Get<Game::States::GameStateManager>();
                play = dynamic_cast<Game::States::GamePlayState*>(states.Current());
            }
        }
        return play != nullptr && play->Player() != nullptr;
    };
    ASSERT_TRUE(engine->StepUntil(playing, 600));
    engine->Step();
    const int cash = play->Manager()->Model.Cash;
    play->Manager()->FireAddGameProgress(glm::vec3(0.0f), 2);
    ASSERT_TRUE(
        engine->StepUntil([] { return KeyValueStore::Current().GetInt("HotelProgress1", 0) == 17; }, 300));
    const auto* icons = context->Get<Game::UI::GameView>().GetComponent<Game::UI::UISpritesModuleView>();
    ASSERT_EQ(icons->InFlight(), 1);

    EXPECT_EQ(Hotel::CloseGame(std::move(engine), 0), 0);
    Platform::Analytics::Uninstall();
    const std::unique_ptr<KeyValueStore> reopened = KeyValueStore::Open(data);
    EXPECT_EQ(reopened->GetInt("HotelProgress1", 0), 18);
    EXPECT_EQ(reopened->GetInt("HotelLvl1", 0), 2);
    EXPECT_NE(reopened->GetString("model", "").find("\"Cash\":" + std::to_string(cash + 300)),
              std::string::npos)
        << reopened->GetString("model", "");
}

// The window closes at any frame of the start: while the start scene loads, while the hotel's
// scene loads behind the splash screen, and just after. Whatever frame it is, the save holds what
// it held (a close mid-load neither loses nor corrupts a key), and the game starts again on it.
TEST(CloseGame, AClosingWindowDuringTheScenesLoadsKeepsTheSave) {
    Game::RegisterGameComponents();
    const std::string model = R"({"Cash":1234,"Hotel":1,"InventoryTypes":[]})";
    for (const int frames : {0, 1, 2, 3, 4, 6, 10, 30, 60, 110, 130}) {
        SCOPED_TRACE("closed after " + std::to_string(frames) + " frames");
        StorageTest::TempFolder folder;
        const Platform::DataFolder data(folder.Path());
        KeyValueStore::Install(KeyValueStore::Open(data));
        Platform::Analytics::Install(std::make_unique<Platform::Analytics>(data));
        KeyValueStore::Current().SetInt("HotelProgress1", 3);
        KeyValueStore::Current().SetInt("IsPurchasedHotel1Room1", 1);
        KeyValueStore::Current().SetString("model", model);
        auto engine = std::make_unique<Platform::Engine>(Platform::EngineOptions{
            .virtualClock = true, .contentDir = HOTEL_SOURCE_DIR "/content", .dataDir = folder.Path()});
        Platform::SceneManager::LoadScene(0, Platform::LoadSceneMode::Single);
        engine->StepFrames(frames);

        EXPECT_EQ(Hotel::CloseGame(std::move(engine), 0), 0);
        Platform::Analytics::Uninstall();
        const std::unique_ptr<KeyValueStore> reopened = KeyValueStore::Open(data);
        EXPECT_EQ(reopened->GetInt("HotelProgress1", 0), 3);
        EXPECT_EQ(reopened->GetInt("IsPurchasedHotel1Room1", 0), 1);
        EXPECT_NE(reopened->GetString("model", "").find(R"("Cash":1234)"), std::string::npos)
            << reopened->GetString("model", "");
    }
}

} // namespace
