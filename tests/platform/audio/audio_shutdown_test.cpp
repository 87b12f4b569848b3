#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Prefab.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A prefab template with an audio source lives in the engine's prefab cache, which the engine
// destroys after its audio system has started; the template's source must not reach a destroyed
// audio system on the way out.
TEST(AudioShutdown, AnEngineWithAudioSourcesInItsPrefabTemplatesShutsDownCleanly) {
    auto engine = std::make_unique<Platform::Engine>(
        Platform::EngineOptions{.contentDir = HOTEL_SOURCE_DIR "/tests/fixtures/audio"});
    const Platform::GameObject& speaker = Platform::Prefab::Load("Speaker");
    Platform::GameObject& copy = Platform::Instantiate(speaker, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    copy.GetComponent<Platform::AudioSource>()->Play(); // starts the audio system
    engine->Step();
    EXPECT_NO_FATAL_FAILURE(engine.reset());
}

} // namespace
