/*
 * Carries a loader from its first decision to its errands, one state at a time. The first state
 * chooses idle, for sale or hidden; hidden waits until a purchase becomes possible, and a
 * completed payment leads to idle. Idle and the walks build on the upgrade state, so a loader can
 * be upgraded while it stands or walks. Walks compare positions on each timer tick and report
 * arrival through the loader. Listeners added in Initialize are taken off in Dispose, and handlers
 * test _isDisposed first, so an event that comes after a state has ended changes nothing.
 */
#include "level/loader/LoaderStates.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/entity/EntityUpdatableController.h"
#include "level/item/ItemController.h"
#include "level/loader/LoaderController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/views/EntityHudView.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Game::Level {

namespace {

using ItemHandler = ::Core::Delegate<void(ItemController*)>;

// Compares with the object's own flag, not the hierarchy's, so a call that would change nothing is
// skipped even under an inactive parent.
void SetActive(Platform::GameObject& object, bool active) {
    if (object.ActiveSelf() != active) {
        object.SetActive(active);
    }
}

void SetAgentEnabled(const LoaderUnitView& unit, bool enabled) {
    if (Platform::NavMeshAgent* agent = unit.NavMeshAgent()) {
        agent->SetEnabled(enabled);
    }
}

void PausePlayer(const GameManager& gameManager) {
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

// The camera shows the loader's character, zoomed in, and comes back by itself.
void ShowUnit(const UI::GameView& gameView, LoaderUnitView& unit) {
    if (gameView.CameraController != nullptr) {
        gameView.CameraController->SetTarget(&unit.transform());
        gameView.CameraController->ZoomIn(true);
    }
}

} // namespace

// ---- initialize ----

void LoaderInitializeState::Initialize() {
    LoaderController& loader = *_loader;
    const GameManager& gameManager = *_gameManager;
    const Domain::LoaderModel& model = loader.Model();
    const AreaController* area = gameManager.FindArea(model.Area);
    // An area that cannot be found counts as not purchased, so a loader saved as bought does not
    // go to work without its area.
    const bool isAreaPurchased = area != nullptr && area->Model().IsPurchased;
    if (model.IsPurchased && isAreaPurchased) {
        // Idle is entered before the event is fired, so a listener may send the loader off at
        // once; in the other order Idle would override that command.
        loader.Idle();
        loader.FireStaffPurchased();
    } else if (EntityUpdatableController::IsPurchasable(isAreaPurchased, gameManager.Model.LoadProgress(),
                                                        model.TargetPurchaseValue)) {
        loader.ReadyToPurchase();
    } else {
        loader.Hidden();
    }
}

// ---- hidden ----

void LoaderHiddenState::Initialize() {
    LoaderController& loader = *_loader;
    SetActive(loader.UnitView().gameObject(), false);
    if (UI::EntityHudView* label = loader.View().HudView()) {
        SetActive(label->gameObject(), false);
    }
    // The wait calls OnReady, which leads to the for-sale state. It must be stopped in Dispose,
    // since it holds a pointer to this state.
    _wait.Start(*_gameManager, loader.Model(),
                PayIn::PurchaseWait::Ready::Bind<&LoaderHiddenState::OnReady>(this));
}

void LoaderHiddenState::Dispose() {
    _isDisposed = true;
    _wait.Stop();
}

void LoaderHiddenState::OnReady() {
    if (!_isDisposed) {
        _loader->ReadyToPurchase();
    }
}

// ---- ready to purchase ----

void LoaderReadyToPurchaseState::Initialize() {
    LoaderController& loader = *_loader;
    loader.UnitView().Hide();
    ItemController& zone = loader.ItemBuyUpdate();
    // The listener is in place before the zone opens, so no payment event of the open zone is
    // missed.
    zone.PLAYER_ON_ITEM.Add(ItemHandler::Bind<&LoaderReadyToPurchaseState::PlayerOnItem>(this));
    PayIn::OpenPurchaseZone(*_gameManager, *_gameView, zone, loader.View().HudView());
}

void LoaderReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    ItemController& zone = _loader->ItemBuyUpdate();
    // Binding the same method and object again makes a delegate equal to the one added, which is
    // how Remove finds it.
    zone.PLAYER_ON_ITEM.Remove(ItemHandler::Bind<&LoaderReadyToPurchaseState::PlayerOnItem>(this));
    _gameManager->RemoveItem(&zone);
}

void LoaderReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    LoaderController& loader = *_loader;
    GameManager& gameManager = *_gameManager;
    Domain::LoaderModel& model = loader.Model();
    // Each call pays one portion. While either this step or the completion below returns false,
    // the loader stays for sale and the next event goes on from there.
    if (!PayIn::PayPurchasePortion(gameManager, model, *item,
                                   PayIn::LabelPosition(loader.View().HudView(), *item))) {
        return;
    }
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    loader.UnitView().PlayLoaderParticles();
    ShowUnit(*_gameView, loader.UnitView());
    // Idle() ends this state; the state object lives on to the end of the frame.
    loader.Idle();
    // Fired once the loader is already idle, so whatever a listener orders replaces Idle and not
    // the other way round.
    loader.FireStaffPurchased();
    PausePlayer(gameManager);
}

// ---- bought: the upgrade zone ----

void LoaderUpdateState::Initialize() {
    LoaderController& loader = *_loader;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = loader.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(ItemHandler::Bind<&LoaderUpdateState::PlayerOnItem>(this));
    gameManager.PROGRESS_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&LoaderUpdateState::OnProgressChanged>(this));
    PayIn::OpenUpgradeZone(gameManager, loader.Model(), zone, loader.View().HudView());
}

void LoaderUpdateState::Dispose() {
    _isDisposed = true;
    // Only the listeners are undone here. The spot itself is withdrawn from the game manager when
    // the loader is disposed.
    _gameManager->PROGRESS_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&LoaderUpdateState::OnProgressChanged>(this));
    _loader->ItemBuyUpdate().PLAYER_ON_ITEM.Remove(ItemHandler::Bind<&LoaderUpdateState::PlayerOnItem>(this));
}

void LoaderUpdateState::OnProgressChanged(int progress) {
    if (_isDisposed) {
        return;
    }
    LoaderController& loader = *_loader;
    // The new progress value is passed on so that the zone and its label are judged again at once,
    // without waiting for the next state.
    PayIn::CheckIsUpdatable(*_gameManager, loader.Model(), loader.ItemBuyUpdate(), loader.View().HudView(),
                            progress);
}

// Unlike a purchase, an upgrade switches no state here, so a loader on its way keeps walking to
// the same destination.
void LoaderUpdateState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    LoaderController& loader = *_loader;
    GameManager& gameManager = *_gameManager;
    Domain::LoaderModel& model = loader.Model();
    UI::EntityHudView* label = loader.View().HudView();
    if (!PayIn::PayUpgradePortion(gameManager, model, *item, PayIn::LabelPosition(label, *item))) {
        return;
    }
    if (!PayIn::CompleteUpgrade(gameManager, model, *item, label)) {
        return;
    }
    loader.UnitView().PlayLoaderParticles();
    ShowUnit(*_gameView, loader.UnitView());
    PausePlayer(gameManager);
    model.SetChanged();
}

// ---- idle ----

void LoaderIdleState::Initialize() {
    // The base set-up comes first and opens the upgrade zone; without this call an idle loader
    // could not be upgraded.
    LoaderUpdateState::Initialize();
    LoaderController& loader = *_loader;
    LoaderUnitView& unit = loader.UnitView();
    unit.transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    unit.Unhide();
    // The agent is off while the loader stands. A walk turns it on again before giving it a
    // destination.
    SetAgentEnabled(unit, false);
    unit.Idle(loader.Inventories);
}

// ---- walks ----

void LoaderWalkState::Initialize() {
    LoaderUpdateState::Initialize();
    LoaderController& loader = *_loader;
    LoaderUnitView& unit = loader.UnitView();
    unit.Walk(loader.Inventories);
    SetAgentEnabled(unit, true);
    // The requested point is the fallback target, used when there is no agent, the path request
    // fails or the agent's own destination lies too far away.
    _reachPosition = _endPosition;
    if (Platform::NavMeshAgent* agent = unit.NavMeshAgent()) {
        // The speed of the level at the start of the walk; an upgrade on the way shows next walk.
        agent->Speed = loader.Model().Speed;
        // The agent may settle on a point near the requested one. With (2, 0, 3) requested and (2,
        // 0, 2.5) settled on, the gap is 0.5; if SnapDistance allows that, arrival is measured to
        // the settled point, which the character can actually reach.
        if (agent->SetDestination(_endPosition) &&
            glm::distance(agent->Destination(), _endPosition) <= SnapDistance) {
            _reachPosition = agent->Destination();
        }
    }
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&LoaderWalkState::OnTick>(this));
}

void LoaderWalkState::Dispose() {
    // The base call sets _isDisposed, which makes OnTick return early even if a tick still gets
    // through.
    LoaderUpdateState::Dispose();
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&LoaderWalkState::OnTick>(this));
}

void LoaderWalkState::OnTick() {
    if (_isDisposed) {
        return;
    }
    // Measured in three dimensions, so a height difference counts too. A loader that starts within
    // reach arrives on its first tick, not during Initialize.
    if (glm::distance(_loader->UnitView().Position(), _reachPosition) <= ReachDistance) {
        OnReachDistance();
    }
}

void LoaderWalkToItemState::OnReachDistance() {
    // The walk does not end itself: until a listener switches the state, arrival is reported again
    // on every tick within reach.
    _loader->FireArrivedToItem();
}

void LoaderWalkToUtilityState::OnReachDistance() {
    // Goes through a state switch, so the walk is over before the arrival is announced, and it is
    // announced once by the new state.
    _loader->ArrivedToUtility();
}

void LoaderWalkHomeState::OnReachDistance() {
    _loader->FireArrivedHome();
}

// ---- at the supply room ----

void LoaderArrivedToUtilityState::Initialize() {
    LoaderController& loader = *_loader;
    // The standing pose is set before the event, so that a listener sending the loader on has the
    // last word.
    loader.UnitView().Idle(loader.Inventories);
    loader.FireStaffArrivedToUtility();
}

} // namespace Game::Level
