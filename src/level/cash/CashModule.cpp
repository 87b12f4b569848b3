/*
 * Turns the cash of the hotel's places into flying notes and moves a pile's money to the player.
 * Pile views ask for notes through their events, Cash() takes a view from the pool, and the note's
 * REMOVE_CASH leads to EndNote, which returns the view and keeps the controller as a spare.
 * Separately, OnTick looks for the player near a collection spot and PlayerOnItem transfers the
 * sum in the models. _notes owns the notes under way, while the piles and the two flight lists
 * hold plain pointers to them.
 */
#include "level/cash/CashModule.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/reception/ReceptionController.h"
#include "level/room/RoomController.h"
#include "level/toilet/ToiletController.h"
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/time/Time.h"
#include "ui/hud/GameView.h"

#include <algorithm>

namespace Game::Level {

namespace {

// Room for the notes in flight before a list has to grow.
constexpr std::size_t NotesInFlight = 64;

// Does nothing when the note is not in the list, so EndNote can call it on both flight lists
// without knowing which one holds the note.
void Erase(std::vector<CashController*>& list, const CashController* cash) {
    const auto found = std::find(list.begin(), list.end(), cash);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace

CashModule::CashModule(CashModuleView& view) : Module<CashModuleView>(view) {}

CashModule::~CashModule() = default;

void CashModule::Initialize() {
    // Taken before any pile is added: until then the token counts as expired, and Cash() would
    // give no notes.
    _viewLife = _view->LifeToken();
    _cashPileRadius = _config->CashPileRadius;
    GameManager& gameManager = *_gameManager;
    struct Place {
        CashPileView* pile;
        ItemController* spot;
        Domain::EntityModel* model;
    };
    std::vector<Place> places;
    if (ReceptionController* reception = gameManager.Reception) {
        places.push_back({reception->View().CashPile(), reception->ItemCashPile(), &reception->Model()});
    }
    for (RoomController* room : gameManager.Rooms) {
        places.push_back({room->View().CashPile(), room->ItemCashPile(), &room->Model()});
    }
    for (ToiletController* toilet : gameManager.Toilets) {
        places.push_back({toilet->View().CashPile(), toilet->ItemCashPile(), &toilet->Model()});
    }
    // A place needs both a pile and a collection spot; one without either is dropped here, before
    // the loop below dereferences them.
    std::erase_if(places, [](const Place& place) { return place.pile == nullptr || place.spot == nullptr; });
    // Piles are drawn with notes: a hotel with piles does not start without them. (A hotel
    // without piles only misses the pay-in notes, which Cash() reports.)
    if (!places.empty() && !HasNote()) {
        throw Platform::ContentError({NoNoteProblem()});
    }

    _tempCashes.reserve(NotesInFlight);
    _removeCashes.reserve(NotesInFlight);
    _notes.reserve(NotesInFlight * 4);
    _spareNotes.reserve(NotesInFlight);
    for (const Place& place : places) {
        AddCashPile(*place.pile, *place.spot, *place.model);
    }
    // Subscribed last, so the content error above leaves no handler behind.
    gameManager.FLY_TO_REMOVE_CASH.Add(
        ::Core::Delegate<void(glm::vec3)>::Bind<&CashModule::CashFlyToRemove>(this));
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&CashModule::OnTick>(this));
}

bool CashModule::HasNote() const {
    const Platform::GameObject* note = _view->Template();
    return note != nullptr && note->GetComponent<CashView>() != nullptr;
}

std::string CashModule::NoNoteProblem() const {
    return UI::GameView::SceneFileOf(_view->gameObject()) + ": " + _view->gameObject().Path() +
           ": CashModuleView._template: " +
           (_view->Template() == nullptr ? "no cash note" : "the cash note has no CashView");
}

void CashModule::AddCashPile(CashPileView& view, ItemController& itemCashPile, Domain::EntityModel& model) {
    // The first place keeps the pile. Returning here also keeps the second place's spot out of
    // _itemsMap, so OnTick does not collect there.
    if (_cashPilesMap.TryGetValue(&view) != nullptr) {
        Platform::Log::Error("The cash pile " + view.gameObject().Path() + " is the pile of two places; " +
                             model.ID + " is left without one");
        return;
    }
    view.CASH_FLY_TO_PILE.Add(
        ::Core::Delegate<void(CashPileView*, glm::vec3)>::Bind<&CashModule::CashFlyToPile>(this));
    view.CASH_FLY_TO_PLAYER.Add(
        ::Core::Delegate<void(CashPileView*, int)>::Bind<&CashModule::CashFlyToPlayer>(this));
    // The handlers above are in place before the controller gives the view its model, so a note
    // the view asks for at that moment is not missed.
    _cashPilesMap.Add(&view, std::make_unique<CashPileController>(view, model));
    _itemsMap.Set(&itemCashPile, &view);
    _gameManager->AddItem(&itemCashPile);
}

// The caller must start a flight and add the REMOVE_CASH handler itself; the note is already owned
// by _notes when it is returned.
CashController* CashModule::Cash(const glm::vec3& position) {
    if (_viewLife.expired() || _noNotes) {
        return nullptr;
    }
    CashView* view = _view->Get<CashView>();
    if (view == nullptr) {
        // Said once: a hotel without notes plays on without showing them.
        _noNotes = true;
        Platform::Log::Error(NoNoteProblem());
        return nullptr;
    }
    const int frame = Platform::Time::FrameCount();
    // Testing the front alone is enough: if the oldest spare ended in this frame, so did the rest.
    // A note that ended in frame 100 is taken from frame 101 on.
    if (!_spareNotes.empty() && _spareNotes.front().endedInFrame < frame) {
        // The oldest spare: the list is in the order the notes ended.
        std::unique_ptr<CashController> note = std::move(_spareNotes.front().note);
        _spareNotes.erase(_spareNotes.begin());
        note->Reuse(*view, position);
        _notes.push_back(std::move(note));
    } else {
        _notes.push_back(std::make_unique<CashController>(*view, position, *_context));
    }
    return _notes.back().get();
}

void CashModule::CashFlyToPile(CashPileView* pile, glm::vec3 position) {
    if (_isDisposed || pile == nullptr) {
        return;
    }
    // The note appears above the pile and flies down to the position the pile asked for.
    CashController* cash = Cash(pile->transform().Position() + glm::vec3(0.0f, _heightAbovePile, 0.0f));
    if (cash == nullptr) {
        return;
    }
    cash->FlyToPile(position);
    // The pile's list holds a plain pointer; its order matters, because CashFlyToPlayer picks
    // notes by index.
    pile->Cashes().push_back(cash);
    cash->REMOVE_CASH.Add(::Core::Delegate<void(CashController*)>::Bind<&CashModule::OnRemoveCash>(this));
}

void CashModule::CashFlyToPlayer(CashPileView* pile, int index) {
    if (_isDisposed || pile == nullptr) {
        return;
    }
    std::vector<CashController*>& cashes = pile->Cashes();
    if (index < 0 || index >= static_cast<int>(cashes.size())) {
        return;
    }
    const auto at = cashes.begin() + index;
    CashController* cash = *at;
    cash->FlyToPlayer();
    // Taken out of the pile as the flight starts, so the indexes of the notes behind it drop by
    // one. The REMOVE_CASH handler from CashFlyToPile stays and ends this flight too.
    cashes.erase(at);
    _tempCashes.push_back(cash);
}

void CashModule::CashFlyToRemove(glm::vec3 endPosition) {
    if (_isDisposed) {
        return;
    }
    // Time adds up only over calls of this method. With calls 0.04 s apart the sum goes 0.04,
    // 0.08, 0.12: the third sends a note, and the surplus 0.02 is dropped by the reset.
    _cashFlyToRemoveTimer += Platform::Time::DeltaTime();
    if (_cashFlyToRemoveTimer < _cashFlyToRemoveRate) {
        return;
    }
    _cashFlyToRemoveTimer = 0.0f;
    const PlayerController* player = _gameManager->Player;
    if (player == nullptr) {
        return;
    }
    CashController* cash =
        Cash(player->View().transform().Position() + glm::vec3(0.0f, _heightAbovePlayer, 0.0f));
    if (cash == nullptr) {
        return;
    }
    cash->FlyToRemove(endPosition);
    cash->REMOVE_CASH.Add(::Core::Delegate<void(CashController*)>::Bind<&CashModule::OnRemoveCash>(this));
    _removeCashes.push_back(cash);
}

void CashModule::OnRemoveCash(CashController* cash) {
    if (_isDisposed || cash == nullptr) {
        return;
    }
    EndNote(*cash, true);
}

void CashModule::EndNote(CashController& cash, bool release) {
    // Taken off before the note becomes a spare, so that its next journey adds the handler afresh.
    cash.REMOVE_CASH.Remove(::Core::Delegate<void(CashController*)>::Bind<&CashModule::OnRemoveCash>(this));
    if (release && !_viewLife.expired() && cash.IsViewAlive()) {
        // A view that went with its scene must not reach the pool, hence the test of both the
        // module's view and the note's.
        _view->Release(cash.View());
    }
    cash.Dispose();
    // A note is in at most one of these lists. The piles are not searched, since CashFlyToPlayer
    // has already taken the note out of its pile.
    Erase(_tempCashes, &cash);
    Erase(_removeCashes, &cash);
    const auto owned =
        std::find_if(_notes.begin(), _notes.end(), [&cash](const auto& note) { return note.get() == &cash; });
    if (owned != _notes.end()) {
        // The note's own flight is still running the tick that ended it: it is kept, and taken
        // again from the next frame on.
        std::unique_ptr<CashController> note = std::move(*owned);
        _notes.erase(owned);
        _spareNotes.push_back({std::move(note), Platform::Time::FrameCount()});
    }
}

void CashModule::OnTick() {
    if (_isDisposed) {
        return;
    }
    const float now = Platform::Time::SinceStart();
    if (now < _checkPlayerOnItemTime) {
        return;
    }
    // Counted from the present time: a check at 5.00 s allows the next from 5.10 s, and a long
    // frame is not made up for by extra checks.
    _checkPlayerOnItemTime = now + _checkPlayerOnItemRate;
    const PlayerController* player = _gameManager->Player;
    if (player == nullptr) {
        return;
    }
    const glm::vec3 position = player->View().transform().Position();
    for (const auto& [item, pile] : _itemsMap) {
        // The distance includes height, and a player exactly at the radius does not collect yet.
        if (glm::distance(item->Transform().Position(), position) < _cashPileRadius) {
            PlayerOnItem(pile);
        }
    }
}

void CashModule::PlayerOnItem(CashPileView* view) {
    std::unique_ptr<CashPileController>* pile = _cashPilesMap.TryGetValue(view);
    if (pile == nullptr) {
        return;
    }
    Domain::EntityModel& model = (*pile)->Model();
    const int amount = model.Cash;
    // A player standing at an empty pile stops here, so the repeated checks do not save the game
    // each time.
    if (amount < 1) {
        return;
    }
    Domain::GameModel& game = _gameManager->Model;
    // With 40 at the place and 100 with the player, this leaves 0 and 140.
    model.Cash = 0;
    game.Cash += amount;
    // The pile's 0 waits in the store for the game model's save, whose one flush writes both:
    // the money is on disk either at the place or with the player, never lost between them.
    Platform::KeyValueStore::Current().SetInt(Domain::GameModel::PlaceCashKey(model.ID, _cashKey), 0);
    game.Save();
    // Both models hold their final sums, already saved, before either change is signalled.
    model.SetChanged();
    game.SetChanged();
}

// A second call does nothing. The game manager, the timer and the views may each be gone by now,
// so each is tested before use.
void CashModule::Dispose() {
    if (_isDisposed) {
        return;
    }
    _isDisposed = true;
    GameManager* gameManager = _gameManager.Get();
    if (gameManager != nullptr) {
        gameManager->FLY_TO_REMOVE_CASH.Remove(
            ::Core::Delegate<void(glm::vec3)>::Bind<&CashModule::CashFlyToRemove>(this));
    }
    if (::Core::Timer* timer = _timer.Get()) {
        timer->TICK.Remove(::Core::Delegate<void()>::Bind<&CashModule::OnTick>(this));
    }
    for (auto& [view, pile] : _cashPilesMap) {
        // Without its view a pile has no events left to leave and no list to clear.
        if (!pile->IsViewAlive()) {
            continue;
        }
        view->CASH_FLY_TO_PILE.Remove(
            ::Core::Delegate<void(CashPileView*, glm::vec3)>::Bind<&CashModule::CashFlyToPile>(this));
        view->CASH_FLY_TO_PLAYER.Remove(
            ::Core::Delegate<void(CashPileView*, int)>::Bind<&CashModule::CashFlyToPlayer>(this));
        // These pointers would dangle once the notes below are deleted.
        view->Cashes().clear();
        pile->Dispose();
    }
    // Every note, lying or flying anywhere, ends here; the pool takes its views back at once.
    for (auto& note : _notes) {
        note->REMOVE_CASH.Remove(
            ::Core::Delegate<void(CashController*)>::Bind<&CashModule::OnRemoveCash>(this));
        note->Dispose();
        // Deletion is put off because a note's own code may still be running further up the call.
        Platform::DeferDelete(std::move(note));
    }
    _notes.clear();
    for (SpareNote& spare : _spareNotes) {
        Platform::DeferDelete(std::move(spare.note));
    }
    _spareNotes.clear();
    _tempCashes.clear();
    _removeCashes.clear();
    if (!_viewLife.expired()) {
        // Comes after the notes are disposed, so no state still works on a view that is back in
        // the pool.
        _view->ReleaseAllInstances();
    }
    if (gameManager != nullptr) {
        for (const auto& [item, pile] : _itemsMap) {
            // The spots must be withdrawn while _itemsMap still lists them.
            gameManager->RemoveItem(item);
        }
    }
    _itemsMap.Clear();
    // Destroys the pile controllers, which this map owns.
    _cashPilesMap.Clear();
}

} // namespace Game::Level
