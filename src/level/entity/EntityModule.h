#pragma once

#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/entity/EntityModuleView.h"
#include "modules/Module.h"

#include <memory>
#include <vector>

namespace Game::Level {

class AreaController;
class CleanerController;
class CreationController;
class ElevatorController;
class RoomController;

// The purchasable places of the hotel: it builds a controller for each place view its module view
// found, enters them in the game manager's registries and starts them; disposing it ends them and
// empties those registries. The module owns the controllers it builds.
class EntityModule final : public Module<EntityModuleView> {
public:
    explicit EntityModule(EntityModuleView& view);
    ~EntityModule() override;

    void Initialize() override;
    void Dispose() override;

    // The areas built, in the order of their views.
    const std::vector<std::unique_ptr<AreaController>>& Areas() const { return _areas; }
    // The rooms built, in the order of their views.
    const std::vector<std::unique_ptr<RoomController>>& RoomControllers() const { return _rooms; }
    // The cleaners built, in the order of their views. The module keeps them itself: no registry
    // of the game manager lists them.
    const std::vector<std::unique_ptr<CleanerController>>& Cleaners() const { return _cleaners; }
    // The creations built, in the order of their views.
    const std::vector<std::unique_ptr<CreationController>>& CreationControllers() const { return _creations; }
    // The hotel's elevator, or null when its scene has none.
    ElevatorController* Elevator() const { return _elevator.get(); }

private:
    void SetAreas();
    void SetRooms();
    void SetCleaners();
    void SetCreations();
    void SetElevators();

    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<LevelView> _levelView{this};
    std::vector<std::unique_ptr<AreaController>> _areas;
    std::vector<std::unique_ptr<RoomController>> _rooms;
    std::vector<std::unique_ptr<CleanerController>> _cleaners;
    std::vector<std::unique_ptr<CreationController>> _creations;
    std::unique_ptr<ElevatorController> _elevator;
};

} // namespace Game::Level
