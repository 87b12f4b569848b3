// The saved model loader (GameModel::Load from the text stored under "model"). A text is read,
// or kept unchanged under "model.unreadable" while play goes on from a fresh model; a model
// that was read saves text that loads back to the same model.

#include "FuzzSupport.h"

#include "config/GameConfig.h"
#include "domain/GameModel.h"
#include "platform/analytics/Analytics.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/KeyValueStore.h"

#include <memory>
#include <string>

namespace {

using Game::Domain::GameModel;

bool Same(const GameModel& a, const GameModel& b) {
    return a.Cash == b.Cash && a.Hotel == b.Hotel && a.InventoryTypes == b.InventoryTypes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fuzz::ScratchFolder folder;
    const Platform::DataFolder dataFolder(folder.Path());
    Platform::KeyValueStore::Install(Platform::KeyValueStore::Open(dataFolder));
    Platform::Analytics::Install(std::make_unique<Platform::Analytics>(dataFolder));
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();

    const std::string text(Fuzz::Text(data, size));
    store.SetString(GameModel::ModelKey, text);
    store.Flush();
    Game::Config::GameConfig config;
    config.DefaultCash = 11;
    config.DefaultHotel = 1;

    const GameModel loaded = GameModel::Load(config);
    if (store.HasKey(GameModel::UnreadableModelKey)) {
        if (store.GetString(GameModel::UnreadableModelKey, "\x01") != text) {
            Fuzz::Fail("the unreadable model was not kept as it was stored");
        }
        GameModel fresh;
        fresh.Prepare(config);
        if (!Same(loaded, fresh)) {
            Fuzz::Fail("an unreadable model did not give a fresh one");
        }
    } else {
        loaded.Save();
        const GameModel again = GameModel::Load(config);
        if (!Same(loaded, again) || store.HasKey(GameModel::UnreadableModelKey)) {
            Fuzz::Fail("a saved model loads back as another: " + store.GetString(GameModel::ModelKey));
        }
    }

    Platform::Analytics::Uninstall();
    Platform::KeyValueStore::Uninstall();
    return 0;
}
