#pragma once

#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/cash/CashState.h"

#include <glm/glm.hpp>

namespace Game::Level {

// Lying on a pile: nothing moves it until the pile sends it to the player.
class CashIdleState final : public CashState {
public:
    void Initialize() override {}
    void Dispose() override {}
};

// A flight in an arc to a fixed point: across the floor in 0.6 s while the height rises and
// falls over the floor plane, then the note snaps to the end and the flight ends.
class CashFlyToPositionState : public CashState {
public:
    static constexpr float _flyTime = 0.6f;
    // The top of the arc above the floor.
    static constexpr float ArcHeight = 3.0f;
    // Within this distance (in three dimensions) of the end the note has arrived.
    static constexpr float ReachDistance = 0.05f;

    explicit CashFlyToPositionState(const glm::vec3& endPosition) : _endPosition(endPosition) {}

    void Initialize() override;
    void Dispose() override;

    const glm::vec3& EndPosition() const { return _endPosition; }

protected:
    // The note is at the end point.
    virtual void OnEnd() = 0;

private:
    void OnTick();

    Injection::Inject<::Core::Timer> _timer{this};
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _endPosition;
    float _timeElapsed = 0.0f;
    bool _isDisposed = false;
};

// Onto a pile's slot; the note then lies there.
class CashFlyToPileState final : public CashFlyToPositionState {
public:
    using CashFlyToPositionState::CashFlyToPositionState;

protected:
    void OnEnd() override;
};

// From the player to a pay-in zone; the note is then removed.
class CashFlyToRemoveState final : public CashFlyToPositionState {
public:
    using CashFlyToPositionState::CashFlyToPositionState;

protected:
    void OnEnd() override;
};

// From a pile to the player, following the player's aim point as it moves; removed on arrival.
class CashFlyToPlayerState final : public CashState {
public:
    static constexpr float ArcHeight = 4.0f;
    static constexpr float ReachDistance = 0.05f;

    void Initialize() override;
    void Dispose() override;

private:
    void OnTick();

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<::Core::Timer> _timer{this};
    float _timeElapsed = 0.0f;
    glm::vec3 _startPosition{0.0f};
    bool _isDisposed = false;
};

} // namespace Game::Level
