/*
 * Runs the payment for the hotel's places: opening a zone sets its look and offers it, each
 * portion moves cash from the game model into the place's price, and the completing call finishes
 * the purchase or upgrade once that price is 0 or below. The amount paid so far is stored under a
 * key made from the place's id, so a half-paid price survives a reload, and completion deletes it.
 * PurchaseWait and HiddenSiteWalls listen to the game manager between Start and Stop, and a null
 * manager pointer marks them as stopped.
 */
#include "level/entity/PayIn.h"

#include "domain/EntityModel.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/entity/EntityUpdatableController.h"
#include "level/entity/PlaceWithWallsView.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/views/EntityHudView.h"

#include <memory>

namespace Game::Level::PayIn {

namespace {

Platform::KeyValueStore& Store() {
    return Platform::KeyValueStore::Current();
}

void PausePlayer(const GameManager& gameManager) {
    if (gameManager.Player != nullptr) {
        gameManager.Player->SwitchToState(std::make_unique<PlayerPauseState>());
    }
}

// Moves one portion of the player's cash into `price`. The paid record is set before the game
// model is saved, so the one flush of that save writes both.
// The purchase announces the place's model at once; the upgrade announces it when it knows
// whether the step completed it.
bool PayPortion(GameManager& gameManager, Domain::EntityModel& model, int& price, const ItemController& zone,
                const glm::vec3& labelPosition, bool announce) {
    Domain::GameModel& game = gameManager.Model;
    const int cash = game.Cash;
    // A false result means that nothing was changed, so the callers can simply end the step.
    if (cash < 1) {
        return false;
    }
    const int lvl = game.LoadLvl();
    const int amount = zone.GetAmount(cash, lvl);
    if (amount < 1) {
        return false;
    }
    game.Cash -= amount;
    const std::string key = PricePaidKey(model.ID);
    // The record adds up over the portions: with cash 50, 30 already recorded and a portion of 10,
    // cash becomes 40, the record 40, and the price drops by 10.
    Store().SetInt(key, Store().GetInt(key, 0) + amount);
    game.SetChanged();
    game.Save();

    // The price is a reference into the model, either PricePurchase or PriceUpdate, so this
    // changes the model itself.
    price -= amount;
    if (announce) {
        model.SetChanged();
    }
    gameManager.FireFlyToRemoveCash(labelPosition);
    return true;
}

// Dropped before the save that completes the purchase or upgrade, which flushes it.
void DropPricePaid(std::string_view id) {
    const std::string key = PricePaidKey(id);
    // One key serves the purchase and every upgrade of a place. If it stayed, the sum paid for the
    // purchase would be taken off the upgrade price at the next load.
    if (Store().HasKey(key)) {
        Store().DeleteKey(key);
    }
}

void SetLabelActive(UI::EntityHudView* label, bool active) {
    // Leaves a label that already stands as asked untouched.
    if (label != nullptr && label->gameObject().ActiveSelf() != active) {
        label->gameObject().SetActive(active);
    }
}

} // namespace

std::string PricePaidKey(std::string_view id) {
    std::string key = "PricePaid";
    key.append(id);
    return key;
}

int LoadPricePaid(std::string_view id) {
    return Store().GetInt(PricePaidKey(id), 0);
}

void ApplyPricePaid(Domain::EntityModel& model) {
    // Subtracts from whatever price the model holds, so it must run once on a full price: 500 with
    // 120 paid becomes 380, and a second call would make it 260.
    const int paid = LoadPricePaid(model.ID);
    if (paid <= 0) {
        return;
    }
    // The record belongs to the step now being paid for, which is the purchase until the place is
    // bought and the upgrade after that.
    if (model.IsPurchased) {
        model.PriceUpdate -= paid;
    } else {
        model.PricePurchase -= paid;
    }
}

void LoadSavedPlace(const Domain::GameModel& game, Domain::EntityModel& model, UI::EntityHudView* label) {
    // The bought flag has to be loaded before ApplyPricePaid, which chooses the price by it.
    model.IsPurchased = game.LoadPlaceIsPurchased(model.ID);
    model.Cash = game.LoadPlaceCash(model.ID);
    ApplyPricePaid(model);
    if (label != nullptr) {
        // The label gets the model last, when its price already has the paid part taken off.
        label->SetModel(&model);
    }
}

glm::vec3 LabelPosition(const UI::EntityHudView* label, const ItemController& zone) {
    // A place without a label uses the position of its zone instead.
    return label != nullptr ? label->transform().Position() : zone.Transform().Position();
}

void OpenPurchaseZone(GameManager& gameManager, const UI::GameView& gameView, ItemController& zone,
                      UI::EntityHudView* label) {
    // Duration 1 opens the zone for paying; completing the purchase sets it back to 0.
    zone.Model().Duration = 1.0f;
    SetLabelActive(label, true);
    if (label != nullptr) {
        label->ReadyToPuchase();
    }
    gameManager.AddItem(&zone);
    if (gameView.CameraController != nullptr) {
        // The camera turns to the label, or to the zone when there is no label.
        gameView.CameraController->SetTargetForReSet(label != nullptr ? &label->transform()
                                                                      : &zone.Transform());
        gameView.CameraController->ZoomIn(true);
    }
    PausePlayer(gameManager);
}

bool PayPurchasePortion(GameManager& gameManager, Domain::EntityModel& model, const ItemController& zone,
                        const glm::vec3& labelPosition) {
    // Announces the model at once, as CompletePurchase does so only when the price is fully paid.
    return PayPortion(gameManager, model, model.PricePurchase, zone, labelPosition, true);
}

bool CompletePurchase(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone) {
    // To be called after each portion: while something is owed it changes nothing and returns
    // false.
    if (model.PricePurchase > 0) {
        return false;
    }
    zone.Model().Duration = 0.0f;
    DropPricePaid(model.ID);
    const Domain::GameModel& game = gameManager.Model;
    game.SavePlaceIsPurchased(model.ID);
    // Read back from the save instead of being set to true, so the model shows what was stored.
    model.IsPurchased = game.LoadPlaceIsPurchased(model.ID);
    model.SetChanged();
    return true;
}

void OpenUpgradeZone(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                     UI::EntityHudView* label) {
    zone.Model().Duration = 1.0f;
    if (label != nullptr) {
        label->ReadyToUpdate();
    }
    // This check has the last word: it sets Duration again, and hides the label and withdraws the
    // zone if no upgrade can be bought yet.
    CheckIsUpdatable(gameManager, model, zone, label, gameManager.Model.LoadProgress());
}

bool CheckIsUpdatable(GameManager& gameManager, const Domain::EntityModel& model, ItemController& zone,
                      UI::EntityHudView* label, int progress) {
    // With a target of 20, progress 19 keeps the zone closed and 20 opens it; a maxed place stays
    // closed at any progress.
    const bool ok =
        EntityUpdatableController::IsUpdatable(model.IsMaxed, progress, model.TargetUpdateProgress);
    SetLabelActive(label, ok);
    // A hidden zone is closed as well as withdrawn, so the player walking off it does not offer
    // it again; an open one always takes cash.
    zone.Model().Duration = ok ? 1.0f : 0.0f;
    if (ok) {
        gameManager.AddItem(&zone);
    } else {
        gameManager.RemoveItem(&zone);
    }
    return ok;
}

bool PayUpgradePortion(GameManager& gameManager, Domain::EntityModel& model, const ItemController& zone,
                       const glm::vec3& labelPosition) {
    // Tested again on each step, so that no cash is taken for an upgrade the place cannot have.
    if (!EntityUpdatableController::IsUpdatable(model.IsMaxed, gameManager.Model.LoadProgress(),
                                                model.TargetUpdateProgress)) {
        return false;
    }
    // The model is not announced here; CompleteUpgrade does that for a price still partly owed.
    return PayPortion(gameManager, model, model.PriceUpdate, zone, labelPosition, false);
}

bool CompleteUpgrade(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                     UI::EntityHudView* label) {
    if (model.PriceUpdate > 0) {
        // The upgrade is not complete, but the price has dropped, so the model is announced before
        // returning.
        model.SetChanged();
        return false;
    }
    zone.Model().Duration = 0.0f;
    DropPricePaid(model.ID);
    model.Lvl += 1;
    gameManager.Model.SavePlaceLvl(model.ID, model.Lvl);
    model.UpdateModel();
    // Comes after the new level and UpdateModel because it reads IsMaxed and TargetUpdateProgress
    // from the model. It may open the zone again that was closed above, for the next upgrade.
    CheckIsUpdatable(gameManager, model, zone, label, gameManager.Model.LoadProgress());
    return true;
}

void OpenLockedZone(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                    UI::EntityHudView* label) {
    // The lock stays until the caller clears it, as the elevator does when it goes on sale.
    model.IsLocked = true;
    model.SetChanged();
    if (label != nullptr) {
        label->Locked();
    }
    gameManager.AddItem(&zone);
}

void LockedStep(GameManager& gameManager, const Domain::EntityModel& model, ItemController& zone) {
    // For a locked place the purchase target is passed on as the level the player needs.
    gameManager.FireNotificationNeedLvl(zone.Transform().Position(), model.TargetPurchaseValue);
    PausePlayer(gameManager);
    // The player took the zone out of the offered spots when it stepped on, and a locked zone
    // takes no cash, so nothing else offers it again.
    gameManager.AddItem(&zone);
}

bool IsPurchasable(const GameManager& gameManager, const Domain::EntityModel& model, int progress) {
    const AreaController* area = gameManager.FindArea(model.Area);
    // An area that was not found counts as not bought. A place with target 10 is therefore not for
    // sale at progress 12 until its area is bought.
    const bool isAreaPurchased = area != nullptr && area->Model().IsPurchased;
    return EntityUpdatableController::IsPurchasable(isAreaPurchased, progress, model.TargetPurchaseValue);
}

void UpdateGuideTrail(GameManager& gameManager, Platform::Transform* label) {
    if (gameManager.Player == nullptr) {
        return;
    }
    const PlayerView& view = gameManager.Player->View();
    Platform::ParticleSystem* trail = view.PathwayParticle();
    if (trail == nullptr) {
        return;
    }
    // The limit is included: the trail still shows at exactly GuideTrailMaxProgress and goes out
    // above it.
    const bool young = gameManager.Model.LoadProgress() <= GuideTrailMaxProgress;
    trail->gameObject().SetActive(young);
    // The trail is aimed only while it shows; a hidden one keeps its old target.
    if (young && view.ParticleAttractorDestination() != nullptr) {
        view.ParticleAttractorDestination()->Target = label;
    }
}

void PurchaseWait::Start(GameManager& gameManager, const Domain::EntityModel& model, Ready onReady) {
    // Ends an earlier wait first, so a second Start does not subscribe twice. Start itself tests
    // nothing: a place that can be bought already is reported only at the next event, so the
    // caller has to check that case beforehand.
    Stop();
    _gameManager = &gameManager;
    // Only the address is kept, so the model has to live until Stop.
    _model = &model;
    _onReady = onReady;
    gameManager.PROGRESS_CHANGED.Add(
        ::Core::Delegate<void(int)>::Bind<&PurchaseWait::OnProgressChanged>(this));
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&PurchaseWait::OnAreaPurchased>(this));
}

void PurchaseWait::Stop() {
    // Makes Stop harmless before any Start and when it is called twice.
    if (_gameManager == nullptr) {
        return;
    }
    _gameManager->PROGRESS_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&PurchaseWait::OnProgressChanged>(this));
    _gameManager->AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&PurchaseWait::OnAreaPurchased>(this));
    _gameManager = nullptr;
    _model = nullptr;
    _onReady = nullptr;
}

void PurchaseWait::OnProgressChanged(int progress) {
    Test(progress);
}

void PurchaseWait::OnAreaPurchased(AreaController* area) {
    if (_model != nullptr && area != nullptr && area->View().Config().Number == _model->Area) {
        // The event carries the area but no progress, so the progress is loaded here.
        Test(_gameManager->Model.LoadProgress());
    }
}

void PurchaseWait::Test(int progress) {
    // A raise under way still calls a wait that stopped during it.
    if (_gameManager == nullptr || !IsPurchasable(*_gameManager, *_model, progress)) {
        return;
    }
    // Stop clears the stored callback, so it is copied first. Stopping before the call makes it
    // run once for each Start and lets the callback start this wait again.
    const Ready ready = _onReady;
    Stop();
    ready();
}

void HiddenSiteWalls::Start(GameManager& gameManager, const PlaceWithWallsView& view, int area) {
    Stop();
    _gameManager = &gameManager;
    _view = &view;
    _area = area;
    // Clears the walls first, so that an unbought area shows no building site left over from
    // before.
    view.HideWallsHiddenState();
    if (IsAreaPurchased()) {
        view.UpdateWallsHiddenState(gameManager.Model.LoadLvl());
    }
    gameManager.LEVEL_CHANGED.Add(::Core::Delegate<void(int)>::Bind<&HiddenSiteWalls::OnLevelChanged>(this));
    gameManager.AREA_PURCHASED.Add(
        ::Core::Delegate<void(AreaController*)>::Bind<&HiddenSiteWalls::OnAreaPurchased>(this));
}

void HiddenSiteWalls::Stop() {
    if (_gameManager == nullptr) {
        return;
    }
    _gameManager->LEVEL_CHANGED.Remove(
        ::Core::Delegate<void(int)>::Bind<&HiddenSiteWalls::OnLevelChanged>(this));
    _gameManager->AREA_PURCHASED.Remove(
        ::Core::Delegate<void(AreaController*)>::Bind<&HiddenSiteWalls::OnAreaPurchased>(this));
    _gameManager = nullptr;
    _view = nullptr;
}

bool HiddenSiteWalls::IsAreaPurchased() const {
    const AreaController* area = _gameManager->FindArea(_area);
    return area != nullptr && area->Model().IsPurchased;
}

void HiddenSiteWalls::OnLevelChanged(int lvl) {
    // A raise under way still calls walls that stopped during it.
    if (_gameManager != nullptr && IsAreaPurchased()) {
        _view->UpdateWallsHiddenState(lvl);
    }
}

// The building site of a place in a newly bought area shows, for sale or not yet.
void HiddenSiteWalls::OnAreaPurchased(AreaController* area) {
    if (_gameManager == nullptr || area == nullptr || area->Number() != _area) {
        return;
    }
    // The event itself says that the area is bought, so only its number is compared and the
    // purchase is not looked up again.
    _view->UpdateWallsHiddenState(_gameManager->Model.LoadLvl());
}

} // namespace Game::Level::PayIn
