/*
 * Carries a customer through its visit as a chain of states, each of which switches in the next
 * one when its walk or stay ends. Walks share one base that steers the navigation agent and tests
 * for arrival on the timer's tick, while stays count down frame time. A state that listens to the
 * tick adds its handler in Initialize and must remove it in Dispose. The room comes from the game
 * manager's customer map, so the customer has to be entered there before its walk to the room
 * begins.
 */
#include "level/unit/UnitStates.h"

#include "core/Delegate.h"
#include "level/item/ItemToiletController.h"
#include "level/room/RoomController.h"
#include "level/room/RoomStates.h"
#include "level/toilet/ToiletController.h"
#include "level/unit/UnitController.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "ui/widgets/TutorialsHudView.h"

#include <glm/geometric.hpp>

#include <memory>

namespace Game::Level {

namespace {

// The tutorial steps about a guest going to its room and leaving it.
constexpr int ToRoomTutorialStep = 3;
constexpr int LeaveRoomTutorialStep = 4;

// Only these two exact values count: at 19 no tutorial step is shown.
bool IsTutorialProgress(int progress) {
    return progress == 20 || progress == 18;
}

void ShowTutorial(int step, bool isStop) {
    if (UI::TutorialsHudView* tutorial = UI::TutorialsHudView::Instance()) {
        tutorial->ShowTutorialIndex(step, isStop);
    }
}

void SetAgentEnabled(const UnitView& view, bool enabled) {
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent()) {
        agent->SetEnabled(enabled);
    }
}

void SetParticle(const UnitView& view, bool active) {
    if (Platform::ParticleSystem* particle = view.UnitParticle()) {
        particle->gameObject().SetActive(active);
    }
}

// A level without a remove point sends its customers to the world origin.
glm::vec3 RemovePoint(const LevelView& levelView) {
    const Platform::Transform* point = levelView.UnitRemovePoint();
    return point != nullptr ? point->Position() : glm::vec3(0.0f);
}

} // namespace

// ---- walk ----

void UnitWalkState::Initialize() {
    UnitView& view = _unit->View();
    view.Walk(0);
    // Standing and staying states switch the agent off, so it must be on again before it is given
    // a destination.
    SetAgentEnabled(view, true);
    if (Platform::NavMeshAgent* agent = view.NavMeshAgent()) {
        agent->SetDestination(_endPosition);
    }
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&UnitWalkState::OnTick>(this));
}

void UnitWalkState::Dispose() {
    _isDisposed = true;
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UnitWalkState::OnTick>(this));
}

void UnitWalkState::OnTick() {
    // A tick that still arrives after Dispose must not end the walk a second time.
    if (_isDisposed) {
        return;
    }
    // Height counts too: 0.03 off along the floor and 0.03 off in height is about 0.042 away and
    // has arrived, while 0.04 in both is about 0.057 and has not.
    if (glm::distance(_unit->View().Position(), _endPosition) <= ReachDistance) {
        OnReachDistance();
    }
}

void UnitWalkState::OnReachDistance() {
    _unit->SwitchToState(std::make_unique<UnitIdleState>());
}

// ---- idle and reception ----

void UnitIdleState::Initialize() {
    UnitView& view = _unit->View();
    // With the agent off, navigation no longer moves the customer while it stands.
    SetAgentEnabled(view, false);
    view.Idle(0);
}

void UnitReceptionState::Initialize() {
    UnitView& view = _unit->View();
    view.PlayDialogue(DialogueTypeName::Index_2_Reception);
    SetAgentEnabled(view, false);
    view.Reception();
    view.transform().SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
}

// ---- to the room ----

void UnitWalkToRoomState::Initialize() {
    UnitController& unit = *_unit;
    GameManager& gameManager = *_gameManager;
    // The lookup gives a pointer to the map's value, null when the customer has no entry. Without
    // a room or its guest point the target stays at the origin set by the constructor.
    RoomController* const* room = gameManager.CustomerRoomMap.TryGetValue(&unit);
    _room = room != nullptr ? *room : nullptr;
    if (_room != nullptr && _room->View().CustomerPosition() != nullptr) {
        _endPosition = _room->View().CustomerPosition()->Position();
    }
    // The base sends the agent to the target as it stands now, so the target has to be set first.
    UnitWalkState::Initialize();
    unit.View().PlayDialogue(DialogueTypeName::Index_7_ToRoom);
    if (IsTutorialProgress(gameManager.Model.LoadProgress())) {
        ShowTutorial(ToRoomTutorialStep, true);
    }
    // Raised last, so that listeners find the customer already walking to its room.
    unit.FireUnitRemoveFromLine();
}

void UnitWalkToRoomState::OnReachDistance() {
    // The switch ends this state, so the room is copied to a local first and no member is read
    // afterwards. The customer enters its stay before the room becomes occupied.
    RoomController* room = _room;
    _unit->SwitchToState(std::make_unique<UnitInRoomState>());
    if (room != nullptr) {
        room->SwitchToState(std::make_unique<RoomOccupiedState>());
    }
}

// ---- in the room ----

void UnitInRoomState::Initialize() {
    UnitController& unit = *_unit;
    UnitView& view = unit.View();
    RoomController* const* room = _gameManager->CustomerRoomMap.TryGetValue(&unit);
    _room = room != nullptr ? *room : nullptr;
    // The stay is copied and counted down here, leaving the room's model unchanged. Without a room
    // it is zero, and the first tick ends it.
    _stayDuration = _room != nullptr ? _room->Model().StayDuration : 0.0f;
    if (_room != nullptr && _room->View().CustomerPosition() != nullptr) {
        view.transform().SetEulerAngles(_room->View().CustomerPosition()->EulerAngles());
    }
    if (view.LocalTransform() != nullptr) {
        // Kept so that Dispose can put the local transform back where it was before the stay.
        _initLocalPosition = view.LocalTransform()->LocalPosition();
    }
    SetParticle(view, true);
    SetAgentEnabled(view, false);
    view.Sleep();
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&UnitInRoomState::OnTick>(this));
}

void UnitInRoomState::Dispose() {
    _isDisposed = true;
    // Removed before the view is checked, so the handler goes even when the view no longer exists.
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UnitInRoomState::OnTick>(this));
    // The view may have gone with its scene already (the game closing with the hotel loaded).
    if (!_unit->IsViewAlive()) {
        return;
    }
    const UnitView& view = _unit->View();
    if (view.LocalTransform() != nullptr) {
        view.LocalTransform()->SetLocalPosition(_initLocalPosition);
    }
    SetParticle(view, false);
}

void UnitInRoomState::OnTick() {
    if (_isDisposed) {
        return;
    }
    // A stay of 2 seconds with frames of 0.5 ends on the fourth tick, when exactly nothing is
    // left.
    _stayDuration -= Platform::Time::DeltaTime();
    if (_stayDuration > 0.0f) {
        return;
    }
    GameManager& gameManager = *_gameManager;
    if (IsTutorialProgress(gameManager.Model.LoadProgress())) {
        ShowTutorial(LeaveRoomTutorialStep, false);
    }
    UnitController& unit = *_unit;
    // From here on the map no longer links this customer to the room, wherever it goes next.
    gameManager.CustomerRoomMap.Remove(&unit);
    // A free cabin first, even while others wait in the block's line.
    ToiletController* toilet = gameManager.FindToilet(unit.Area);
    // Each switch below ends this state, hence the return after it. With no block, or with neither
    // a cabin nor a place free, the customer goes straight to the remove point.
    if (toilet != nullptr) {
        if (ItemToiletController* cabin = toilet->GetAvailableCabine()) {
            unit.SwitchToState(std::make_unique<UnitWalkToCabineState>(*toilet, *cabin));
            return;
        }
        LineController& line = toilet->Line();
        if (Platform::Transform* place = line.GetAvailablePlace()) {
            // The place is given to the customer before it sets off, so it belongs to the line
            // while still walking there.
            line.SetCustomer(place, &unit);
            unit.SwitchToState(std::make_unique<UnitWalkState>(place->Position()));
            return;
        }
    }
    unit.SwitchToState(std::make_unique<UnitWalkToRemoveState>(RemovePoint(*_levelView)));
}

// ---- to a toilet cabin ----

UnitWalkToCabineState::UnitWalkToCabineState(ToiletController& toilet, ItemToiletController& cabine)
    : UnitWalkState(glm::vec3(0.0f)), _toilet(&toilet), _cabine(&cabine) {
    const glm::vec3 point = cabine.View().CustomerPosition();
    // The height is dropped because arrival is measured in three dimensions: a point at (3, 1.2,
    // 5) becomes (3, 0, 5), which a customer on the floor can reach.
    _endPosition = glm::vec3(point.x, 0.0f, point.z);
}

void UnitWalkToCabineState::Initialize() {
    UnitWalkState::Initialize();
    // Marked as taken when the walk starts, not when it ends, so that no other customer is sent to
    // the same cabin meanwhile.
    _toilet->CabinesMap().Set(_cabine, false);
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&UnitWalkToCabineState::OnDoorTick>(this));
}

void UnitWalkToCabineState::Dispose() {
    UnitWalkState::Dispose();
    // The handler may have removed itself when the door opened; this covers a walk that ends
    // before that.
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UnitWalkToCabineState::OnDoorTick>(this));
}

void UnitWalkToCabineState::OnDoorTick() {
    if (_isDisposed) {
        return;
    }
    // The door opens well ahead of arrival: at 2.5 away it stays as it is, at 1.9 it opens.
    if (glm::distance(_unit->View().Position(), _endPosition) <= DoorDistance) {
        _cabine->View().OpenDoor();
        // The door opens once on the way in.
        _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UnitWalkToCabineState::OnDoorTick>(this));
    }
}

// The cabin is handed on to the next state and stays marked as taken throughout the visit.
void UnitWalkToCabineState::OnReachDistance() {
    _unit->SwitchToState(std::make_unique<UnitInToiletCabineState>(*_cabine));
}

// ---- in a toilet cabin ----

void UnitInToiletCabineState::Initialize() {
    UnitView& view = _unit->View();
    ItemToiletCabineView& cabinView = _cabine->View();
    // Copied on entry, so a later change to the cabin's stay applies from the next visit.
    _toiletDuration = _cabine->StayDuration;
    cabinView.CloseDoor();
    SetAgentEnabled(view, false);
    view.Service(cabinView.UnitAnimationType());
    view.transform().SetEulerAngles(glm::vec3(0.0f, cabinView.UnitAngle(), 0.0f));
    if (Platform::ParticleSystem* particle = cabinView.ToiletParticle()) {
        particle->gameObject().SetActive(true);
    }
    _timer->TICK.Add(::Core::Delegate<void()>::Bind<&UnitInToiletCabineState::OnTick>(this));
}

void UnitInToiletCabineState::Dispose() {
    _isDisposed = true;
    // Comes before the check of the cabin's view, so the handler is removed in either case.
    _timer->TICK.Remove(::Core::Delegate<void()>::Bind<&UnitInToiletCabineState::OnTick>(this));
    // The cabin's view may have gone with its scene already (the game closing with the hotel
    // loaded).
    if (!_cabine->IsViewAlive()) {
        return;
    }
    if (Platform::ParticleSystem* particle = _cabine->View().ToiletParticle()) {
        particle->gameObject().SetActive(false);
    }
}

void UnitInToiletCabineState::OnTick() {
    if (_isDisposed) {
        return;
    }
    _toiletDuration -= Platform::Time::DeltaTime();
    if (_toiletDuration > 0.0f) {
        return;
    }
    ItemToiletCabineView& cabinView = _cabine->View();
    cabinView.OpenDoor();
    // The door is opened at once to let the customer out, and its closing is left to the cabin's
    // view.
    cabinView.CloseDoorWithDelay();
    // The block collects the fee and may send the next customer in before this one walks off.
    _cabine->FireUnitLeftToiletCabine();
    _unit->SwitchToState(std::make_unique<UnitWalkToRemoveState>(RemovePoint(*_levelView)));
}

// ---- out ----

void UnitWalkToRemoveState::Initialize() {
    UnitWalkState::Initialize();
    // A customer on its way out no longer belongs to an area.
    _unit->Area = -1;
}

// No state follows this one. Its tick goes on raising the event while the customer stands within
// reach, so whoever handles the removal has to dispose the customer.
void UnitWalkToRemoveState::OnReachDistance() {
    _unit->FireUnitRemove();
}

} // namespace Game::Level
