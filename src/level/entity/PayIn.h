#pragma once

// The pay-in steps every purchasable place shares. A place's states attach their own handler to
// the zone's PLAYER_ON_ITEM and call these steps from it, in this order:
//
//   purchase:  if (!PayIn::PayPurchasePortion(...)) return;   // nothing moved
//              <the place's effect of one step>
//              if (!PayIn::CompletePurchase(...)) return;     // price not paid yet
//              <the place's completion steps>
//
//   upgrade:   if (!PayIn::PayUpgradePortion(...)) return;
//              <the place's effect of one step>
//              if (!PayIn::CompleteUpgrade(...)) return;
//              <the place's completion steps>
//              model.SetChanged();
//
// The cash already paid into an unfinished purchase or upgrade is saved under "PricePaid" + ID,
// flushed together with the player's cash it came from, and read back when the place's model is
// built, so a half-paid zone asks only for the rest after a restart.

#include "core/Delegate.h"

#include <glm/vec3.hpp>

#include <string>
#include <string_view>

namespace Platform {
class Transform;
}

namespace Game {
class GameManager;
}

namespace Game::Domain {
class EntityModel;
class GameModel;
} // namespace Game::Domain

namespace Game::UI {
class EntityHudView;
class GameView;
} // namespace Game::UI

namespace Game::Level {

class AreaController;
class ItemController;
class PlaceWithWallsView;

namespace PayIn {

// At this saved progress and below, the player's guide trail leads to a newly opened zone.
inline constexpr int GuideTrailMaxProgress = 18;

// "PricePaid" + id.
std::string PricePaidKey(std::string_view id);
// The cash paid into the place's current purchase or upgrade; 0 when nothing is saved.
int LoadPricePaid(std::string_view id);
// Lowers what is left to pay by the saved paid cash: the purchase price while the place is not
// bought, the upgrade price once it is. Called once the model is built and its bought flag read.
void ApplyPricePaid(Domain::EntityModel& model);
// What a place that earns cash reads from the save once its model is built: the bought flag, the
// cash on its pile and what was paid into its current zone; then its label (if any) shows the model.
void LoadSavedPlace(const Domain::GameModel& game, Domain::EntityModel& model, UI::EntityHudView* label);

// Where the cash of a step flies to: the label, or the zone when the place has no label.
glm::vec3 LabelPosition(const UI::EntityHudView* label, const ItemController& zone);

// Opening a purchase zone (the entry of every ready-to-purchase state, after the state has
// attached its handler): the zone takes cash, the label shows its purchase face, the zone is
// offered, the camera shows the label and zooms in, and the player is held still.
void OpenPurchaseZone(GameManager& gameManager, const UI::GameView& gameView, ItemController& zone,
                      UI::EntityHudView* label);

// One portion of a purchase: at most GetAmount(cash, hotel level) of the player's cash goes
// into the price. The game model is announced and saved (with the paid record), the place's
// model announced, and FLY_TO_REMOVE_CASH raised toward `labelPosition`. False, with nothing
// changed, when the player has less than 1 cash. The last portion may take more than is left.
bool PayPurchasePortion(GameManager& gameManager, Domain::EntityModel& model, const ItemController& zone,
                        const glm::vec3& labelPosition);
// When the purchase price is paid: closes the zone, drops the paid record, saves and reads back
// the bought flag and announces the model. False while a price is left.
bool CompletePurchase(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone);

// Opening an upgrade zone (the entry of every update state, after the state has attached its
// handlers): the label shows its upgrade face and the upgrade test runs with the saved progress.
void OpenUpgradeZone(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                     UI::EntityHudView* label);
// The upgrade test: with an upgrade open at this progress the label shows, the zone takes cash
// (Duration 1) and is offered; otherwise the label hides, the zone is closed (Duration 0) and
// withdrawn. Answers whether the upgrade is open.
bool CheckIsUpdatable(GameManager& gameManager, const Domain::EntityModel& model, ItemController& zone,
                      UI::EntityHudView* label, int progress);
// One portion of an upgrade, as PayPurchasePortion; nothing moves while the upgrade is not open.
bool PayUpgradePortion(GameManager& gameManager, Domain::EntityModel& model, const ItemController& zone,
                       const glm::vec3& labelPosition);
// When the upgrade price is paid: closes the zone, drops the paid record, raises the level and
// saves it, recomputes the model and runs the upgrade test with the saved progress. The model is
// announced by the caller after its own completion steps. While a price is left it announces the
// model and answers false.
bool CompleteUpgrade(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                     UI::EntityHudView* label);

// Opening a zone that waits for a hotel level: the model is locked and announced, the label
// shows the level it waits for, and the zone is offered (it takes no cash).
void OpenLockedZone(GameManager& gameManager, Domain::EntityModel& model, ItemController& zone,
                    UI::EntityHudView* label);
// A step on a locked zone: the notice of the level needed rises over the zone, the player is
// held still, and the zone is offered again for the next visit.
void LockedStep(GameManager& gameManager, const Domain::EntityModel& model, ItemController& zone);

// The test of a place that waits for its area and for hotel progress: its area (the model's
// Area) is bought and the progress has reached the model's TargetPurchaseValue.
bool IsPurchasable(const GameManager& gameManager, const Domain::EntityModel& model, int progress);

// The hidden state's wait for the test above: from Start to Stop it runs the test again on every
// PROGRESS_CHANGED (with the new progress) and on every AREA_PURCHASED of the place's own area
// (with the saved progress), and calls `onReady` at the first pass. The owner's initialize state
// runs the test once itself at start-up. A hidden state holds one as a member.
class PurchaseWait {
public:
    using Ready = ::Core::Delegate<void()>;

    PurchaseWait() = default;
    PurchaseWait(const PurchaseWait&) = delete;
    PurchaseWait& operator=(const PurchaseWait&) = delete;
    ~PurchaseWait() { Stop(); }

    void Start(GameManager& gameManager, const Domain::EntityModel& model, Ready onReady);
    // Stops listening; an event raise already under way no longer reaches the owner.
    void Stop();

private:
    void OnProgressChanged(int progress);
    void OnAreaPurchased(AreaController* area);
    void Test(int progress);

    GameManager* _gameManager = nullptr;
    const Domain::EntityModel* _model = nullptr;
    Ready _onReady;
};

// The walls of a hidden place's building site: once the place's area is bought they show the site
// for the hotel level, and follow the level and the buying of the area while the place stays
// hidden. Stop (or the destructor) ends the listening; a raise under way no longer reaches it.
class HiddenSiteWalls {
public:
    HiddenSiteWalls() = default;
    HiddenSiteWalls(const HiddenSiteWalls&) = delete;
    HiddenSiteWalls& operator=(const HiddenSiteWalls&) = delete;
    ~HiddenSiteWalls() { Stop(); }

    // Hides the site's walls, shows them for the level if the area is bought, and starts listening.
    void Start(GameManager& gameManager, const PlaceWithWallsView& view, int area);
    void Stop();

private:
    bool IsAreaPurchased() const;
    void OnLevelChanged(int lvl);
    void OnAreaPurchased(AreaController* area);

    GameManager* _gameManager = nullptr;
    const PlaceWithWallsView* _view = nullptr;
    int _area = 0;
};

// The guide trail from the player to a new zone's label while the hotel is young (saved progress
// at most GuideTrailMaxProgress); switched off afterwards. Nothing without a player.
void UpdateGuideTrail(GameManager& gameManager, Platform::Transform* label);

} // namespace PayIn

} // namespace Game::Level
