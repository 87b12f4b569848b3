#pragma once

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "level/entity/EntityController.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerState.h"
#include "level/player/PlayerView.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/HeadlessAudioBackend.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "support/HeadlessGame.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/joystick/Joystick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace PlayerTest {

inline std::filesystem::path ContentDir() {
    return HOTEL_SOURCE_DIR "/tests/fixtures/player";
}

// An interaction spot on a scene object of its own.
struct Spot {
    Platform::GameObject& object;
    Game::Level::ItemController item;

    Spot(Game::Level::ItemType type, glm::vec3 position, float radius, float duration)
        : object(Platform::GameObject::Create("Spot")), item(object.transform(), radius, type) {
        object.transform().SetPosition(position);
        item.Model().Duration = duration;
        item.Model().DurationNominal = duration;
    }
};

// A place the nearby-entity check measures to.
class Place final : public Game::Level::EntityController {
public:
    Place(glm::vec3 position, int cameraAngleSign) : _object(Platform::GameObject::Create("Place")) {
        _object.transform().SetPosition(position);
        CameraAngleSign = cameraAngleSign;
    }
    Platform::Transform& Transform() const override { return _object.transform(); }

private:
    Platform::GameObject& _object;
};

// The game played headless in a hotel with a wide floor; the test's hands are pointer 0 on the
// joystick panel, which covers the whole screen. It records what the player announces: stops,
// spots offered, spots finished, and pay-in calls.
class PlayerFixture : public testing::Test {
protected:
    explicit PlayerFixture(double frameTime = 1.0 / 60.0)
        : game({.contentDir = ContentDir(), .frameTime = frameTime}) {}

    ~PlayerFixture() override {
        if (GamePlay() != nullptr && GamePlay()->Manager() != nullptr) {
            GamePlay()->Manager()->Entities.clear();
        }
    }

    void SaveCash(int cash) {
        game.Store().SetString("model",
                               R"({"Cash":)" + std::to_string(cash) + R"(,"Hotel":1,"InventoryTypes":[]})");
    }

    // Boots into the hotel; the player stands idle at the origin, facing -Z.
    void BootIntoPlay() {
        game.Boot();
        ASSERT_TRUE(
            game.StepUntil([this] { return GamePlay() != nullptr && GamePlay()->Player() != nullptr; }, 20));
        Player().ON_IDLE.Add(::Core::Delegate<void()>::BindLambda(this, [this] { ++idles; }));
        Manager().ITEM_ADDED.Add(::Core::Delegate<void(Game::Level::ItemController*)>::BindLambda(
            this, [this](Game::Level::ItemController* item) { added.push_back(item); }));
    }

    Game::States::GamePlayState* GamePlay() const { return game.StateAs<Game::States::GamePlayState>(); }
    Game::GameManager& Manager() const { return *GamePlay()->Manager(); }
    Game::Level::PlayerController& Player() const { return *GamePlay()->Player(); }
    Game::Level::PlayerView& View() const { return Player().View(); }
    Game::UI::GameView& GameView() const { return game.Get<Game::UI::GameView>(); }
    // The type name of the player's current state, as the view records it.
    std::string State() const { return View().CurrentState(); }
    template <class S>
    S* StateAs() const {
        return dynamic_cast<S*>(Player().CurrentState());
    }

    // Offers a spot, listening to what happens on it.
    Spot& AddSpot(Game::Level::ItemType type, glm::vec3 position, float radius, float duration) {
        spots.push_back(std::make_unique<Spot>(type, position, radius, duration));
        Spot& spot = *spots.back();
        spot.item.ITEM_FINISHED.Add(::Core::Delegate<void(Game::Level::ItemController*)>::BindLambda(
            this, [this](Game::Level::ItemController* item) { finished.push_back(item); }));
        spot.item.PLAYER_ON_ITEM.Add(::Core::Delegate<void(Game::Level::ItemController*)>::BindLambda(
            this, [this](Game::Level::ItemController*) { ++playerOnItem; }));
        Manager().AddItem(&spot.item);
        return spot;
    }
    bool IsOffered(const Spot& spot) const {
        const auto& items = Manager().Items();
        return std::find(items.begin(), items.end(), &spot.item) != items.end();
    }

    // Presses pointer 0 and pulls the stick to `direction` (horizontal, vertical; at most length
    // 1) within the next frame.
    void PushStick(glm::vec2 direction) {
        Events().InjectPointerDown(0, StickCentre - glm::vec2(0.0f, 1.0f));
        Events().InjectPointerMove(0, StickCentre); // engages here, at (0, 0)
        if (direction != glm::vec2(0.0f)) {
            Events().InjectPointerMove(0, StickCentre + direction * 85.0f);
        }
    }
    void ReleaseStick() { Events().InjectPointerUp(0); }

    void Step(int frames = 1) { game.Step(frames); }

    glm::vec3 Position() const { return View().transform().Position(); }
    float Yaw() const { return View().transform().LocalEulerAngles().y; }
    Platform::HeadlessAudioBackend& Audio() const { return *Platform::AudioSystem::Current().Headless(); }
    Platform::EventSystem& Events() const { return game.Engine().System<Platform::EventSystem>(); }

    static constexpr glm::vec2 StickCentre{270.0f, 480.0f};

    Platform::LogCapture log;
    // Declared before the game: the game's teardown still ends the player's state, which may
    // offer its spot again.
    std::vector<std::unique_ptr<Spot>> spots;
    std::vector<std::unique_ptr<Place>> places;
    int idles = 0;
    int playerOnItem = 0;
    std::vector<Game::Level::ItemController*> added;
    std::vector<Game::Level::ItemController*> finished;
    Support::HeadlessGame game;
};

} // namespace PlayerTest
