#pragma once

#include "level/item/ItemComponents.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace LevelTest {

// A running engine with the level views registered; Load() adds the objects of a small scene text
// (and gives the first) and,
// unless told otherwise, runs a frame so that its components have started.
class LevelSceneFixture : public ::testing::Test {
protected:
    LevelSceneFixture() { Game::Level::RegisterItemComponents(); }

    Platform::GameObject& Load(std::string_view text, bool start = true) {
        std::vector<std::unique_ptr<Platform::GameObject>> roots =
            Platform::SceneFile::Parse(text, "fixture.json");
        Platform::GameObject& root = *roots.front();
        engine.ActiveScene().AddRoots(std::move(roots));
        if (start) {
            engine.Step();
        }
        return root;
    }

    template <class T>
    static T& Get(const Platform::GameObject& root, std::string_view path) {
        const Platform::GameObject* object = path.empty() ? &root : root.Find(path);
        if (object == nullptr) {
            throw std::logic_error("no object " + std::string(path));
        }
        T* component = object->GetComponent<T>();
        if (component == nullptr) {
            throw std::logic_error("no component on " + std::string(path));
        }
        return *component;
    }

    Platform::Engine engine;
};

} // namespace LevelTest
