// The window program's end: what the game saves when it hears that the app quits reaches the disk,
// and it hears it while its scenes are still live.

#include "CloseGame.h"

#include "platform/engine/Engine.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"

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

} // namespace
