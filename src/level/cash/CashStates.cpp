/*
 * Moves a cash note along an arc, one timer tick at a time, and reports when it lands. On entry a
 * flight stores the start point, shows the trail and subscribes to the timer; on exit it undoes
 * the last two. Flights to a fixed point share one tick and differ in what OnEnd does, while the
 * flight to the player looks up its target again on each tick.
 */
#include "level/cash/CashStates.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/cash/CashController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Game::Level {

namespace {

// The point of an arc flight at `elapsed` seconds of `flyTime`: straight across the floor from
// the start to the target, at the arc's height over the floor plane.
glm::vec3 ArcPoint(const glm::vec3& start, const glm::vec3& target, float elapsed, float flyTime,
                   float height) {
    // The heights of start and target play no part: the arc begins and ends at height 0. Halfway,
    // at 0.3 s of 0.6 s, the note is midway across and at the full height. The flight time must
    // not be zero.
    const float t = elapsed / flyTime;
    const float across = std::clamp(t, 0.0f, 1.0f);
    return {start.x + across * (target.x - start.x), height * std::sin(std::numbers::pi_v<float> * t),
            start.z + across * (target.z - start.z)};
}

} // namespace

// ---- to a fixed point ----

void CashFlyToPositionState::Initialize() {
    CashController& cash = *_cash;
    _startPosition = cash.Transform().Position();
    _timeElapsed = 0.0f;
    _isDisposed = false;
    cash.ShowTrail();
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&CashFlyToPositionState::OnTick>(this));
}

void CashFlyToPositionState::Dispose() {
    // Set before unsubscribing, so a tick already being raised finds the flight over and does
    // nothing.
    _isDisposed = true;
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&CashFlyToPositionState::OnTick>(this));
    _cash->HideTrail();
}

void CashFlyToPositionState::OnTick() {
    if (_isDisposed) {
        return;
    }
    Platform::Transform& transform = _cash->Transform();
    // The note is placed before the time advances, so the first tick draws the arc's starting
    // point. Once the time is used up the note is put exactly on the end, whatever its height,
    // which guarantees that the check below succeeds.
    if (_timeElapsed < _flyTime) {
        transform.SetPosition(ArcPoint(_startPosition, _endPosition, _timeElapsed, _flyTime, ArcHeight));
        _timeElapsed += Platform::Time::DeltaTime();
    } else {
        transform.SetPosition(_endPosition);
    }
    if (glm::distance(transform.Position(), _endPosition) <= ReachDistance) {
        transform.SetPosition(_endPosition);
        // Called last, since ending the flight may replace this state.
        OnEnd();
    }
}

void CashFlyToPileState::OnEnd() {
    _cash->Idle();
}

void CashFlyToRemoveState::OnEnd() {
    _cash->FireRemoveCash();
}

// ---- to the player ----

void CashFlyToPlayerState::Initialize() {
    CashController& cash = *_cash;
    const PlayerController* player = _gameManager->Player;
    // The sound belongs to the player, so it is skipped when there is no player or no audio
    // source; the flight goes on either way.
    if (player != nullptr) {
        if (Platform::AudioSource* collect = player->View().CollectAudioSource()) {
            collect->Play();
        }
    }
    _startPosition = cash.Transform().Position();
    _timeElapsed = 0.0f;
    _isDisposed = false;
    cash.ShowTrail();
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&CashFlyToPlayerState::OnTick>(this));
}

void CashFlyToPlayerState::Dispose() {
    _isDisposed = true;
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&CashFlyToPlayerState::OnTick>(this));
    _cash->HideTrail();
}

void CashFlyToPlayerState::OnTick() {
    if (_isDisposed) {
        return;
    }
    const PlayerController* player = _gameManager->Player;
    CashController& cash = *_cash;
    // Read every tick: the note follows the player; without a player it lands where it is.
    const glm::vec3 target = player != nullptr ? player->View().AimPosition() : cash.Transform().Position();
    Platform::Transform& transform = cash.Transform();
    const float flyTime = CashView::_flyTimeToPlayer;
    if (_timeElapsed < flyTime) {
        // The start stays fixed while the target moves, so the path bends towards the player. At
        // 0.3 s the note is halfway to where the aim point is now, at height 4; after 0.6 s it
        // jumps to that point however far the player has gone.
        transform.SetPosition(ArcPoint(_startPosition, target, _timeElapsed, flyTime, ArcHeight));
        _timeElapsed += Platform::Time::DeltaTime();
    } else {
        transform.SetPosition(target);
    }
    if (glm::distance(transform.Position(), target) <= ReachDistance) {
        cash.FireRemoveCash();
    }
}

} // namespace Game::Level
