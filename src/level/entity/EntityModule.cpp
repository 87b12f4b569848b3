#include "level/entity/EntityModule.h"

#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/area/AreaController.h"
#include "level/area/AreaInitializeState.h"
#include "level/cleaner/CleanerController.h"
#include "level/creation/CreationController.h"
#include "level/elevator/ElevatorController.h"
#include "level/room/RoomController.h"
#include "level/room/RoomStates.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/scene/GameObject.h"

namespace Game::Level {

EntityModule::EntityModule(EntityModuleView& view) : Module<EntityModuleView>(view) {}

EntityModule::~EntityModule() = default;

void EntityModule::Initialize() {
    SetAreas();
    SetRooms();
    SetCleaners();
    SetCreations();
    SetElevators();
}

void EntityModule::SetAreas() {
    GameManager& gameManager = *_gameManager;
    _areas.reserve(_view->AreaViews.size());
    for (AreaView* view : _view->AreaViews) {
        if (view == nullptr) {
            continue;
        }
        auto area = std::make_unique<AreaController>(*view, *_context);
        AreaController& created = *area;
        _areas.push_back(std::move(area));
        gameManager.AreasMap.Add(view->Config().TargetLvl, &created);
        _levelView->AddLvl(view->Config().Number);
    }
    // Every area exists before any of them starts: their states look the others up.
    for (const auto& [targetLvl, area] : gameManager.AreasMap) {
        area->SwitchToState(std::make_unique<AreaInitializeState>());
    }
}

void EntityModule::SetRooms() {
    GameManager& gameManager = *_gameManager;
    _rooms.reserve(_view->RoomViews.size());
    for (RoomView* view : _view->RoomViews) {
        if (view == nullptr) {
            continue;
        }
        auto room = std::make_unique<RoomController>(*view, *_context);
        RoomController& created = *room;
        _rooms.push_back(std::move(room));
        _levelView->AddReward(created.Model().Area, created.GetTotalReward());
        gameManager.Rooms.Add(&created);
        gameManager.Entities.push_back(&created);
    }
    for (const auto& room : _rooms) {
        room->SwitchToState(std::make_unique<RoomInitializeState>());
    }
}

// Each cleaner enters its first state while it is built; the rooms' dirty spots are on offer by
// then, so a hired cleaner sets off to the first at once.
void EntityModule::SetCleaners() {
    _cleaners.reserve(_view->CleanerViews.size());
    for (CleanerView* view : _view->CleanerViews) {
        if (view != nullptr) {
            _cleaners.push_back(std::make_unique<CleanerController>(*view, *_context));
        }
    }
}

// Each creation enters its first state while it is built.
void EntityModule::SetCreations() {
    GameManager& gameManager = *_gameManager;
    _creations.reserve(_view->CreationView.size());
    for (CreationView* view : _view->CreationView) {
        if (view == nullptr) {
            continue;
        }
        auto creation = std::make_unique<CreationController>(*view, *_context);
        CreationController& created = *creation;
        _creations.push_back(std::move(creation));
        _levelView->AddReward(created.Model().Area, created.GetTotalReward());
        gameManager.Creations.push_back(&created);
    }
}

// The first elevator view gets the controller; a hotel has at most one elevator, so the scene
// objects of any further ones are taken out. Built after the areas: it waits for the last level.
void EntityModule::SetElevators() {
    bool first = true;
    for (ElevatorView* view : _view->ElevatorViews) {
        if (view == nullptr) {
            continue;
        }
        if (!first) {
            Platform::GameObject::Destroy(view->gameObject());
            continue;
        }
        first = false;
        _elevator = std::make_unique<ElevatorController>(*view, *_context);
        _gameManager->Elevator = _elevator.get();
    }
}

void EntityModule::Dispose() {
    if (GameManager* gameManager = _gameManager.Get()) {
        for (const auto& [targetLvl, area] : gameManager->AreasMap) {
            area->Dispose();
        }
        gameManager->AreasMap.Clear();
        for (const auto& room : _rooms) {
            room->Dispose();
        }
        gameManager->Rooms.Clear();
        for (const auto& cleaner : _cleaners) {
            cleaner->Dispose();
        }
        for (const auto& creation : _creations) {
            creation->Dispose();
        }
        gameManager->Creations.clear();
        if (_elevator) {
            _elevator->Dispose();
        }
        gameManager->Elevator = nullptr;
        // Also drops what the toilet and utility modules entered there.
        gameManager->Entities.clear();
    }
    // A controller may still be on the call stack of the callback that ended the hotel.
    for (auto& area : _areas) {
        Platform::DeferDelete(std::move(area));
    }
    _areas.clear();
    for (auto& room : _rooms) {
        Platform::DeferDelete(std::move(room));
    }
    _rooms.clear();
    for (auto& cleaner : _cleaners) {
        Platform::DeferDelete(std::move(cleaner));
    }
    _cleaners.clear();
    for (auto& creation : _creations) {
        Platform::DeferDelete(std::move(creation));
    }
    _creations.clear();
    if (_elevator) {
        Platform::DeferDelete(std::move(_elevator));
    }
}

} // namespace Game::Level
