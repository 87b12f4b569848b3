// The scene file reader: the input as a scene file and as a prefab file, read against the
// default content's prefabs and the game's components. Every fault must come back as a
// SceneLoadError naming the problem; nothing else may escape.

#include "FuzzSupport.h"

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"

#include <exception>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::InitializeOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fuzz::ScratchFolder dataFolder;
    const std::string_view text = Fuzz::Text(data, size);
    Platform::Engine engine(Platform::EngineOptions{
        .virtualClock = true, .contentDir = Fuzz::ContentDir(), .dataDir = dataFolder.Path()});
    try {
        auto roots = Platform::SceneFile::Parse(text, "fuzz.json");
        (void)roots;
    } catch (const Platform::ContentError& error) {
        if (std::string(error.what()).empty()) {
            Fuzz::Fail("a scene refused without a message");
        }
    } catch (const std::exception& error) {
        Fuzz::Fail(std::string("the scene reader let through: ") + error.what());
    }
    try {
        auto root = Platform::SceneFile::ParsePrefab(text, "prefabs/Fuzz.json");
        (void)root;
    } catch (const Platform::ContentError& error) {
        if (std::string(error.what()).empty()) {
            Fuzz::Fail("a prefab refused without a message");
        }
    } catch (const std::exception& error) {
        Fuzz::Fail(std::string("the prefab reader let through: ") + error.what());
    }
    return 0;
}
