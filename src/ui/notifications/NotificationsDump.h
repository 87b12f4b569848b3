#pragma once

#include <nlohmann/json.hpp>

namespace Game::UI {

class UINotificationModule;

// The notices on screen, in the order they were shown, for the state dump's overlay:
// [{ "text": "Reach Level 2 To Unlock", "lvlText": "2" }].
nlohmann::ordered_json NotificationsDump(const UINotificationModule& module);

} // namespace Game::UI
