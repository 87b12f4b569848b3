/*
 * Runs the hotel choice from opening to travel. Show copies the template once for each configured
 * hotel whose scene is in the build and listens to the copies; Hide stops listening and destroys
 * them. A slot click closes the screen, stores and saves the chosen hotel, then switches the game
 * to the loading state, in that order. The shown flag ties these together: Hide and both click
 * handlers do nothing once it is down.
 */
#include "ui/screens/hotels/HotelsHudMediator.h"

#include "core/Delegate.h"
#include "domain/GameModel.h"
#include "game/states/GameLoadLevelState.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerPauseState.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/hud/GameView.h"

#include <memory>
#include <string>

namespace Game::UI {

namespace {

// Space between two slots in their row.
constexpr float SlotSpacing = 16.0f;

// Scene 0 is the start scene, never a hotel; hotels are the scenes after it in the build.
bool IsHotelScene(int sceneIndex) {
    // In a build of 4 scenes, 1, 2 and 3 pass, while 0 and 4 are refused.
    return sceneIndex >= 1 && sceneIndex < Platform::SceneManager::BuildSceneCount();
}

} // namespace

// Looks through the open screens for one of this type. One that is still listed but already hidden
// does not count, so the choice can be opened again.
void HotelsHudMediator::Open(Hud::HudManager& hudManager) {
    for (const auto& open : hudManager.AdditionalHuds()) {
        const auto* hotels = dynamic_cast<const HotelsHudMediator*>(open.get());
        if (hotels != nullptr && hotels->IsShown()) {
            return;
        }
    }
    hudManager.ShowAdditional<HotelsHudMediator>();
}

void HotelsHudMediator::Show() {
    _isShown = true;
    CreateSlots();
    if (Platform::Button* close = View().CloseButton()) {
        close->OnClick.AddListener<&HotelsHudMediator::OnCloseButtonClick>(this);
    }
}

void HotelsHudMediator::CreateSlots() {
    const HotelsHudView& view = View();
    const Platform::GameObject* slotTemplate = view.SlotTemplate();
    // Checked before anything is copied, so a faulty template leaves no half-built row. The
    // message names the scene file, the object and the field to correct.
    if (slotTemplate == nullptr || slotTemplate->GetComponent<HotelSlotView>() == nullptr) {
        throw Platform::ContentError(
            {GameView::SceneFileOf(view.gameObject()) + ": " + view.gameObject().Path() +
             ": HotelsHudView._slotTemplate: " +
             (slotTemplate == nullptr ? "no slot template" : "the slot template has no HotelSlotView")});
    }
    const int currentHotel = _gameManager->Model.Hotel;
    const std::vector<Config::HotelConfig>& hotels = _config->Hotels;
    _slots.reserve(hotels.size());
    // Counts the slots made, not the hotels read. A hotel that is skipped for its scene index
    // therefore leaves no gap in the row.
    int shown = 0;
    for (const Config::HotelConfig& hotel : hotels) {
        if (!IsHotelScene(hotel.SceneIndex)) {
            Platform::Log::Error("Error. Hotel Scene Index " + std::to_string(hotel.SceneIndex) +
                                 " not found in Build Settings");
            continue;
        }
        Platform::GameObject& copy = Platform::Instantiate(*slotTemplate, view.Container());
        // Slot1, Slot2, ...: by scene index, so a script or a test clicks a hotel by its path.
        copy.SetName("Slot" + std::to_string(hotel.SceneIndex));
        // A copy of an inactive template would be inactive too, so each one is switched on
        // explicitly.
        copy.SetActive(true);
        if (auto* rect = copy.GetComponent<Platform::RectTransform>()) {
            // Slots go downward from the template's own position: at a height of 100 the step is
            // 116, so the third slot sits 232 lower.
            const float step = rect->SizeDelta().y + SlotSpacing;
            rect->SetAnchoredPosition(rect->AnchoredPosition() -
                                      glm::vec2(0.0f, static_cast<float>(shown) * step));
        }
        ++shown;
        // Dereferenced without a check, because the template was found to carry this component
        // above.
        HotelSlotView& slot = *copy.GetComponent<HotelSlotView>();
        slot.Initialize(hotel, currentHotel);
        _slots.push_back(&slot);
        slot.ON_SLOT_CLICK.Add(::Core::Delegate<void(int)>::Bind<&HotelsHudMediator::OnSlotClick>(this));
    }
}

// A second call returns at once. The list holds plain pointers to slots whose objects are
// destroyed here, so it is emptied right after.
void HotelsHudMediator::Hide() {
    if (!_isShown) {
        return;
    }
    _isShown = false;
    for (HotelSlotView* slot : _slots) {
        slot->ON_SLOT_CLICK.Remove(::Core::Delegate<void(int)>::Bind<&HotelsHudMediator::OnSlotClick>(this));
        Platform::GameObject::Destroy(slot->gameObject());
    }
    _slots.clear();
    if (HasView()) {
        if (Platform::Button* close = View().CloseButton()) {
            close->OnClick.RemoveListener<&HotelsHudMediator::OnCloseButtonClick>(this);
        }
    }
}

void HotelsHudMediator::OnSlotClick(int hotelSceneIndex) {
    if (!_isShown) {
        return;
    }
    // Checked again although CreateSlots made slots for valid scenes only, since this method is
    // public and can be called with any index.
    if (!IsHotelScene(hotelSceneIndex)) {
        Platform::Log::Error("OnSlotClick. Hotel Scene Index Not Exists: " + std::to_string(hotelSceneIndex));
        return;
    }
    // The screen leaves the list of open screens; its mediator is freed after the frame.
    _hudManager->HideAdditional<HotelsHudMediator>();
    GameManager& gameManager = *_gameManager;
    gameManager.Model.Hotel = hotelSceneIndex;
    // Saved before the load, so the next start opens the hotel chosen.
    gameManager.Model.Save();
    // The state is given no hotel, so the choice has to be in the model before the switch.
    _gameStateManager->SwitchToState(std::make_unique<States::GameLoadLevelState>());
}

void HotelsHudMediator::OnCloseButtonClick() {
    if (!_isShown) {
        return;
    }
    if (Level::PlayerController* player = _gameManager->Player) {
        player->SwitchToState(std::make_unique<Level::PlayerPauseState>());
    }
    _hudManager->HideAdditional<HotelsHudMediator>();
}

} // namespace Game::UI
