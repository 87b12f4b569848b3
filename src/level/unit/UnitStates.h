#pragma once

// The states of a customer (and the one pose of a receptionist): walking to a point, standing in
// a line, walking to its room and sleeping there, and walking out to be removed.

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/unit/UnitState.h"

#include <glm/vec3.hpp>

namespace Game::Level {

class RoomController;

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

// Sleeps in the room for the room's stay, then leaves it.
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

// Walks to the level's remove point, where it is removed.
class UnitWalkToRemoveState final : public UnitWalkState {
public:
    using UnitWalkState::UnitWalkState;

    void Initialize() override;

protected:
    void OnReachDistance() override;
};

} // namespace Game::Level
