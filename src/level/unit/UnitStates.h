#pragma once

// The states of a customer (and the one pose of a receptionist): walking to a point, standing in
// a line, walking to its room and sleeping there, using a toilet cabin, and walking out to be
// removed.

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/unit/UnitState.h"

#include <glm/vec3.hpp>

namespace Game::Level {

class ItemToiletController;
class RoomController;
class ToiletController;

// Walks on the navigation mesh to a point; standing within reach of it is arrival.
class UnitWalkState : public UnitState {
public:
    // Within this distance (in three dimensions) of its target a walk has arrived.
    static constexpr float ReachDistance = 0.05f;

    explicit UnitWalkState(const glm::vec3& position) : _endPosition(position) {}

    void Initialize() override;
    void Dispose() override;

    const glm::vec3& EndPosition() const { return _endPosition; }

protected:
    // The arrival: the base stands idle.
    virtual void OnReachDistance();

    glm::vec3 _endPosition;
    bool _isDisposed = false;

private:
    void OnTick();
};

// Stands still where the walk ended, as in a line.
class UnitIdleState final : public UnitState {
public:
    void Initialize() override;
};

// A receptionist at its desk, facing the line.
class UnitReceptionState final : public UnitState {
public:
    void Initialize() override;
};

// Walks from the front of the reception line to the guest point of the room it was given.
class UnitWalkToRoomState final : public UnitWalkState {
public:
    UnitWalkToRoomState() : UnitWalkState(glm::vec3(0.0f)) {}

    void Initialize() override;
    RoomController* Room() const { return _room; }

protected:
    void OnReachDistance() override;

private:
    Injection::Inject<GameManager> _gameManager{this};
    RoomController* _room = nullptr;
};

// Sleeps in the room for the room's stay, then leaves it: for a free cabin of the first bought
// toilet block of its area, else for a free place in that block's line, else for home.
class UnitInRoomState final : public UnitState {
public:
    void Initialize() override;
    void Dispose() override;

    float StayLeft() const { return _stayDuration; }

private:
    void OnTick();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<LevelView> _levelView{this};
    RoomController* _room = nullptr;
    float _stayDuration = 0.0f;
    glm::vec3 _initLocalPosition{0.0f};
    bool _isDisposed = false;
};

// Walks to a toilet cabin it has taken; the cabin's door opens as it comes near.
class UnitWalkToCabineState final : public UnitWalkState {
public:
    // Within this distance (in three dimensions) of its target the cabin's door opens.
    static constexpr float DoorDistance = 2.0f;

    // The walk ends on the floor below the cabin's customer point.
    UnitWalkToCabineState(ToiletController& toilet, ItemToiletController& cabine);

    // Takes the cabin: it is no longer free for another customer.
    void Initialize() override;
    void Dispose() override;

    ToiletController& Toilet() const { return *_toilet; }
    ItemToiletController& Cabine() const { return *_cabine; }

protected:
    void OnReachDistance() override;

private:
    void OnDoorTick();

    ToiletController* _toilet;
    ItemToiletController* _cabine;
};

// Inside a toilet cabin for the cabin's stay, behind a closed door; then it leaves the cabin,
// which collects the fee and may take the next customer, and walks home.
class UnitInToiletCabineState final : public UnitState {
public:
    explicit UnitInToiletCabineState(ItemToiletController& cabine) : _cabine(&cabine) {}

    void Initialize() override;
    void Dispose() override;

    ItemToiletController& Cabine() const { return *_cabine; }
    float StayLeft() const { return _toiletDuration; }

private:
    void OnTick();

    Injection::Inject<LevelView> _levelView{this};
    ItemToiletController* _cabine;
    float _toiletDuration = 0.0f;
    bool _isDisposed = false;
};

// Walks to the level's remove point, where it is removed.
class UnitWalkToRemoveState final : public UnitWalkState {
public:
    using UnitWalkState::UnitWalkState;

    void Initialize() override;

protected:
    void OnReachDistance() override;
};

} // namespace Game::Level
