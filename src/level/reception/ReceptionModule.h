#pragma once

#include "core/collections/RingQueue.h"
#include "core/injection/Context.h"
#include "core/injection/Inject.h"
#include "core/observable/Observable.h"
#include "core/timer/Timer.h"
#include "game/manager/GameManager.h"
#include "level/LevelView.h"
#include "level/reception/ReceptionController.h"
#include "level/reception/ReceptionModuleView.h"
#include "level/unit/UnitController.h"
#include "modules/Module.h"

#include <memory>
#include <vector>

namespace Game::Level {

class ItemController;
class RoomController;

// The reception and its customers: once the customer flow is called it keeps the line full from
// the spawn point, reserves a free room for every desk in service, counts the desks served by
// receptionists down, and hands the front customer over to the reserved room, whose entrance fee
// goes to the reception. The reception's level decides how many desks are in service and how
// many of them have a receptionist.
class ReceptionModule final : public Module<ReceptionModuleView>, private ::Core::IObserver {
public:
    explicit ReceptionModule(ReceptionModuleView& view);
    ~ReceptionModule() override;

    void Initialize() override;
    void Dispose() override;

    ReceptionController* Reception() const { return _reception.get(); }
    // The live customers, in the order they were made.
    const std::vector<std::unique_ptr<UnitController>>& Customers() const { return _customers; }
    // The receptionists, in desk order.
    const std::vector<std::unique_ptr<UnitController>>& Receptionists() const { return _receptionists; }

private:
    void OnCustomerFlowTrigger();
    void OnObjectChanged(::Core::IObservable& observable) override;
    void OnTick();
    void OnItemFinished(ItemController* item);
    void OnCustomerRemove(UnitController* customer);

    void UpdateReceptionistsCount();
    void CreateReceptionist(ReceptionController::Desk& desk);
    void AddCustomerToLine();
    void CreateCustomer(Platform::Transform& place);
    // Customers made ahead until `total` are alive, spare or made; the most that can be alive at once.
    void MakeSpareCustomers(std::size_t total);
    std::size_t MostCustomersAlive() const;
    void OnCustomerWalkIn(RoomController* room);
    UI::ComponentPoolFactory* CustomerPool(int look) const;

    Injection::Inject<::Core::Timer> _timer{this};
    Injection::Inject<Injection::Context> _context{this};
    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<LevelView> _levelView{this};

    std::unique_ptr<ReceptionController> _reception;
    ::Core::ModelRef<Domain::ReceptionModel> _observed;
    std::vector<std::unique_ptr<UnitController>> _customers;
    // Customers who walked out, with the frame they left in. One is taken again for a new
    // customer from the next frame on (its walk may still be running the tick that removed it);
    // until one is, those made ahead at the load and in the first frame serve (as many as can be
    // alive at once), so the line refilling costs no allocation.
    struct SpareCustomer {
        std::unique_ptr<UnitController> customer;
        int leftInFrame = 0;
    };
    ::Core::RingQueue<SpareCustomer> _spareCustomers;
    std::vector<std::unique_ptr<UnitController>> _madeAhead;
    bool _spareCustomersMade = false;
    std::vector<std::unique_ptr<UnitController>> _receptionists;
    // The module view and its pools go with the hotel's scene, which may end before the module
    // when the game closes.
    std::weak_ptr<const void> _viewLife;
    std::vector<std::weak_ptr<const void>> _customerPoolsLife;
    std::weak_ptr<const void> _receptionistPoolLife;
    int _receptionLvl = 0;
    bool _isDisposed = false;
};

} // namespace Game::Level
