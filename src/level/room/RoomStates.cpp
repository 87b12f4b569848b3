/*
 * Takes a room from its saved condition through hidden and ready to purchase into the cycle of
 * available, occupied and used. The last three build on RoomUpdateState, which keeps the walls,
 * the interior and the upgrade zone current, so their Initialize and Dispose run the base version
 * first. Listeners added in Initialize are taken off in Dispose, and handlers check _isDisposed so
 * that a late call does nothing. A switch of state ends the one that asked for it, so it is the
 * last step on its path.
 */
#include "level/room/RoomStates.h"

#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/ConstructionInsideView.h"
#include "level/entity/PayIn.h"
#include "level/item/ItemRoomController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "level/room/RoomController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "ui/camera/CameraController.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"
#include "ui/views/EntityHudView.h"
#include "ui/widgets/TutorialsHudView.h"

#include <memory>

namespace Game::Level {

namespace {

// While the saved progress is at most this, the camera shows a room that is taken or left dirty
// and the player waits for it.
constexpr int YoungHotelMaxProgress = 20;
// The tutorial step that tells the player to serve the reception.
constexpr int ServeReceptionTutorialStep = 5;

// Accepts null, so callers can pass optional parts of the view unchecked. The comparison uses the
// object's own flag, so an object under an inactive parent still gets its flag set.
void SetActive(Platform::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

void SetParticle(const RoomView& view, bool active) {
    if (Platform::ParticleSystem* particle = view.PlaceParticle()) {
        SetActive(&particle->gameObject(), active);
    }
}

void PausePlayer(const GameManager& gameManager) {
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

void ShowRoom(const UI::GameView& gameView, Platform::Transform& target) {
    if (gameView.CameraController != nullptr) {
        gameView.CameraController->SetTargetForReSet(&target);
        gameView.CameraController->ZoomIn(true);
    }
}

// Without a player, the zone's own position serves as the starting point for the progress effect.
glm::vec3 PlayerPosition(const GameManager& gameManager, const ItemController& zone) {
    return gameManager.Player != nullptr ? gameManager.Player->View().transform().Position()
                                         : zone.Transform().Position();
}

// A spot counts as clean once its Duration has run down: 0 shows it clean, 2.5 shows it dirty. The
// index selects the interior look, so it must match the one the room shows.
void ShowSpots(const RoomController& room, int index) {
    for (const auto& item : room.Items()) {
        item->View().SetVisual(item->Model().Duration <= 0.0f, index);
    }
}

// An area that can't be found counts as not purchased.
bool IsRoomAreaPurchased(const GameManager& gameManager, const RoomController& room) {
    const AreaController* area = gameManager.FindArea(room.Model().Area);
    return area != nullptr && area->Model().IsPurchased;
}

} // namespace

// ---- initialize ----

void RoomInitializeState::Initialize() {
    RoomController& room = *_room;
    GameManager& gameManager = *_gameManager;
    const Domain::RoomModel& model = room.Model();
    // A purchased room opens as bought only if its area is purchased too; otherwise it goes
    // through the same test as an unbought one. A stay in progress is not restored:
    // RoomOccupiedState writes no used flag, so a room that was available before its guest came
    // loads as available again.
    if (model.IsPurchased && IsRoomAreaPurchased(gameManager, room)) {
        if (gameManager.Model.LoadPlaceIsUsed(model.ID)) {
            room.SwitchToState(std::make_unique<RoomUsedState>());
        } else {
            room.SwitchToState(std::make_unique<RoomAvailableState>());
        }
    } else if (PayIn::IsPurchasable(gameManager, model, gameManager.Model.LoadProgress())) {
        room.SwitchToState(std::make_unique<RoomReadyToPurchaseState>());
    } else {
        room.SwitchToState(std::make_unique<RoomHiddenState>());
    }
}

// ---- hidden ----

void RoomHiddenState::Initialize() {
    RoomController& room = *_room;
    const RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    if (view.HudView() != nullptr) {
        SetActive(&view.HudView()->gameObject(), false);
    }
    SetActive(view.MeshesHolder(), false);
    SetActive(view.MeshHolderUsedState(), false);
    view.HideWallsPurchasedState();
    _walls.Start(gameManager, view, room.Model().Area);
    // The wait starts last, so the view is already hidden and the walls are running whenever
    // OnReady replaces this state.
    _wait.Start(gameManager, room.Model(), PayIn::PurchaseWait::Ready::Bind<&RoomHiddenState::OnReady>(this));
}

void RoomHiddenState::Dispose() {
    // Set before the two stops, so an OnReady arriving while they run can't switch the room again.
    _isDisposed = true;
    _wait.Stop();
    _walls.Stop();
}

void RoomHiddenState::OnReady() {
    if (!_isDisposed) {
        _room->SwitchToState(std::make_unique<RoomReadyToPurchaseState>());
    }
}

// ---- ready to purchase ----

void RoomReadyToPurchaseState::Initialize() {
    RoomController& room = *_room;
    const RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    SetActive(view.MeshesHolder(), false);
    SetActive(view.MeshHolderUsedState(), false);
    view.HideWallsPurchasedState();
    // Shows the walls for the current level straight away, because LEVEL_CHANGED reports only
    // later changes.
    view.UpdateWallsHiddenState(gameManager.Model.LoadLvl());

    ItemController& zone = room.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&RoomReadyToPurchaseState::PlayerOnItem>(this));
    PayIn::UpdateGuideTrail(gameManager, view.HudView() != nullptr ? &view.HudView()->transform() : nullptr);
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&RoomReadyToPurchaseState::OnLevelChanged>(this));
    // Opened after both subscriptions, so whatever this sets off finds the handlers connected.
    PayIn::OpenPurchaseZone(gameManager, *_gameView, zone, view.HudView());
}

void RoomReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    // The delegate is built anew, so it must name the same method and object as the one added in
    // Initialize to be matched.
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&RoomReadyToPurchaseState::OnLevelChanged>(this));
    ItemController& zone = _room->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&RoomReadyToPurchaseState::PlayerOnItem>(this));
    // Takes the zone off the game manager's items, so that the next state starts by opening it
    // under its own terms.
    gameManager.RemoveItem(&zone);
}

void RoomReadyToPurchaseState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        _room->View().UpdateWallsHiddenState(lvl);
    }
}

// Handles one payment step at a time. If no portion is paid, nothing changes; a paid portion turns
// the particle on, and it stays on between portions until the price is complete. Only then do the
// camera, the progress reward and the change of state follow.
void RoomReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    RoomController& room = *_room;
    RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    Domain::RoomModel& model = room.Model();
    if (!PayIn::PayPurchasePortion(gameManager, model, *item, PayIn::LabelPosition(view.HudView(), *item))) {
        return;
    }
    SetParticle(view, true);
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    SetParticle(view, false);
    view.Vibrate();
    ShowRoom(*_gameView, room.Transform());
    gameManager.FireAddGameProgress(PlayerPosition(gameManager, *item), model.PurchaseProgressReward);
    // The switch disposes this state and takes its listener off the zone, so nothing that relies
    // on the state may follow.
    room.SwitchToState(std::make_unique<RoomAvailableState>());
}

// ---- bought ----

void RoomUpdateState::Initialize() {
    // Common setup for each bought state. It runs again on every change between available,
    // occupied and used, so it has to set the whole look rather than rely on what the previous
    // state left behind.
    RoomController& room = *_room;
    const RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    Domain::RoomModel& model = room.Model();
    view.HideWallsHiddenState();
    SetActive(view.MeshesHolder(), true);
    SetActive(view.MeshHolderUsedState(), false);
    if (view.InsideWalls() != nullptr) {
        view.InsideWalls()->MeshesVisibilityIndex(model.VisualIndex);
    }
    // Called directly once, since the LEVEL_CHANGED listener added below hears only later changes.
    ApplyLevel(gameManager.Model.LoadLvl());

    ItemController& zone = room.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(
        ::Core::Delegate<void(ItemController*)>::Bind<&RoomUpdateState::PlayerOnItem>(this));
    PayIn::OpenUpgradeZone(gameManager, model, zone, view.HudView());

    // Remembered before observing starts, so a first notification with the same interior causes no
    // redraw.
    _visualIndex = model.VisualIndex;
    _observed = &model;
    model.AddObserver(this);
    gameManager.PROGRESS_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&RoomUpdateState::OnProgressChanged>(this));
    gameManager.LEVEL_CHANGED.Add(::Core::Delegate<void(int)>::Bind<&RoomUpdateState::ApplyLevel>(this));
}

void RoomUpdateState::Dispose() {
    // Set first, so handlers reached while the listeners are being removed return at once.
    _isDisposed = true;
    // The reference can be empty, for instance on a second Dispose after the line below has
    // cleared it.
    if (Domain::RoomModel* model = _observed.Get()) {
        model->RemoveObserver(this);
    }
    _observed = nullptr;
    GameManager& gameManager = *_gameManager;
    gameManager.PROGRESS_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&RoomUpdateState::OnProgressChanged>(this));
    gameManager.LEVEL_CHANGED.Remove(::Core::Delegate<void(int)>::Bind<&RoomUpdateState::ApplyLevel>(this));
    ItemController& zone = _room->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&RoomUpdateState::PlayerOnItem>(this));
    gameManager.RemoveItem(&zone);
}

// The bought states extend this step to redraw their cleaning spots as well; the base version
// changes only the interior, and does nothing for a view without one.
void RoomUpdateState::UpdateRoomVisual(int index) {
    if (ConstructionInsideView* inside = _room->View().InsideWalls()) {
        inside->MeshesVisibilityIndex(index);
    }
}

void RoomUpdateState::ShowWhileYoung() const {
    const GameManager& gameManager = *_gameManager;
    // The limit is inclusive: at progress 20 the camera still moves and the player pauses, at 21
    // neither happens.
    if (gameManager.Model.LoadProgress() > YoungHotelMaxProgress) {
        return;
    }
    ShowRoom(*_gameView, _room->Transform());
    PausePlayer(gameManager);
}

// The model notifies for other changes too, such as added cash, so the index is compared with the
// last one shown. Going from interior 1 to 2 redraws; a cash change while it stays at 1 does not.
void RoomUpdateState::OnObjectChanged(::Core::IObservable& /*observable*/) {
    if (_isDisposed) {
        return;
    }
    const int index = _room->Model().VisualIndex;
    if (index != _visualIndex) {
        _visualIndex = index;
        UpdateRoomVisual(index);
    }
}

// Rechecks the upgrade zone with the progress carried by the event, since an upgrade may depend on
// progress gained elsewhere while the room stays in the same state.
void RoomUpdateState::OnProgressChanged(int progress) {
    if (_isDisposed) {
        return;
    }
    RoomController& room = *_room;
    PayIn::CheckIsUpdatable(*_gameManager, room.Model(), room.ItemBuyUpdate(), room.View().HudView(),
                            progress);
}

// Serves both as the LEVEL_CHANGED handler and as a direct call from Initialize, so the first look
// and later ones come from the same code.
void RoomUpdateState::ApplyLevel(int lvl) {
    if (_isDisposed) {
        return;
    }
    const RoomView& view = _room->View();
    if (view.OutsideWalls() != nullptr) {
        view.OutsideWalls()->MeshesVisibilityLvl(lvl);
    }
    view.UpdateWallsPurchasedState(lvl);
}

// Works in portions like the purchase, but a completed upgrade does not switch the state: a room
// that was occupied or used stays so, and its stay or cleaning carries on.
void RoomUpdateState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    RoomController& room = *_room;
    RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    Domain::RoomModel& model = room.Model();
    if (!PayIn::PayUpgradePortion(gameManager, model, *item, PayIn::LabelPosition(view.HudView(), *item))) {
        return;
    }
    SetParticle(view, true);
    if (!PayIn::CompleteUpgrade(gameManager, model, *item, view.HudView())) {
        return;
    }
    SetParticle(view, false);
    view.Vibrate();
    // The room upgrade screen lets the player pick the new interior, and the choice grants the
    // upgrade's progress. A room with no interiors to pick from would leave the player on a
    // screen with no way out: its progress flies from the room at once.
    const ConstructionInsideView* inside = view.InsideWalls();
    if (inside != nullptr && !inside->Icons().empty()) {
        _hudManager->ShowAdditional<UI::RoomUpgradeHudMediator>(room);
    } else {
        gameManager.FireAddGameProgress(view.transform().Position(), model.UpdateProgressReward);
    }
    PausePlayer(gameManager);
    // Observers are told after the reward step. This state's own handler hears it too, but redraws
    // only if the interior index has moved.
    model.SetChanged();
}

// ---- available ----

void RoomAvailableState::Initialize() {
    RoomUpdateState::Initialize();
    RoomController& room = *_room;
    const RoomView& view = room.View();
    const GameManager& gameManager = *_gameManager;
    // Clears the saved flag, so that loading the game brings the room back as available and not as
    // one to be cleaned.
    gameManager.Model.SavePlaceIsUsed(room.Model().ID, false);
    // Assigning this also tells the room list, if the room is on one, so it happens only after the
    // base setup and the save.
    room.IsAvailable = true;
    SetActive(view.MeshHolderUsedState(), false);
    const int progress = gameManager.Model.LoadProgress();
    // Matches exactly 18 and 20: at 19 or 21 the tutorial step is not shown. The tutorial view may
    // also be absent.
    if (progress == 20 || progress == 18) {
        if (UI::TutorialsHudView* tutorial = UI::TutorialsHudView::Instance()) {
            tutorial->ShowTutorialIndex(ServeReceptionTutorialStep, false);
        }
    }
    view.SetDarkLight(false);
    // Each spot's look follows its own remaining Duration, so this must run again whenever the
    // interior changes, as UpdateRoomVisual does.
    ShowSpots(room, room.Model().VisualIndex);
}

void RoomAvailableState::UpdateRoomVisual(int index) {
    RoomUpdateState::UpdateRoomVisual(index);
    ShowSpots(*_room, index);
}

// ---- occupied ----

void RoomOccupiedState::Initialize() {
    RoomUpdateState::Initialize();
    RoomController& room = *_room;
    // A guest in the room: it is not on offer, whoever brought it.
    room.IsAvailable = false;
    // The countdown runs on a copy, leaving the model's StayDuration whole for the next guest.
    _stayDuration = room.Model().StayDuration;
    SetActive(room.View().MeshHolderUsedState(), false);
    ShowWhileYoung();
    room.View().SetDarkLight(true);
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&RoomOccupiedState::OnTick>(this));
}

void RoomOccupiedState::Dispose() {
    // The base version sets _isDisposed first, so a tick arriving before the listener is removed
    // no longer counts or pays.
    RoomUpdateState::Dispose();
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&RoomOccupiedState::OnTick>(this));
}

void RoomOccupiedState::UpdateRoomVisual(int index) {
    RoomUpdateState::UpdateRoomVisual(index);
    ShowSpots(*_room, index);
}

void RoomOccupiedState::OnTick() {
    if (_isDisposed) {
        return;
    }
    // Time is taken off per frame, and the stay ends on the first tick that reaches zero or less.
    // A stay of 10 with frames of 0.25 ends on the 40th tick, since 10 - 40 * 0.25 = 0.
    _stayDuration -= Platform::Time::DeltaTime();
    if (_stayDuration > 0.0f) {
        return;
    }
    RoomController& room = *_room;
    Domain::RoomModel& model = room.Model();
    // The fee is added to cash still lying there: 30 left over plus a fee of 20 makes 50. The sum
    // is saved before the switch, so the payment is stored by the time the room turns to used.
    model.Cash += model.StayFee;
    model.SetChanged();
    _gameManager->Model.SavePlaceCash(model.ID, model.Cash);
    room.SwitchToState(std::make_unique<RoomUsedState>());
}

// ---- used ----

void RoomUsedState::Initialize() {
    RoomUpdateState::Initialize();
    RoomController& room = *_room;
    const RoomView& view = room.View();
    GameManager& gameManager = *_gameManager;
    const Domain::RoomModel& model = room.Model();
    // Saved on entry, so a room left dirty loads into this state again. The cleaning left on each
    // spot is not saved here: the loop below gives every spot the full CleaningTime afresh.
    gameManager.Model.SavePlaceIsUsed(model.ID, true);
    room.IsAvailable = false;
    view.SetDarkLight(false);
    SetActive(view.MeshHolderUsedState(), true);
    for (const auto& item : room.Items()) {
        item->View().SetVisual(false, model.VisualIndex);
        Domain::ItemModel& spot = item->Model();
        // Both values start equal: Duration is what is left to clean, DurationNominal the full
        // amount it is measured against. With a CleaningTime of 4, a spot starts at 4 of 4.
        spot.Duration = model.CleaningTime;
        spot.DurationNominal = model.CleaningTime;
        spot.SetChanged();
        gameManager.AddItem(item.get());
        item->ITEM_FINISHED.Add(
            ::Core::Delegate<void(ItemController*)>::Bind<&RoomUsedState::OnItemFinished>(this));
    }
    // Comes before the check for an empty room, because that check may switch the state and end
    // this one.
    ShowWhileYoung();
    // A room with nothing to clean is ready again at once.
    if (room.Items().empty()) {
        room.SwitchToState(std::make_unique<RoomAvailableState>());
    }
}

void RoomUsedState::Dispose() {
    RoomUpdateState::Dispose();
    GameManager& gameManager = *_gameManager;
    for (const auto& item : _room->Items()) {
        // Spots already cleaned dropped this listener in OnItemFinished, so the removal also runs
        // where there is nothing left to remove.
        item->ITEM_FINISHED.Remove(
            ::Core::Delegate<void(ItemController*)>::Bind<&RoomUsedState::OnItemFinished>(this));
        // A spot left dirty is no longer offered once the room has left this state.
        gameManager.RemoveItem(item.get());
    }
}

// A new interior can be chosen halfway through the cleaning; redrawing by Duration keeps finished
// spots clean and the rest dirty in the new look.
void RoomUsedState::UpdateRoomVisual(int index) {
    RoomUpdateState::UpdateRoomVisual(index);
    ShowSpots(*_room, index);
}

void RoomUsedState::OnItemFinished(ItemController* item) {
    // The event carries the base type, but the view with its effect and looks belongs to the
    // room's own kind of spot; null or another kind of item is ignored.
    auto* spot = dynamic_cast<ItemRoomController*>(item);
    if (_isDisposed || spot == nullptr) {
        return;
    }
    RoomController& room = *_room;
    if (Platform::ParticleSystem* effect = spot->View().CleanedEffectParticle()) {
        SetActive(&effect->gameObject(), true);
        effect->Play();
    }
    // Each spot is heard once per cleaning; entering this state again adds the listener anew.
    spot->ITEM_FINISHED.Remove(
        ::Core::Delegate<void(ItemController*)>::Bind<&RoomUsedState::OnItemFinished>(this));
    spot->View().SetVisual(true, room.Model().VisualIndex);
    // The room is ready only when no spot has time left. With 0, 0 and 1.5 remaining, the third
    // spot ends the search and the room stays used; once that one finishes too, the loop runs
    // through and the switch follows.
    for (const auto& each : room.Items()) {
        if (each->Model().Duration > 0.0f) {
            return;
        }
    }
    room.SwitchToState(std::make_unique<RoomAvailableState>());
}

} // namespace Game::Level
