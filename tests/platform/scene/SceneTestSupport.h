/*
 * Gives scene tests an engine on fixture content and components whose effects they can read back.
 * The Fields methods hand each member to a visitor under a text key, nested rows and tables
 * included. SceneFixture registers the components by name and points the static Probe::Journal at
 * its own list, which the probes' hooks then fill until the fixture ends.
 */
#pragma once

#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Shape.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace SceneTest {
enum class Mood { Calm, Busy };
} // namespace SceneTest

// A specialization has to stand in a namespace that encloses the template, so SceneTest is closed
// above and reopened below. The numbers must match the enumerators' values, and the array size the
// number of entries.
template <>
struct Platform::EnumTraits<SceneTest::Mood> {
    static constexpr std::array<EnumEntry, 2> Entries{{{0, "Calm"}, {1, "Busy"}}};
};

namespace SceneTest {

struct LevelRow {
    int Price = 0;
    float Speed = 1.0f;
    std::vector<int> Steps;

    void Fields(Platform::FieldVisitor& f) {
        f("Price", Price);
        f("Speed", Speed);
        f("Steps", Steps);
    }
};

struct LevelTable {
    std::vector<LevelRow> Rows;
    void Fields(Platform::FieldVisitor& f) { f("Rows", Rows); }
};

struct TestConfig {
    int Cash = 0;
    float Radius = 1.0f;
    std::string Label;
    std::vector<LevelRow> Lvls;
    Platform::AssetRef<LevelTable> Table;
    int Untouched = 42;

    void Fields(Platform::FieldVisitor& f) {
        f("Cash", Cash);
        f("Radius", Radius);
        f("Label", Label);
        f("Lvls", Lvls);
        f("Table", Table);
        f("Untouched", Untouched);
    }
};

// A component with a field of every kind; it writes its lifecycle hooks into Journal.
class Probe : public Platform::Component {
public:
    // Shared by all probes and not owned; while it is null the hooks write nothing.
    static inline std::vector<std::string>* Journal = nullptr;

    bool Flag = false;
    int Count = 0;
    float Speed = 0.0f;
    std::string Label;
    glm::vec2 Size2{0.0f};
    glm::vec3 Offset{0.0f};
    Platform::Color Tint{};
    Mood Feeling = Mood::Calm;
    Platform::GameObject* Target = nullptr;
    Platform::GameObject* Template = nullptr;
    Platform::Transform* Anchor = nullptr;
    Platform::Shape* Floor = nullptr;
    Probe* Buddy = nullptr;
    Platform::AssetRef<TestConfig> Config;
    std::vector<int> Numbers;
    std::vector<Platform::Transform*> Points;
    LevelRow Row;
    std::vector<LevelRow> Rows;
    int Seats = 1; // 0 to 8 in content

    void Fields(Platform::FieldVisitor& f) override {
        f("Flag", Flag);
        f("Count", Count);
        f("Speed", Speed);
        f("Label", Label);
        f("Size2", Size2);
        f("Offset", Offset);
        f("Tint", Tint);
        // The key differs from the member's name here: content says "Mood", code says Feeling.
        f("Mood", Feeling);
        f("Target", Target);
        f("Template", Template);
        f("Anchor", Anchor);
        f("Floor", Floor);
        f("Buddy", Buddy);
        f("Config", Config);
        f("Numbers", Numbers);
        f("Points", Points);
        f("Row", Row);
        f("Rows", Rows);
        f.IntInRange("Seats", Seats, 0, 8);
    }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // A probe labelled "a" writes "a.Awake". The label is read when the hook runs, so one set
    // later is missing from earlier lines.
    void Note(const char* hook) const {
        if (Journal != nullptr) {
            Journal->push_back(Label + "." + hook);
        }
    }
};

// Destroys another object when it is destroyed itself.
class Destroyer : public Platform::Component {
public:
    Platform::GameObject* Victim = nullptr;
    void Fields(Platform::FieldVisitor& f) override { f("Victim", Victim); }

protected:
    void OnDestroy() override {
        // Destroy takes a reference, so an unset victim has to be caught first.
        if (Victim != nullptr) {
            Platform::GameObject::Destroy(*Victim);
        }
    }
};

inline const char* FixtureDir() {
    // The two literals are joined at compile time, so HOTEL_SOURCE_DIR must be defined as a string
    // literal.
    return HOTEL_SOURCE_DIR "/tests/fixtures/scenes";
}

// An engine on the fixture content, with the test components registered and the journal on.
class SceneFixture : public testing::Test {
protected:
    SceneFixture() {
        Platform::ComponentRegistry::Instance().Register<Probe>("Probe");
        Platform::ComponentRegistry::Instance().Register<Destroyer>("Destroyer");
        Probe::Journal = &journal;
    }
    ~SceneFixture() override {
        // Ending the engine destroys its objects, whose OnDestroy still writes to the journal, so
        // the pointer is cleared only afterwards.
        engine.reset();
        Probe::Journal = nullptr;
    }

    // Declared before the engine, so it is built first and outlives it.
    std::vector<std::string> journal;
    std::unique_ptr<Platform::Engine> engine =
        std::make_unique<Platform::Engine>(Platform::EngineOptions{.contentDir = FixtureDir()});
};

} // namespace SceneTest
