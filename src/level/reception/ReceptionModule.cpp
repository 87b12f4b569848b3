/*
 * Runs customers and desk staff around the reception it creates. The customer flow event puts
 * desks in service, hires receptionists and fills the line. On a tick, a free desk in service
 * reserves a room and starts its spot's duration, which OnTick counts down for a staffed desk. A
 * finished spot sends the front customer to the room, adds the fee and refills the line. A
 * customer who leaves gives the view back to its pool, while the controller is kept for reuse.
 * Dispose undoes the subscriptions and hands the controllers to deferred deletion.
 */
#include "level/reception/ReceptionModule.h"

#include "core/Delegate.h"
#include "level/item/ItemReceptionController.h"
#include "level/reception/CustomerFlowTrigger.h"
#include "level/room/RoomController.h"
#include "level/toilet/ToiletController.h"
#include "level/unit/UnitStates.h"
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/random/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "ui/hud/ComponentPoolFactory.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Game::Level {

namespace {

// Moves the view and, when its agent is active, warps the agent too, so that both start from the
// same position.
void PlaceAt(UnitView& view, const glm::vec3& position) {
    view.SetPosition(position);
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent();
        agent != nullptr && agent->IsActiveAndEnabled()) {
        agent->Warp(position);
    }
}

} // namespace

ReceptionModule::ReceptionModule(ReceptionModuleView& view) : Module<ReceptionModuleView>(view) {}

ReceptionModule::~ReceptionModule() = default;

void ReceptionModule::Initialize() {
    // A hotel without a reception has no customers (test scenes of other parts).
    if (_view->ReceptionView == nullptr) {
        return;
    }
    // The life tokens let Dispose find out whether the view and its pools still exist before
    // touching them.
    _viewLife = _view->LifeToken();
    _customerPoolsLife.reserve(_view->Customers.size());
    for (UI::ComponentPoolFactory* pool : _view->Customers) {
        // A null pool gets an empty token, which counts as expired. This keeps the tokens at the
        // same indices as the view's pools.
        _customerPoolsLife.push_back(pool != nullptr ? pool->LifeToken() : std::weak_ptr<const void>());
    }
    if (_view->Receptionist != nullptr) {
        _receptionistPoolLife = _view->Receptionist->LifeToken();
    }
    GameManager& gameManager = *_gameManager;
    _reception = std::make_unique<ReceptionController>(*_view->ReceptionView, *_context);
    gameManager.Reception = _reception.get();
    Domain::ReceptionModel& model = _reception->Model();
    // Kept for comparison in OnObjectChanged, which the model also calls for changes that leave
    // the level alone, such as new cash.
    _receptionLvl = model.Lvl;
    // At most one customer per line place lives at a time.
    const std::size_t mostAlive = _reception->Line().PlaceUnitMap().size() * 2 + 1;
    _customers.reserve(mostAlive);
    // Customers made ahead for the line's first filling; the first tick makes the rest.
    MakeSpareCustomers(mostAlive);
    // Every look's pool holds as many customers as can be alive at once, made here at the load
    // rather than on a frame when the line first takes more of one look than its pool has held.
    for (UI::ComponentPoolFactory* pool : _view->Customers) {
        if (pool != nullptr) {
            pool->Reserve(static_cast<int>(mostAlive));
        }
    }
    _receptionists.reserve(_reception->Items().size());

    // The subscriptions come after the reception and the customer lists are ready, because the
    // handlers use them at once.
    CustomerFlowTrigger::OnCallCustomerFlow().Add(
        ::Core::Delegate<void()>::Bind<&ReceptionModule::OnCustomerFlowTrigger>(this));
    _observed = &model;
    model.AddObserver(this);
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&ReceptionModule::OnTick>(this));
}

// Desks start out of service, so until this event or a level change puts some in service, OnTick
// reserves no rooms.
void ReceptionModule::OnCustomerFlowTrigger() {
    if (_isDisposed || !_reception) {
        return;
    }
    UpdateReceptionistsCount();
    AddCustomerToLine();
}

void ReceptionModule::OnObjectChanged(::Core::IObservable& /*observable*/) {
    if (_isDisposed) {
        return;
    }
    const int lvl = _reception->Model().Lvl;
    if (lvl != _receptionLvl) {
        _receptionLvl = lvl;
        UpdateReceptionistsCount();
    }
}

// Brings desks and staff up to the model's counts. With three desks and a ReceptionistCount of 5,
// both counts become 3, and three desks are in service and staffed. With a ReceptionistCount of 0
// and an ItemsToShow of 1, one desk is in service without staff. Nothing is taken back: desks stay
// in service and a desk that has a receptionist keeps that one.
void ReceptionModule::UpdateReceptionistsCount() {
    Domain::ReceptionModel& model = _reception->Model();
    std::vector<ReceptionController::Desk>& desks = _reception->Desks();
    const int count = static_cast<int>(desks.size());
    if (model.ReceptionistCount >= 1) {
        model.ReceptionistCount = std::min(model.ReceptionistCount, count);
        model.ItemsToShow = model.ReceptionistCount;
    }
    for (int i = 0; i < std::min(model.ItemsToShow, count); ++i) {
        desks[static_cast<std::size_t>(i)].inService = true;
    }
    for (int i = 0; i < model.ReceptionistCount; ++i) {
        ReceptionController::Desk& desk = desks[static_cast<std::size_t>(i)];
        if (desk.receptionist == nullptr) {
            // From here on OnTick counts this desk down, so its spot leaves the items that the
            // game manager holds. A service already begun goes on from its remaining duration.
            _gameManager->RemoveItem(desk.spot);
            CreateReceptionist(desk);
        }
    }
}

void ReceptionModule::CreateReceptionist(ReceptionController::Desk& desk) {
    UI::ComponentPoolFactory* pool = _view->Receptionist;
    UnitView* view = pool != nullptr ? pool->Get<UnitView>() : nullptr;
    if (view == nullptr) {
        Platform::Log::Error("The reception module view " + _view->gameObject().Path() +
                             " has no receptionist to hire: its Receptionist pool is missing or empty");
        return;
    }
    auto receptionist = std::make_unique<UnitController>(*view, 0, *_context);
    PlaceAt(*view, desk.spot->Transform().Position());
    receptionist->SwitchToState(std::make_unique<UnitReceptionState>());
    // The desk only points at the receptionist; _receptionists owns it. The pointer is taken
    // before the move empties the local one.
    desk.receptionist = receptionist.get();
    _receptionists.push_back(std::move(receptionist));
}

// Gives null for a look outside the list as well as for an empty slot, so callers need a single
// check.
UI::ComponentPoolFactory* ReceptionModule::CustomerPool(int look) const {
    const auto& pools = _view->Customers;
    return look >= 0 && look < static_cast<int>(pools.size()) ? pools[static_cast<std::size_t>(look)]
                                                              : nullptr;
}

// Fills the empty places from the front. CreateCustomer writes into existing entries and adds
// none, so the loop's references stay valid. A place for which no customer could be made stays
// empty until a later call tries again.
void ReceptionModule::AddCustomerToLine() {
    for (auto& [place, unit] : _reception->Line().PlaceUnitMap()) {
        if (unit == nullptr) {
            CreateCustomer(*place);
        }
    }
}

void ReceptionModule::CreateCustomer(Platform::Transform& place) {
    const Platform::Transform* spawn = _levelView->UnitSpawnPoint();
    const glm::vec3 start = spawn != nullptr ? spawn->Position() : glm::vec3(0.0f);
    // The look chooses the pool. If it has no pool, or the pool gives no view, the error is logged
    // and the place stays empty.
    const int look = Platform::Random::Range(0, static_cast<int>(_view->Customers.size()));
    UI::ComponentPoolFactory* pool = CustomerPool(look);
    UnitView* view = pool != nullptr ? pool->Get<UnitView>() : nullptr;
    if (view == nullptr) {
        Platform::Log::Error("The reception module view " + _view->gameObject().Path() +
                             " has no customer of look " + std::to_string(look));
        return;
    }
    const int frame = Platform::Time::FrameCount();
    // Controllers are taken in order of preference: one who left in an earlier frame, one made
    // ahead, then a new one. A customer who left in frame 100 can be taken from frame 101 on.
    // Checking the front is enough, since the others left no earlier.
    if (!_spareCustomers.empty() && _spareCustomers.front().leftInFrame < frame) {
        // The one who left first: the list is in the order they left.
        std::unique_ptr<UnitController> customer = std::move(_spareCustomers.front().customer);
        _spareCustomers.pop_front();
        customer->Reuse(*view, look);
        _customers.push_back(std::move(customer));
    } else if (!_madeAhead.empty()) {
        std::unique_ptr<UnitController> customer = std::move(_madeAhead.back());
        _madeAhead.pop_back();
        customer->Reuse(*view, look);
        _customers.push_back(std::move(customer));
    } else {
        _customers.push_back(std::make_unique<UnitController>(*view, look, *_context));
    }
    UnitController& created = *_customers.back();
    // The view is put at the spawn point before the walk state starts, so the walk to the place
    // begins there and not where a reused view was last.
    PlaceAt(*view, start);
    created.SwitchToState(std::make_unique<UnitWalkState>(place.Position()));
    // Added each time a customer is taken into use and removed in OnCustomerRemove, so a reused
    // controller does not collect several subscriptions.
    created.ON_REMOVE.Add(
        ::Core::Delegate<void(UnitController*)>::Bind<&ReceptionModule::OnCustomerRemove>(this));
    _reception->Line().SetCustomer(&place, &created);
}

// The total counts customers in use, spare and made ahead, and only the shortfall is made. With 11
// on hand and a total of 29, 18 are made; with enough on hand, none. The comparison before
// subtracting keeps the unsigned difference from wrapping.
void ReceptionModule::MakeSpareCustomers(std::size_t total) {
    const std::size_t had = _customers.size() + _spareCustomers.size() + _madeAhead.size();
    _madeAhead.reserve(_madeAhead.size() + (total > had ? total - had : 0));
    for (std::size_t made = had; made < total; ++made) {
        _madeAhead.push_back(std::make_unique<UnitController>(*_context));
    }
    _spareCustomers.reserve(total);
}

std::size_t ReceptionModule::MostCustomersAlive() const {
    // In line, in or on the way to a room (a guest each), in a toilet block's cabins or line,
    // and as many again walking between them or out.
    const GameManager& gameManager = *_gameManager;
    std::size_t places = _reception->Line().PlaceUnitMap().size() + gameManager.Rooms.size();
    for (const ToiletController* toilet : gameManager.Toilets) {
        places +=
            static_cast<std::size_t>(toilet->CabinesMap().Count()) + toilet->Line().PlaceUnitMap().size();
    }
    // Five line places, four rooms and one toilet block with two cabins and three line places make
    // 14 places, so the result is 29.
    return places * 2 + 1;
}

void ReceptionModule::OnTick() {
    if (_isDisposed || !_reception) {
        return;
    }
    if (!_spareCustomersMade) {
        // The rooms and toilet blocks exist from the first frame on.
        _spareCustomersMade = true;
        MakeSpareCustomers(MostCustomersAlive());
    }
    GameManager& gameManager = *_gameManager;
    std::vector<ReceptionController::Desk>& desks = _reception->Desks();
    const float proceedTime = _reception->Model().UnitProceedTime;
    // By index: serving a desk changes no desk list, and nothing here allocates. Reserving only
    // takes rooms off offer, so once no room is free none is for the rest of the frame: the rooms
    // are searched at most once for all the desks, not once a desk.
    bool roomsLeft = true;
    for (std::size_t i = 0; i < desks.size() && roomsLeft; ++i) {
        ReceptionController::Desk& desk = desks[i];
        // A desk that holds a room is still being served; a second reservation would overwrite the
        // first and leave that room unavailable.
        if (!desk.inService || desk.room != nullptr) {
            continue;
        }
        RoomController* room = gameManager.FindAvailableRoom();
        if (room == nullptr) {
            roomsLeft = false;
            continue;
        }
        // Taken off offer at once, so that the search for the next desk does not find the same
        // room.
        room->IsAvailable = false;
        desk.room = room;
        Domain::ItemModel& spot = desk.spot->Model();
        // Duration is what remains and DurationNominal the full length; both are set before the
        // spot can be worked on.
        spot.Duration = proceedTime;
        spot.DurationNominal = proceedTime;
        spot.SetChanged();
        // One subscription per service: OnItemFinished removes it before the desk can reserve
        // again.
        desk.spot->ITEM_FINISHED.Add(
            ::Core::Delegate<void(ItemController*)>::Bind<&ReceptionModule::OnItemFinished>(this));
        // Without a receptionist the spot goes to the game manager's items; with one, the loop
        // below does the work.
        if (desk.receptionist == nullptr) {
            gameManager.AddItem(desk.spot);
        }
    }
    // A loop of its own, so staffed desks count down even when no room is left to reserve. A desk
    // that reserved in this tick already loses this frame's time: with a proceed time of 2 and
    // frames of 0.5, it finishes on the fourth tick, counting the reserving one.
    for (std::size_t i = 0; i < desks.size(); ++i) {
        ReceptionController::Desk& desk = desks[i];
        if (desk.receptionist == nullptr || desk.room == nullptr) {
            continue;
        }
        Domain::ItemModel& spot = desk.spot->Model();
        spot.Duration -= Platform::Time::DeltaTime();
        spot.SetChanged();
        if (spot.Duration <= 0.0f) {
            desk.spot->FireItemFinished();
        }
    }
}

void ReceptionModule::OnItemFinished(ItemController* item) {
    if (_isDisposed || item == nullptr) {
        return;
    }
    for (ReceptionController::Desk& desk : _reception->Desks()) {
        if (desk.spot != item) {
            continue;
        }
        desk.spot->ITEM_FINISHED.Remove(
            ::Core::Delegate<void(ItemController*)>::Bind<&ReceptionModule::OnItemFinished>(this));
        RoomController* room = desk.room;
        // Cleared before the customer is sent, so the desk can reserve again on the next tick
        // whether or not anyone was in line. With an empty line it simply runs through the service
        // time again.
        desk.room = nullptr;
        OnCustomerWalkIn(room);
        return;
    }
}

void ReceptionModule::OnCustomerWalkIn(RoomController* room) {
    if (room == nullptr) {
        return;
    }
    LineController& line = _reception->Line();
    UnitController* customer = line.GetFirstCustomer();
    if (customer == nullptr) {
        // Nobody to send: the room is given back instead of staying reserved for nobody.
        room->IsAvailable = true;
        return;
    }
    GameManager& gameManager = *_gameManager;
    // The area and the room mapping are written before the switch, so they are in place when the
    // walk to the room starts.
    customer->Area = room->Model().Area;
    gameManager.CustomerRoomMap[customer] = room;
    customer->SwitchToState(std::make_unique<UnitWalkToRoomState>());
    // Drops the customer just sent and moves the others up. It has to come after the front
    // customer is read and before AddCustomerToLine, which fills the place freed at the end.
    line.RearrangeCustomersLine();

    Domain::ReceptionModel& model = _reception->Model();
    model.Cash += room->Model().EntranceFee;
    // This also calls the module's own OnObjectChanged, which does nothing here because the level
    // is the same.
    model.SetChanged();
    gameManager.Model.SavePlaceCash(model.ID, model.Cash);
    AddCustomerToLine();
}

// Retires a customer who is done: stops listening, disposes the controller, forgets the room
// mapping and releases the view. A controller not found in _customers is ignored, so a repeated
// call for the same customer has no effect.
void ReceptionModule::OnCustomerRemove(UnitController* customer) {
    if (_isDisposed || customer == nullptr) {
        return;
    }
    const auto found = std::find_if(_customers.begin(), _customers.end(),
                                    [customer](const auto& each) { return each.get() == customer; });
    if (found == _customers.end()) {
        return;
    }
    customer->ON_REMOVE.Remove(
        ::Core::Delegate<void(UnitController*)>::Bind<&ReceptionModule::OnCustomerRemove>(this));
    customer->Dispose();
    _gameManager->CustomerRoomMap.Remove(customer);
    UnitView& view = customer->View();
    // The view's Index is the look it was created with, and so leads back to the pool it came
    // from.
    const int look = view.Index;
    if (UI::ComponentPoolFactory* pool = CustomerPool(look);
        pool != nullptr && look < static_cast<int>(_customerPoolsLife.size()) &&
        !_customerPoolsLife[static_cast<std::size_t>(look)].expired()) {
        pool->Release(view);
    }
    // The customer's own walk is still running the tick that removed it: it is kept, and taken
    // again from the next frame on.
    std::unique_ptr<UnitController> owned = std::move(*found);
    _customers.erase(found);
    // The frame number is what keeps CreateCustomer from reusing this controller while it is still
    // running its tick.
    _spareCustomers.push_back({std::move(owned), Platform::Time::FrameCount()});
}

// Also works when Initialize returned early: the lists are then empty, the tokens count as expired
// and _reception is null. The flag is set first so that handlers called during the teardown return
// at once.
void ReceptionModule::Dispose() {
    _isDisposed = true;
    if (Domain::ReceptionModel* model = _observed.Get()) {
        model->RemoveObserver(this);
    }
    _observed = nullptr;
    if (::Core::Timer* timer = _timer.Get()) {
        timer->TICK.Remove(::Core::Delegate<void()>::Bind<&ReceptionModule::OnTick>(this));
    }
    for (auto& receptionist : _receptionists) {
        receptionist->Dispose();
        Platform::DeferDelete(std::move(receptionist));
    }
    _receptionists.clear();
    // The scene may have destroyed the view already. Its pools are then out of reach too, so both
    // the view's token and the pool's own are checked before instances are released.
    const bool viewAlive = !_viewLife.expired();
    if (viewAlive && !_receptionistPoolLife.expired()) {
        _view->Receptionist->ReleaseAllInstances();
    }
    GameManager* gameManager = _gameManager.Get();
    for (auto& customer : _customers) {
        customer->Dispose();
        if (gameManager != nullptr) {
            gameManager->CustomerRoomMap.Remove(customer.get());
        }
        Platform::DeferDelete(std::move(customer));
    }
    _customers.clear();
    // Spare customers were disposed when they left, and those made ahead were never put to use, so
    // both are only handed over for deletion.
    for (; !_spareCustomers.empty(); _spareCustomers.pop_front()) {
        Platform::DeferDelete(std::move(_spareCustomers.front().customer));
    }
    for (auto& customer : _madeAhead) {
        Platform::DeferDelete(std::move(customer));
    }
    _madeAhead.clear();
    for (std::size_t i = 0; viewAlive && i < _customerPoolsLife.size(); ++i) {
        if (!_customerPoolsLife[i].expired()) {
            _view->Customers[i]->ReleaseAllInstances();
        }
    }
    // The event is static and outlives this module; a delegate left in it would call into a
    // destroyed object.
    CustomerFlowTrigger::OnCallCustomerFlow().Remove(
        ::Core::Delegate<void()>::Bind<&ReceptionModule::OnCustomerFlowTrigger>(this));
    if (_reception) {
        for (ReceptionController::Desk& desk : _reception->Desks()) {
            // Done for all desks, since a service may be under way at any of them when the module
            // ends.
            desk.spot->ITEM_FINISHED.Remove(
                ::Core::Delegate<void(ItemController*)>::Bind<&ReceptionModule::OnItemFinished>(this));
            if (gameManager != nullptr) {
                gameManager->RemoveItem(desk.spot);
            }
            // The receptionists were handed to deferred deletion above, so the desks must not keep
            // pointing at them.
            desk.receptionist = nullptr;
        }
        _reception->Dispose();
        // Cleared only while it still points at this reception, so one registered by another
        // module is left in place.
        if (gameManager != nullptr && gameManager->Reception == _reception.get()) {
            gameManager->Reception = nullptr;
        }
        Platform::DeferDelete(std::move(_reception));
    }
}

} // namespace Game::Level
