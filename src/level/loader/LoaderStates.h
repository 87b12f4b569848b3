#pragma once

// The states of a loader: its start at load, hidden, for sale, and, once bought, standing,
// walking (to a cabin, to the supply room, home) and waiting at the supply room for its roll.
// Standing and walking are update states: a bought loader can be upgraded wherever it is.

#include "level/entity/PayIn.h"
#include "level/loader/LoaderState.h"

#include <glm/vec3.hpp>

namespace Game::Level {

class ItemController;

// Chooses the loader's first state from the saved data: a bought loader in a bought area stands
// at home and is reported bought; the others are for sale or hidden.
class LoaderInitializeState final : public LoaderState {
public:
    void Initialize() override;
    void Dispose() override {}
};

// Neither the character nor the label shows until the loader's area is bought and the hotel
// progress reaches its target.
class LoaderHiddenState final : public LoaderState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void OnReady();

    PayIn::PurchaseWait _wait;
    bool _isDisposed = false;
};

// The loader is for sale: its label shows the price left and the player standing on its zone
// pays into it. Once paid, the loader stands at home and is reported bought.
class LoaderReadyToPurchaseState final : public LoaderState {
public:
    void Initialize() override;
    void Dispose() override;

private:
    void PlayerOnItem(ItemController* item);

    bool _isDisposed = false;
};

// The shared entry and exit of the bought states in which the loader can be upgraded: the label
// shows its upgrade face while an upgrade is open at the hotel progress, and the player standing
// on the zone pays into the next level, which makes the loader faster from its next walk on.
// Leaving the state leaves the zone offered or withdrawn as it was.
class LoaderUpdateState : public LoaderState {
public:
    void Initialize() override;
    void Dispose() override;

protected:
    bool _isDisposed = false;

private:
    void PlayerOnItem(ItemController* item);
    void OnProgressChanged(int progress);
};

// Standing still, facing the front, with or without a roll.
class LoaderIdleState final : public LoaderUpdateState {
public:
    void Initialize() override;
};

// Walking to a point at the model's speed of the moment the walk starts. Every tick that finds
// the character within ReachDistance of the point runs OnReachDistance, until the state changes.
// A point just off the walkable floor (a spot drawn against a wall, say) is reached where the
// agent's path ends, on the floor nearest to it, when that is at most SnapDistance away: the
// agent can never stand on the point itself, and the loader would walk for ever.
class LoaderWalkState : public LoaderUpdateState {
public:
    static constexpr float ReachDistance = 0.05f;
    static constexpr float SnapDistance = 0.5f;

    explicit LoaderWalkState(const glm::vec3& endPosition) : _endPosition(endPosition) {}

    void Initialize() override;
    void Dispose() override;

    // The point asked for, and the point whose reach ends the walk.
    const glm::vec3& EndPosition() const { return _endPosition; }
    const glm::vec3& ReachPosition() const { return _reachPosition; }

protected:
    virtual void OnReachDistance() = 0;

    glm::vec3 _endPosition;

private:
    void OnTick();

    glm::vec3 _reachPosition{0.0f};
};

// Walking to a cabin; there it reports ON_ARRIVED_TO_ITEM.
class LoaderWalkToItemState final : public LoaderWalkState {
public:
    using LoaderWalkState::LoaderWalkState;

protected:
    void OnReachDistance() override;
};

// Walking to the supply room; there it waits for its roll.
class LoaderWalkToUtilityState final : public LoaderWalkState {
public:
    using LoaderWalkState::LoaderWalkState;

protected:
    void OnReachDistance() override;
};

// Walking home; there it reports ON_ARRIVED_HOME.
class LoaderWalkHomeState final : public LoaderWalkState {
public:
    using LoaderWalkState::LoaderWalkState;

protected:
    void OnReachDistance() override;
};

// Standing at the supply room, reported by ON_ARRIVED_TO_UTILITY, until the utility module sends
// it on. Its zone is not listened to meanwhile.
class LoaderArrivedToUtilityState final : public LoaderState {
public:
    void Initialize() override;
    void Dispose() override {}
};

} // namespace Game::Level
