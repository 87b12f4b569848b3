#pragma once

#include "config/GameConfig.h"
#include "core/collections/Dictionary.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/timer/Timer.h"
#include "domain/EntityModel.h"
#include "game/manager/GameManager.h"
#include "level/cash/CashController.h"
#include "level/cash/CashModuleView.h"
#include "level/cash/CashPileController.h"
#include "level/cash/CashPileView.h"
#include "modules/Module.h"

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Game::Level {

class ItemController;

// The cash of the hotel's places as notes: a pile beside the reception, every room and every
// toilet block follows the cash the place holds, the player collects a whole pile by coming
// close to it (the notes fly to the player), and every pay-in portion sends a note from the
// player to the zone, at most one per 0.1 s. The notes only show what the models hold.
class CashModule final : public Module<CashModuleView> {
public:
    static constexpr float _heightAbovePile = 3.0f;
    static constexpr float _heightAbovePlayer = 1.5f;
    static constexpr float _cashFlyToRemoveRate = 0.1f;
    static constexpr float _checkPlayerOnItemRate = 0.1f;

    explicit CashModule(CashModuleView& view);
    ~CashModule() override;

    void Initialize() override;
    void Dispose() override;

    // Follows the place's cash on the pile and offers the pile's collection spot.
    void AddCashPile(CashPileView& view, ItemController& itemCashPile, Domain::EntityModel& model);
    // A note from the pool at the position, with no state yet; null when the pool gives none.
    CashController* Cash(const glm::vec3& position);

    // The piles, in the order they were added.
    const ::Core::Dictionary<CashPileView*, std::unique_ptr<CashPileController>>& CashPiles() const {
        return _cashPilesMap;
    }
    // The notes flying to the player, in the order they left their piles.
    const std::vector<CashController*>& TempCashes() const { return _tempCashes; }
    // The notes flying from the player to pay-in zones, in the order they left.
    const std::vector<CashController*>& RemoveCashes() const { return _removeCashes; }

private:
    void CashFlyToPile(CashPileView* pile, glm::vec3 position);
    void CashFlyToPlayer(CashPileView* pile, int index);
    void CashFlyToRemove(glm::vec3 endPosition);
    void OnRemoveCash(CashController* cash);
    void OnTick();
    void PlayerOnItem(CashPileView* view);
    // Ends the note's journey: it leaves every list and goes back to the pool.
    void EndNote(CashController& cash, bool release);
    // Whether the pool's template is a cash note, and the content problem when it is not.
    bool HasNote() const;
    std::string NoNoteProblem() const;

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<Config::GameConfig> _config{this};

    ::Core::Dictionary<CashPileView*, std::unique_ptr<CashPileController>> _cashPilesMap;
    ::Core::Dictionary<ItemController*, CashPileView*> _itemsMap;
    std::vector<CashController*> _tempCashes;
    // Unlike the piles and the player's notes, nothing else holds these; kept so that the end of
    // the module ends them too.
    std::vector<CashController*> _removeCashes;
    // Every live note: the module owns them.
    std::vector<std::unique_ptr<CashController>> _notes;
    // Notes whose journeys ended, with the frame they ended in. One is taken again for a new
    // journey from the next frame on (the state that ended it may still be running its tick), so
    // notes flying to and fro cost no allocation once there have been enough of them.
    struct SpareNote {
        std::unique_ptr<CashController> note;
        int endedInFrame = 0;
    };
    std::vector<SpareNote> _spareNotes;
    // The store key of a collected pile's cash, composed here so that it keeps its capacity.
    std::string _cashKey;
    float _cashFlyToRemoveTimer = 0.0f;
    float _checkPlayerOnItemTime = 0.0f;
    float _cashPileRadius = 0.0f;
    // The module view and its pool are on the start scene, which may end before the module
    // when the game closes.
    std::weak_ptr<const void> _viewLife;
    bool _isDisposed = false;
    // The pool gave no note once; the problem has been reported.
    bool _noNotes = false;
};

} // namespace Game::Level
