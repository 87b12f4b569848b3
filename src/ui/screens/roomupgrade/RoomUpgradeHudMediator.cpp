/*
 * Runs the choice of an interior after a room upgrade. Show turns the joystick off, builds a slot
 * for each interior icon and aims the camera at the room. A slot click saves the choice, sends the
 * progress off through the game manager and closes the screen. A hide or an app quit before that
 * credits the progress to the saved values instead. Both routes share _isGranted, so whichever
 * comes first is the only one that pays.
 */
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "level/area/AreaController.h"
#include "level/area/ConstructionInsideView.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/room/RoomController.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/camera/CameraController.h"
#include "ui/joystick/Joystick.h"
#include "ui/screens/roomupgrade/RoomSlotView.h"

#include <string>

namespace Game::UI {

namespace {
// Screen units between two slots in their row.
constexpr float SlotSpacing = 16.0f;

// Does nothing in a scene whose game view has no joystick.
void SetJoystickEnabled(const GameView& gameView, bool enabled) {
    if (gameView.Joystick != nullptr) {
        gameView.Joystick->SetEnabled(enabled);
    }
}
} // namespace

RoomUpgradeHudMediator::RoomUpgradeHudMediator(Level::RoomController& room) : _room(&room) {}

RoomUpgradeHudMediator::~RoomUpgradeHudMediator() = default;

void RoomUpgradeHudMediator::Show() {
    _isShown = true;
    _hotel = _gameManager->Model.Hotel;
    SetJoystickEnabled(*_gameView, false);
    CreateSlots();
    const Domain::RoomModel& model = _room->Model();
    if (Platform::Text* lvlText = View().LvlText()) {
        // The model counts levels from zero and the player from one: Lvl 0 is shown as "Level 1".
        lvlText->SetText(std::string(RoomUpgradeHudView::_lvlWord) + std::to_string(model.Lvl + 1));
    }
    if (CameraController* camera = _gameView->CameraController) {
        camera->SetTarget(&_room->View().transform());
        camera->ZoomIn(false);
    }
    // Bound to the same object and method as in Hide, which is how Remove finds this listener
    // again.
    View().ON_APP_QUIT.Add(::Core::Delegate<void()>::Bind<&RoomUpgradeHudMediator::AddRewardProgress>(this));
}

void RoomUpgradeHudMediator::CreateSlots() {
    const RoomUpgradeHudView& view = View();
    const Level::ConstructionInsideView* inside = _room->View().InsideWalls();
    // Without inside walls there are no icons to offer, so no slots are made and the template is
    // not needed.
    if (inside == nullptr) {
        return;
    }
    const Platform::GameObject* slotTemplate = view.SlotTemplate();
    // Checked once before the first copy, so the loop can use each copy's RoomSlotView without
    // testing it. The error names the scene file and object path, and tells a missing template
    // from one without the component.
    if (slotTemplate == nullptr || slotTemplate->GetComponent<RoomSlotView>() == nullptr) {
        throw Platform::ContentError(
            {GameView::SceneFileOf(view.gameObject()) + ": " + view.gameObject().Path() +
             ": RoomUpgradeHudView._slotTemplate: " +
             (slotTemplate == nullptr ? "no slot template" : "the slot template has no RoomSlotView")});
    }
    const Domain::RoomModel& model = _room->Model();
    const std::vector<std::string>& icons = inside->Icons();
    const int count = static_cast<int>(icons.size());
    _slots.reserve(icons.size());
    for (int i = 0; i < count; ++i) {
        Platform::GameObject& copy = Platform::Instantiate(*slotTemplate, view.Container());
        // Slot0, Slot1, ...: a script or a test clicks a slot by its path.
        copy.SetName("Slot" + std::to_string(i));
        // Makes the copy visible even when the template itself is kept inactive in the scene.
        copy.SetActive(true);
        RoomSlotView& slot = *copy.GetComponent<RoomSlotView>();
        // A row centred on the template's place.
        if (auto* rect = copy.GetComponent<Platform::RectTransform>()) {
            const float step = rect->SizeDelta().x + SlotSpacing;
            // Slot i sits (i - (count - 1) / 2) steps from the centre. With three slots 100 wide
            // the step is 116 and the offsets are -116, 0 and 116; with two they are -58 and 58.
            const float offset = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * step;
            rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(offset, 0.0f));
        }
        slot.Initialize(icons[static_cast<std::size_t>(i)], i, model.UpdateProgressReward, model.EntranceFee);
        _slots.push_back(&slot);
        slot.ON_SLOT_CLICK.Add(::Core::Delegate<void(int)>::Bind<&RoomUpgradeHudMediator::OnSlotClick>(this));
    }
}

void RoomUpgradeHudMediator::OnSlotClick(int visualIndex) {
    // A click that arrives once Hide has run must not change the room or close anything.
    if (!_isShown) {
        return;
    }
    SetJoystickEnabled(*_gameView, true);
    GameManager& gameManager = *_gameManager;
    Domain::RoomModel& model = _room->Model();
    // The model and the saved value both take the new index before SetChanged, so whoever reacts
    // to the change already finds the chosen interior.
    model.VisualIndex = visualIndex;
    gameManager.Model.SavePlaceVisualIndex(model.ID, visualIndex);
    model.SetChanged();

    if (!_isGranted) {
        // Must be set before the screen is closed below: Hide calls AddRewardProgress, which would
        // otherwise credit the same progress a second time.
        _isGranted = true;
        gameManager.FireAddGameProgress(_room->View().transform().Position(), model.UpdateProgressReward);
    }
    if (CameraController* camera = _gameView->CameraController) {
        // With no player the camera keeps the room as its target but still zooms out.
        if (gameManager.Player != nullptr) {
            camera->SetTarget(&gameManager.Player->View().transform());
        }
        camera->ZoomOut();
    }
    // Closed for good: the screen leaves the list of open screens too.
    _hudManager->HideAdditional<RoomUpgradeHudMediator>();
}

void RoomUpgradeHudMediator::Hide() {
    // A repeated Hide, or one without a Show, must not credit progress.
    if (!_isShown) {
        return;
    }
    _isShown = false;
    View().ON_APP_QUIT.Remove(
        ::Core::Delegate<void()>::Bind<&RoomUpgradeHudMediator::AddRewardProgress>(this));
    DestroySlots();
    // Closed with no interior chosen (the hotel's play ends): the progress is not lost.
    AddRewardProgress();
}

// Detaches from each slot before destroying its object, then empties the list so that Slots()
// gives out no pointers to destroyed views.
void RoomUpgradeHudMediator::DestroySlots() {
    for (RoomSlotView* slot : _slots) {
        slot->ON_SLOT_CLICK.Remove(
            ::Core::Delegate<void(int)>::Bind<&RoomUpgradeHudMediator::OnSlotClick>(this));
        Platform::GameObject::Destroy(slot->gameObject());
    }
    _slots.clear();
}

// Works on saved values, with no flight to the progress bar. Say the saved level is 2, the
// progress 8 and the upgrade brings 5: 13 is saved. If MaxProgress(2) is 10 and MaxLevels is at
// least 3, level 3 is saved too, and the area found under 2 pays its reward.
void RoomUpgradeHudMediator::AddRewardProgress() {
    if (_isGranted) {
        return;
    }
    _isGranted = true;
    Domain::GameModel& live = _gameManager->Model;
    // The saved level and progress of the room's own hotel.
    Domain::GameModel hotel;
    // This separate model exists to load and save under the room's hotel; the cash reward goes to
    // the live model.
    hotel.Hotel = _hotel;
    const int lvl = hotel.LoadLvl();
    const int progress = hotel.LoadProgress() + _room->Model().UpdateProgressReward;
    hotel.SaveProgress(progress);
    const Level::LevelView& levelView = *_levelView;
    if (progress >= levelView.MaxProgress(lvl) && levelView.MaxLevels() >= lvl + 1) {
        hotel.SaveLvl(lvl + 1);
        // The level's area reward, which the level-up screen would have paid.
        Level::AreaController** area = _gameManager->AreasMap.TryGetValue(lvl);
        // The lookup yields a pointer to the stored pointer, so an absent key and a null entry
        // both end in the error branch. The new level stays saved in either case.
        if (area != nullptr && *area != nullptr) {
            live.Cash += (*area)->View().Config().Reward;
        } else {
            Platform::Log::Error("RoomUpgradeHudMediator: hotel " + std::to_string(_hotel) +
                                 " reached level " + std::to_string(lvl + 1) +
                                 ", but no area has TargetLvl " + std::to_string(lvl) +
                                 "; its reward is not paid");
        }
    }
    // Runs whether or not a level was reached, and saves before announcing the change.
    live.Save();
    live.SetChanged();
}

} // namespace Game::UI
