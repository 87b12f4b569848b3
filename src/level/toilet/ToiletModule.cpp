/*
 * Creates the hotel's toilet blocks, registers them with the game manager and the level view, and
 * starts their states. While it runs, each stop of the player leads to a search for the nearest
 * cabin and, if that cabin is not available, to a request to drop inventory there. Dispose undoes
 * this in order: it stops listening, ends the states, clears the registries and only then gives up
 * the controllers.
 */
#include "level/toilet/ToiletModule.h"

#include "core/Delegate.h"
#include "level/item/ItemToiletController.h"
#include "level/player/PlayerController.h"
#include "level/toilet/ToiletController.h"
#include "level/toilet/ToiletStates.h"
#include "platform/memory/DeferredDeletion.h"

#include <algorithm>

namespace Game::Level {

ToiletModule::ToiletModule(ToiletModuleView& view) : Module<ToiletModuleView>(view) {}

// Defined here because the header only declares ToiletController, and deleting the owned
// controllers needs the complete type.
ToiletModule::~ToiletModule() = default;

void ToiletModule::Initialize() {
    SetToilets();
    _player = _gameManager->Player;
    if (_player != nullptr) {
        _player->ON_IDLE.Add(::Core::Delegate<void()>::Bind<&ToiletModule::OnPlayerIdle>(this));
    }
}

void ToiletModule::SetToilets() {
    GameManager& gameManager = *_gameManager;
    _toilets.reserve(_view->ToiletViews.size());
    for (ToiletView* view : _view->ToiletViews) {
        if (view == nullptr) {
            continue;
        }
        auto toilet = std::make_unique<ToiletController>(*view, *_context);
        ToiletController& created = *toilet;
        _toilets.push_back(std::move(toilet));
        _levelView->AddReward(created.Model().Area, created.GetTotalReward());
        gameManager.Toilets.push_back(&created);
        gameManager.Entities.push_back(&created);
    }
    // A second loop, so that no block's state starts while the registries still hold only some of
    // the blocks.
    for (const auto& toilet : _toilets) {
        toilet->SwitchToState(std::make_unique<ToiletInitializeState>());
    }
}

void ToiletModule::OnPlayerIdle() {
    if (_isDisposed) {
        return;
    }
    ItemToiletController* cabin = FindNearestCabine();
    // The nearest cabin is chosen first and tested afterwards, so a supplied cabin that is closest
    // means no request is made.
    if (cabin != nullptr && !cabin->IsAvailable()) {
        _gameManager->FirePlayerTryDropInventory(cabin);
    }
}

ItemToiletController* ToiletModule::FindNearestCabine() const {
    const PlayerController* player = _gameManager->Player;
    if (player == nullptr) {
        return nullptr;
    }
    const glm::vec3 position = player->View().transform().Position();
    const float radius = _config->ToiletItemRadius;
    ItemToiletController* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& toilet : _toilets) {
        for (const auto& [cabin, free] : toilet->CabinesMap()) {
            const glm::vec3 at = cabin->View().Position();
            const float distance = glm::length(glm::vec2(at.x - position.x, at.z - position.z));
            // The null test lets the first cabin in reach through; without it the starting
            // distance of 0 would shut out the others.
            if (distance <= radius && (nearest == nullptr || distance < nearestDistance)) {
                nearest = cabin;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

void ToiletModule::Dispose() {
    _isDisposed = true;
    if (_player != nullptr) {
        _player->ON_IDLE.Remove(::Core::Delegate<void()>::Bind<&ToiletModule::OnPlayerIdle>(this));
        _player = nullptr;
    }
    for (const auto& toilet : _toilets) {
        toilet->Dispose();
    }
    if (GameManager* gameManager = _gameManager.Get()) {
        gameManager->Toilets.clear();
        std::vector<EntityController*>& entities = gameManager->Entities;
        // Entities is not cleared as Toilets is: only the blocks owned by this module are taken
        // out, and other entries keep their order.
        for (const auto& toilet : _toilets) {
            entities.erase(std::remove(entities.begin(), entities.end(), toilet.get()), entities.end());
        }
    }
    // A block may still be on the call stack of the callback that ended the hotel.
    for (auto& toilet : _toilets) {
        Platform::DeferDelete(std::move(toilet));
    }
    _toilets.clear();
}

} // namespace Game::Level
