/*
 * Gives render tests an engine of their own, a way to fill its active scene from text and a lookup
 * by path.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

#include <string_view>

#include <gtest/gtest.h>

namespace RenderTest {

// A headless engine with a scene built from scene-file text.
class RenderFixture : public ::testing::Test {
protected:
    Platform::Engine engine;

    Platform::Scene& Load(std::string_view text) {
        Platform::Scene& scene = engine.ActiveScene();
        scene.AddRoots(Platform::SceneFile::Parse(text, "test.json"));
        engine.Step();
        return scene;
    }

    // Only the first slash splits the path: "Parent/Hidden" looks up the root "Parent" and hands
    // "Hidden" to its own Find.
    Platform::GameObject& Find(std::string_view path) {
        Platform::GameObject* found = nullptr;
        const std::size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        if (Platform::GameObject* r = engine.ActiveScene().FindRoot(root)) {
            found = slash == std::string_view::npos ? r : r->Find(path.substr(slash + 1));
        }
        if (found == nullptr) {
            // The result is a reference, so a missing object has to throw; gtest reports that as a
            // failure of the test.
            throw std::runtime_error("no object " + std::string(path));
        }
        return *found;
    }
};

} // namespace RenderTest
