/*
 * Drives a cleaner from its first appearance through hiring to an endless round of waiting,
 * walking, cleaning and going home. States subscribe to events on entry, unsubscribe on exit and
 * move on by asking the cleaner to switch, after which the old state is over. The hired states run
 * the shared upgrade entry and exit first and add their own work to it. Spots are found through
 * the game manager's registry, and a spot's remaining time is kept in its own model, not in the
 * state.
 */
#include "level/cleaner/CleanerStates.h"

#include "core/Delegate.h"
#include "level/area/AreaController.h"
#include "level/cleaner/CleanerController.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "ui/camera/CameraController.h"
#include "ui/views/EntityHudView.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Game::Level {

namespace {

// A walker has arrived within this straight-line distance of its end.
constexpr float ReachDistance = 0.05f;

// Accepts null, and leaves an object alone when it already has the wanted setting.
void SetActive(Platform::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

void SetAgentEnabled(const CleanerUnitView& view, bool enabled) {
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent()) {
        agent->SetEnabled(enabled);
    }
}

void PausePlayer(const GameManager& gameManager) {
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

// The camera looks at the cleaner, zoomed in, and zooms out again by itself.
void ShowUnit(const UI::GameView& gameView, CleanerUnitView& unit) {
    if (gameView.CameraController != nullptr) {
        gameView.CameraController->SetTarget(&unit.transform());
        gameView.CameraController->ZoomIn(true);
    }
}

} // namespace

// ---- shared search ----

void CleanerState::FindUsedItem(ItemController* /*added*/) {
    // The handler may still be called after the state has left; without this check it would switch
    // the cleaner away from its new state.
    if (_isDisposed) {
        return;
    }
    CleanerController& cleaner = *_cleaner;
    ItemController* item = _gameManager->FindUsedItem(cleaner.Model().Area, cleaner.View().TargetItem());
    if (item != nullptr) {
        // Nothing may follow the switch, as it ends the state this method runs in.
        cleaner.SwitchToState(std::make_unique<CleanerWalkToItemState>(*item));
    }
}

void CleanerState::ListenItemAdded() {
    _gameManager->ITEM_ADDED.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerState::FindUsedItem>(this));
}

void CleanerState::StopListeningItemAdded() {
    _gameManager->ITEM_ADDED.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerState::FindUsedItem>(this));
}

// ---- initialize ----

void CleanerInitializeState::Initialize() {
    CleanerController& cleaner = *_cleaner;
    const GameManager& gameManager = *_gameManager;
    const Domain::CleanerModel& model = cleaner.Model();
    const AreaController* area = gameManager.FindArea(model.Area);
    // An area that cannot be found counts as not bought.
    const bool isAreaPurchased = area != nullptr && area->Model().IsPurchased;
    // Being hired is not enough: a hired cleaner whose area is not bought goes on to the checks
    // below. Each branch switches state from inside this method, so the switch has to be its last
    // step.
    if (model.IsPurchased && isAreaPurchased) {
        cleaner.SwitchToState(std::make_unique<CleanerIdleState>());
    } else if (PayIn::IsPurchasable(gameManager, model, gameManager.Model.LoadProgress())) {
        cleaner.SwitchToState(std::make_unique<CleanerReadyToPurchaseState>());
    } else {
        cleaner.SwitchToState(std::make_unique<CleanerHiddenState>());
    }
}

// ---- hidden ----

void CleanerHiddenState::Initialize() {
    CleanerController& cleaner = *_cleaner;
    // Both the character and the label are put away here, since the scene may have loaded with
    // them showing.
    cleaner.UnitView().Hide();
    if (UI::EntityHudView* label = cleaner.View().HudView()) {
        SetActive(&label->gameObject(), false);
    }
    _wait.Start(*_gameManager, cleaner.Model(),
                PayIn::PurchaseWait::Ready::Bind<&CleanerHiddenState::OnReady>(this));
}

void CleanerHiddenState::Dispose() {
    _isDisposed = true;
    // Ends the wait begun on entry, so that it does not report to a state that has left.
    _wait.Stop();
}

void CleanerHiddenState::OnReady() {
    if (!_isDisposed) {
        _cleaner->SwitchToState(std::make_unique<CleanerReadyToPurchaseState>());
    }
}

// ---- ready to purchase ----

void CleanerReadyToPurchaseState::Initialize() {
    CleanerController& cleaner = *_cleaner;
    // Repeated here because the first state can come straight to this one without passing through
    // the hidden state.
    cleaner.UnitView().Hide();
    ItemController& zone = cleaner.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerReadyToPurchaseState::PlayerOnItem>(this));
    PayIn::OpenPurchaseZone(*_gameManager, *_gameView, zone, cleaner.View().HudView());
}

void CleanerReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    ItemController& zone = _cleaner->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerReadyToPurchaseState::PlayerOnItem>(this));
    // Takes the zone off the game manager's items; the idle state that follows a hire opens it
    // again for upgrades.
    _gameManager->RemoveItem(&zone);
}

void CleanerReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    CleanerController& cleaner = *_cleaner;
    GameManager& gameManager = *_gameManager;
    Domain::CleanerModel& model = cleaner.Model();
    // Runs whenever the zone reports the player on it. The hire goes ahead only if both the
    // payment and the completion return true; otherwise the cleaner stays for hire and the next
    // report tries again.
    if (!PayIn::PayPurchasePortion(gameManager, model, *item,
                                   PayIn::LabelPosition(cleaner.View().HudView(), *item))) {
        return;
    }
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    CleanerUnitView& unit = cleaner.UnitView();
    // The game view is a member of this state, so the camera is turned before the switch.
    ShowUnit(*_gameView, unit);
    // This state is over once the cleaner is switched: only locals from here on.
    cleaner.SwitchToState(std::make_unique<CleanerIdleState>());
    // The hire effect plays on the character, which shows from the idle state on.
    unit.PlayUnitParticles();
    PausePlayer(gameManager);
}

// ---- bought: the shared entry and exit ----

void CleanerUpdateState::Initialize() {
    CleanerController& cleaner = *_cleaner;
    GameManager& gameManager = *_gameManager;
    ItemController& zone = cleaner.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerUpdateState::PlayerOnItem>(this));
    // Covers an upgrade already due on entry; the subscription below covers progress made while
    // the state lasts.
    PayIn::OpenUpgradeZone(gameManager, cleaner.Model(), zone, cleaner.View().HudView());
    gameManager.PROGRESS_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&CleanerUpdateState::CheckIsUpdatable>(this));
}

void CleanerUpdateState::Dispose() {
    // Unlike the for-hire state, this exit leaves the zone registered, and the next hired state
    // goes through the same opening again.
    _isDisposed = true;
    _cleaner->ItemBuyUpdate().PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&CleanerUpdateState::PlayerOnItem>(this));
    _gameManager->PROGRESS_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&CleanerUpdateState::CheckIsUpdatable>(this));
}

void CleanerUpdateState::CheckIsUpdatable(int progress) {
    if (_isDisposed) {
        return;
    }
    CleanerController& cleaner = *_cleaner;
    PayIn::CheckIsUpdatable(*_gameManager, cleaner.Model(), cleaner.ItemBuyUpdate(), cleaner.View().HudView(),
                            progress);
}

void CleanerUpdateState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    CleanerController& cleaner = *_cleaner;
    GameManager& gameManager = *_gameManager;
    Domain::CleanerModel& model = cleaner.Model();
    UI::EntityHudView* label = cleaner.View().HudView();
    // As with hiring, a false from either call leaves things as they are until the next report. A
    // completed upgrade does not switch the state, so a cleaner that is walking or cleaning
    // carries on.
    if (!PayIn::PayUpgradePortion(gameManager, model, *item, PayIn::LabelPosition(label, *item))) {
        return;
    }
    if (!PayIn::CompleteUpgrade(gameManager, model, *item, label)) {
        return;
    }
    cleaner.UnitView().PlayUnitParticles();
    ShowUnit(*_gameView, cleaner.UnitView());
    PausePlayer(gameManager);
    model.SetChanged();
}

// ---- idle ----

void CleanerIdleState::Initialize() {
    // The shared entry comes first: the search at the end may already replace this state, and by
    // then all its subscriptions must be in place for the exit to remove.
    CleanerUpdateState::Initialize();
    CleanerUnitView& unit = _cleaner->UnitView();
    unit.transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    unit.Unhide();
    // The navigation agent is off while the cleaner stands; the walking state turns it on again.
    SetAgentEnabled(unit, false);
    unit.Idle(0);
    // Listening starts before the search. If the search finds a spot, the switch runs this state's
    // exit, and a subscription made after that would never be removed.
    ListenItemAdded();
    // Spots already on offer raise no new event, so the registry is searched once on entry.
    FindUsedItem(nullptr);
}

void CleanerIdleState::Dispose() {
    CleanerUpdateState::Dispose();
    StopListeningItemAdded();
}

// ---- walking ----

void CleanerWalkState::Initialize() {
    CleanerUpdateState::Initialize();
    CleanerController& cleaner = *_cleaner;
    CleanerUnitView& unit = cleaner.UnitView();
    unit.Walk(0);
    // Idle and cleaning leave the agent disabled, so it is enabled before it gets its speed and
    // destination.
    SetAgentEnabled(unit, true);
    if (Platform::NavMeshAgent* agent = unit.NavMeshAgent()) {
        // Speed is copied to the agent here only, so a level gained on the way does not change the
        // walk in progress.
        agent->Speed = cleaner.Model().Speed;
        agent->SetDestination(_endPosition);
    }
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&CleanerWalkState::OnTick>(this));
}

void CleanerWalkState::Dispose() {
    CleanerUpdateState::Dispose();
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&CleanerWalkState::OnTick>(this));
}

void CleanerWalkState::OnTick() {
    if (_isDisposed) {
        return;
    }
    // Arrival is judged by the character's real position, not by the agent, and height counts in
    // the distance. An end point more than 0.05 above or below where the character can stand would
    // never be reached.
    if (glm::distance(_cleaner->UnitView().Position(), _endPosition) <= ReachDistance) {
        OnReachDistance();
    }
}

CleanerWalkToItemState::CleanerWalkToItemState(ItemController& item)
    : CleanerWalkState(item.Transform().Position()), _item(&item) {}

// The spot stays registered during the walk, so another cleaner may head for it as well; it is
// withdrawn on arrival.
void CleanerWalkToItemState::OnReachDistance() {
    // The spot may have been taken and finished meanwhile; it is cleaned all the same, and a
    // spot with nothing left is reported clean at the first tick.
    _gameManager->RemoveItem(_item);
    _cleaner->SwitchToState(std::make_unique<CleanerCleaningState>(*_item));
}

void CleanerWalkHomeState::Initialize() {
    // Set here and not in a constructor, because the cleaner is injected only after the state is
    // built. It must come before the shared entry, which passes the point to the agent.
    _endPosition = _cleaner->InitialPosition();
    CleanerWalkState::Initialize();
    ListenItemAdded();
    // Last for the same reason as in the idle state: a waiting spot ends the walk home before it
    // has begun.
    FindUsedItem(nullptr);
}

void CleanerWalkHomeState::Dispose() {
    CleanerWalkState::Dispose();
    StopListeningItemAdded();
}

void CleanerWalkHomeState::OnReachDistance() {
    _cleaner->SwitchToState(std::make_unique<CleanerIdleState>());
}

// ---- cleaning ----

void CleanerCleaningState::Initialize() {
    // The shared entry keeps the upgrade zone working during cleaning; the agent is then switched
    // off so that the character stays at the spot.
    CleanerUpdateState::Initialize();
    CleanerUnitView& unit = _cleaner->UnitView();
    SetAgentEnabled(unit, false);
    unit.Clean();
    SetParticleActive(true);
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&CleanerCleaningState::OnTick>(this));
}

void CleanerCleaningState::Dispose() {
    CleanerUpdateState::Dispose();
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&CleanerCleaningState::OnTick>(this));
    // The effect belongs to the view, which can be gone before the controller ends, so it is
    // touched only while the view lives.
    if (_cleaner->IsViewAlive()) {
        SetParticleActive(false);
    }
}

void CleanerCleaningState::SetParticleActive(bool active) const {
    if (Platform::ParticleSystem* effect = _cleaner->View().CleaningParticle()) {
        SetActive(&effect->gameObject(), active);
    }
}

void CleanerCleaningState::OnTick() {
    if (_isDisposed) {
        return;
    }
    Domain::ItemModel& model = _item->Model();
    // With 0.03 s left and frames of 0.016 s, the first tick leaves 0.014 and the second goes
    // below zero and finishes. A spot already at zero finishes on the first tick.
    model.Duration -= Platform::Time::DeltaTime();
    // Announced before the check, so the model's listeners also learn of the final value.
    model.SetChanged();
    if (model.Duration > 0.0f) {
        return;
    }
    _item->FireItemFinished();
    // Listeners to the finished spot may have ended this state already; switching again would
    // override the state they chose.
    if (!_isDisposed) {
        _cleaner->SwitchToState(std::make_unique<CleanerWalkHomeState>());
    }
}

} // namespace Game::Level
