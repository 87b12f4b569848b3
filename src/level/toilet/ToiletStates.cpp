/*
 * Runs a toilet block through its life: the initialize state picks the first real state, the
 * hidden state waits until the block may be sold, the ready state takes the player's payments, and
 * the purchased state serves customers. In the purchased state each cabin alternates between two
 * subscriptions, one for a customer leaving and one for paper arriving. Either event updates the
 * visit count, its save and the cabin map, and then tries to send the first customer in line to a
 * free cabin. States share data through the block's controller and must remove their handlers in
 * Dispose, because the controller outlives them.
 */
#include "level/toilet/ToiletStates.h"

#include "config/GameConfig.h"
#include "core/Delegate.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/area/ConstructionItemView.h"
#include "level/entity/PayIn.h"
#include "level/item/ItemToiletController.h"
#include "level/player/PlayerController.h"
#include "level/toilet/ToiletController.h"
#include "level/unit/UnitController.h"
#include "level/unit/UnitStates.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "ui/camera/CameraController.h"
#include "ui/views/EntityHudView.h"

#include <memory>

namespace Game::Level {

namespace {

using ItemHandler = ::Core::Delegate<void(ItemController*)>;

// Accepts null, so optional scene parts need no check by the caller, and does nothing when the
// object already has the wanted state.
void SetActive(Platform::GameObject* object, bool active) {
    if (object != nullptr && object->ActiveSelf() != active) {
        object->SetActive(active);
    }
}

void SetParticle(const ToiletView& view, bool active) {
    if (Platform::ParticleSystem* particle = view.PlaceParticle()) {
        SetActive(&particle->gameObject(), active);
    }
}

void SetLabelActive(const ToiletView& view, bool active) {
    if (UI::EntityHudView* label = view.HudView()) {
        SetActive(&label->gameObject(), active);
    }
}

// An area that cannot be found counts as not bought.
bool IsToiletAreaPurchased(const GameManager& gameManager, const ToiletController& toilet) {
    const AreaController* area = gameManager.FindArea(toilet.Model().Area);
    return area != nullptr && area->Model().IsPurchased;
}

glm::vec3 PlayerPosition(const GameManager& gameManager, const ItemController& zone) {
    return gameManager.Player != nullptr ? gameManager.Player->View().transform().Position()
                                         : zone.Transform().Position();
}

} // namespace

// ---- initialize ----

void ToiletInitializeState::Initialize() {
    ToiletController& toilet = *_toilet;
    GameManager& gameManager = *_gameManager;
    const Domain::ToiletModel& model = toilet.Model();
    // Both must be bought: a block saved as bought in an area that is not goes on to the tests
    // below.
    if (model.IsPurchased && IsToiletAreaPurchased(gameManager, toilet)) {
        toilet.SwitchToState(std::make_unique<ToiletPurchasedState>());
    } else if (PayIn::IsPurchasable(gameManager, model, gameManager.Model.LoadProgress())) {
        toilet.SwitchToState(std::make_unique<ToiletReadyToPurchaseState>());
    } else {
        toilet.SwitchToState(std::make_unique<ToiletHiddenState>());
    }
}

// ---- hidden ----

void ToiletHiddenState::Initialize() {
    ToiletController& toilet = *_toilet;
    const ToiletView& view = toilet.View();
    GameManager& gameManager = *_gameManager;
    SetLabelActive(view, false);
    SetActive(view.MeshesHolder(), false);
    view.HideWallsPurchasedState();
    _walls.Start(gameManager, view, toilet.Model().Area);
    // Started last, so the block is already hidden by the time OnReady can switch the state.
    _wait.Start(gameManager, toilet.Model(),
                PayIn::PurchaseWait::Ready::Bind<&ToiletHiddenState::OnReady>(this));
}

void ToiletHiddenState::Dispose() {
    _isDisposed = true;
    _wait.Stop();
    _walls.Stop();
}

void ToiletHiddenState::OnReady() {
    // A signal that arrives after Dispose must not replace the state that followed this one.
    if (!_isDisposed) {
        _toilet->SwitchToState(std::make_unique<ToiletReadyToPurchaseState>());
    }
}

// ---- ready to purchase ----

void ToiletReadyToPurchaseState::Initialize() {
    ToiletController& toilet = *_toilet;
    const ToiletView& view = toilet.View();
    GameManager& gameManager = *_gameManager;
    SetActive(view.MeshesHolder(), false);
    view.HideWallsPurchasedState();
    // Shows the walls for the current level now; OnLevelChanged handles later changes only.
    view.UpdateWallsHiddenState(gameManager.Model.LoadLvl());

    ItemController& zone = toilet.ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Add(ItemHandler::Bind<&ToiletReadyToPurchaseState::PlayerOnItem>(this));
    gameManager.LEVEL_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&ToiletReadyToPurchaseState::OnLevelChanged>(this));
    // The zone opens after the handlers are in place, so the player's first step on it is not
    // missed.
    PayIn::OpenPurchaseZone(gameManager, *_gameView, zone, view.HudView());
}

void ToiletReadyToPurchaseState::Dispose() {
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ToiletReadyToPurchaseState::OnLevelChanged>(this));
    ItemController& zone = _toilet->ItemBuyUpdate();
    zone.PLAYER_ON_ITEM.Remove(ItemHandler::Bind<&ToiletReadyToPurchaseState::PlayerOnItem>(this));
    // The zone belongs to the block and is still there after this state, so it has to be withdrawn
    // from the game manager explicitly.
    gameManager.RemoveItem(&zone);
}

void ToiletReadyToPurchaseState::OnLevelChanged(int lvl) {
    if (!_isDisposed) {
        _toilet->View().UpdateWallsHiddenState(lvl);
    }
}

void ToiletReadyToPurchaseState::PlayerOnItem(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    ToiletController& toilet = *_toilet;
    ToiletView& view = toilet.View();
    GameManager& gameManager = *_gameManager;
    Domain::ToiletModel& model = toilet.Model();
    // Each call tries to pay one portion; when nothing is paid, the effect and the purchase are
    // left as they are.
    if (!PayIn::PayPurchasePortion(gameManager, model, *item, PayIn::LabelPosition(view.HudView(), *item))) {
        return;
    }
    SetParticle(view, true);
    // While the purchase is incomplete the call ends here with the effect still on, and the next
    // report of the player on the zone pays further.
    if (!PayIn::CompletePurchase(gameManager, model, *item)) {
        return;
    }
    SetParticle(view, false);
    view.Vibrate();
    if (const UI::GameView& gameView = *_gameView; gameView.CameraController != nullptr) {
        gameView.CameraController->SetTargetForReSet(&toilet.Transform());
        gameView.CameraController->ZoomIn(true);
    }
    gameManager.FireAddGameProgress(PlayerPosition(gameManager, *item), model.PurchaseProgressReward);
    // The switch comes last because it ends this state; the reward and the camera are dealt with
    // while it is still the current one.
    toilet.SwitchToState(std::make_unique<ToiletPurchasedState>());
}

// ---- purchased ----

void ToiletPurchasedState::Initialize() {
    ToiletController& toilet = *_toilet;
    const ToiletView& view = toilet.View();
    view.HideWallsHiddenState();
    SetActive(view.MeshesHolder(), true);
    SetLabelActive(view, false);
    // The map already reflects the saved visits, so a cabin that had run out before the game was
    // loaded starts as used and waits for paper.
    for (const auto& [cabin, free] : toilet.CabinesMap()) {
        if (free) {
            SetCabineAvailable(cabin);
        } else {
            SetCabineUsed(cabin);
        }
    }
    GameManager& gameManager = *_gameManager;
    // The current level is applied by hand, since the event reports only later changes.
    ApplyLevel(gameManager.Model.LoadLvl());
    gameManager.LEVEL_CHANGED.Add(::Core::Delegate<void(int)>::Bind<&ToiletPurchasedState::ApplyLevel>(this));
}

void ToiletPurchasedState::Dispose() {
    _isDisposed = true;
    GameManager& gameManager = *_gameManager;
    gameManager.LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&ToiletPurchasedState::ApplyLevel>(this));
    // The cabins stop reporting to a state that has ended, and a cabin out of paper is no longer
    // offered for a delivery to a block that cannot take it.
    for (const auto& cabin : _toilet->Cabins()) {
        // A cabin carries one handler or the other depending on its supply, so both are removed
        // without asking which it has.
        cabin->UNIT_LEFT_TOILET_CABINE.Remove(
            ItemHandler::Bind<&ToiletPurchasedState::OnUnitLeftToiletCabine>(this));
        cabin->ITEM_FINISHED.Remove(ItemHandler::Bind<&ToiletPurchasedState::OnToiletPaperDelivered>(this));
        gameManager.RemoveItem(cabin.get());
    }
}

void ToiletPurchasedState::ApplyLevel(int lvl) {
    if (_isDisposed) {
        return;
    }
    const ToiletView& view = _toilet->View();
    if (view.OutsideWalls() != nullptr) {
        view.OutsideWalls()->MeshesVisibilityLvl(lvl);
    }
    view.UpdateWallsPurchasedState(lvl);
}

void ToiletPurchasedState::SetCabineAvailable(ItemController* item) {
    auto* cabin = dynamic_cast<ItemToiletController*>(item);
    if (cabin == nullptr) {
        return;
    }
    cabin->View().SetVisual(true, _toilet->Model().VisualIndex);
    // The subscription lasts for one visit: OnUnitLeftToiletCabine removes it, and this method
    // adds it again if the cabin is still available.
    cabin->UNIT_LEFT_TOILET_CABINE.Add(
        ItemHandler::Bind<&ToiletPurchasedState::OnUnitLeftToiletCabine>(this));
}

void ToiletPurchasedState::SetCabineUsed(ItemController* item) {
    auto* cabin = dynamic_cast<ItemToiletController*>(item);
    if (cabin == nullptr) {
        return;
    }
    cabin->View().SetVisual(false, _toilet->Model().VisualIndex);
    Domain::ItemModel& spot = cabin->Model();
    // Both durations get the full flight time, so every delivery starts from the beginning,
    // whatever the last one left in the model.
    spot.Duration = _config->ToiletPaperFlyTime;
    spot.DurationNominal = _config->ToiletPaperFlyTime;
    spot.SetChanged();
    // Enters the cabin among the game manager's items, which offers it for a delivery; the
    // matching RemoveItem is in OnToiletPaperDelivered or in Dispose.
    _gameManager->AddItem(cabin);
    cabin->ITEM_FINISHED.Add(ItemHandler::Bind<&ToiletPurchasedState::OnToiletPaperDelivered>(this));
}

void ToiletPurchasedState::OnUnitLeftToiletCabine(ItemController* item) {
    auto* cabin = dynamic_cast<ItemToiletController*>(item);
    if (_isDisposed || cabin == nullptr) {
        return;
    }
    // Removed before anything else, because SetCabineAvailable below may add the same handler
    // again and one visit must be counted once.
    cabin->UNIT_LEFT_TOILET_CABINE.Remove(
        ItemHandler::Bind<&ToiletPurchasedState::OnUnitLeftToiletCabine>(this));
    ToiletController& toilet = *_toilet;
    const Domain::GameModel& game = _gameManager->Model;
    Domain::ToiletModel& model = toilet.Model();
    // The fee goes to the block's cash, not straight to the player: with 20 in the block and a fee
    // of 5, 25 is stored and saved at once.
    model.Cash += model.StayFee;
    model.SetChanged();
    game.SavePlaceCash(model.ID, model.Cash);
    cabin->VisitsCount += 1;
    game.SaveVisitsCount(cabin->ID, cabin->VisitsCount);
    // Asked after the count is raised, so the visit that reaches the limit already turns the cabin
    // to used.
    const bool free = cabin->IsAvailable();
    toilet.CabinesMap().Set(cabin, free);
    if (free) {
        SetCabineAvailable(cabin);
    } else {
        SetCabineUsed(cabin);
    }
    CheckIfCustomerCanProceedToilet();
}

void ToiletPurchasedState::OnToiletPaperDelivered(ItemController* item) {
    auto* cabin = dynamic_cast<ItemToiletController*>(item);
    if (_isDisposed || cabin == nullptr) {
        return;
    }
    cabin->ITEM_FINISHED.Remove(ItemHandler::Bind<&ToiletPurchasedState::OnToiletPaperDelivered>(this));
    // Supplied: no carrier is to be sent to it any more, and it is announced again when it next
    // runs out.
    _gameManager->RemoveItem(cabin);
    // The count is reset both in memory and in the save; otherwise a reload would bring back the
    // old visits and the cabin would need paper again.
    cabin->VisitsCount = 0;
    _gameManager->Model.SaveVisitsCount(cabin->ID, 0);
    // The map is updated before the check below, which finds cabins through it and would otherwise
    // overlook this one.
    _toilet->CabinesMap().Set(cabin, true);
    SetCabineAvailable(cabin);
    CheckIfCustomerCanProceedToilet();
}

// Sends at most one customer per call. With nobody in line or no free cabin nothing changes, and
// the next departure or delivery tries again.
void ToiletPurchasedState::CheckIfCustomerCanProceedToilet() {
    ToiletController& toilet = *_toilet;
    UnitController* customer = toilet.Line().GetFirstCustomer();
    ItemToiletController* cabin = toilet.GetAvailableCabine();
    if (customer == nullptr || cabin == nullptr) {
        return;
    }
    customer->SwitchToState(std::make_unique<UnitWalkToCabineState>(toilet, *cabin));
    // The line closes up only after its first customer has been given the walk to the cabin.
    toilet.Line().RearrangeCustomersLine();
}

} // namespace Game::Level
