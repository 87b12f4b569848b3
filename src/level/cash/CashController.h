#pragma once

#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/listeners/OneListener.h"
#include "core/states/StateManager.h"
#include "level/cash/CashState.h"
#include "level/cash/CashView.h"

#include <memory>

#include <glm/glm.hpp>

namespace Platform {
class Transform;
}

namespace Game::Level {

// One cash note on one journey: onto a pile and lying there, then to the player; or from the
// player to a pay-in zone. It works in a child of the context it is given, in which it is
// installed itself, so its states reach it by injection. The view comes from the cash module's
// pool and goes back there when the note is removed.
class CashController {
public:
    // Raised when the note's journey is over and it must be removed.
    ::Core::OneListener<CashController*> REMOVE_CASH;

    // Places the view at the start position. No state is entered.
    CashController(CashView& view, const glm::vec3& startPosition, const Injection::Context& parent);
    CashController(const CashController&) = delete;
    CashController& operator=(const CashController&) = delete;

    // Takes a note whose journey ended (disposed) for a new one with another view of the pool;
    // the context, the injector and the state machine are kept. No state is entered.
    void Reuse(CashView& view, const glm::vec3& startPosition);

    CashView& View() const { return *_view; }
    Platform::Transform& Transform() const;
    // The node that turns the note; null when the view has none.
    Platform::Transform* Rotation() const { return _view->RotationNode(); }

    void Idle();
    void FlyToPile(const glm::vec3& endPosition);
    void FlyToRemove(const glm::vec3& endPosition);
    void FlyToPlayer();
    void FireRemoveCash() { REMOVE_CASH.Invoke(this); }
    // The flight's trail; nothing once the view has gone with its scene.
    void ShowTrail() const;
    void HideTrail() const;
    // False once the view has gone with its scene (the game closing during play).
    bool IsViewAlive() const { return !_viewLife.expired(); }

    CashState* CurrentState() const { return _stateManager.Current(); }

    // Ends the current state.
    void Dispose();

private:
    CashView* _view;
    std::weak_ptr<const void> _viewLife;
    Injection::Context _context;
    Injection::Injector _injector{_context};
    ::Core::StateManager<CashState> _stateManager;
};

} // namespace Game::Level
