#pragma once

#include "core/injection/Inject.h"
#include "game/manager/GameManager.h"
#include "modules/Module.h"
#include "ui/hud/GameView.h"
#include "ui/notifications/UINotificationModuleView.h"

#include <glm/vec3.hpp>

#include <string_view>
#include <vector>

namespace Game::UI {

class UINotificationView;

// Turns every ON_NOTIFICATION_NEED_LVL of the hotel into a message that rises over the zone on
// the overlay: "Reach Level N To Unlock". Messages come from the module view's pool and go back
// to it when their rise ends, or all at once when the hotel is left.
class UINotificationModule final : public Level::Module<UINotificationModuleView> {
public:
    static constexpr std::string_view _areaUnlockMessage01 = "Reach Level";
    static constexpr std::string_view _areaUnlockMessage02 = "To Unlock";
    static constexpr float _areaLockedOffset = 1.5f;

    explicit UINotificationModule(UINotificationModuleView& view);
    ~UINotificationModule() override;

    void Initialize() override;
    // Stops the messages still rising and returns them to the pool; none of them calls back.
    void Dispose() override;

    // The messages on screen, in the order they were shown.
    const std::vector<UINotificationView*>& Shown() const { return _shown; }

private:
    void OnAreaLockedNotification(glm::vec3 itemPosition, int lvl);
    void RemoveNotificationPopup(UINotificationView* view);

    Injection::Inject<GameManager> _gameManager{this};
    Injection::Inject<GameView> _gameView{this};
    std::vector<UINotificationView*> _shown;
    bool _isDisposed = false;
};

} // namespace Game::UI
