/*
 * Turns the module's list of shown messages into a JSON array, one object per view in list order.
 */
#include "ui/notifications/NotificationsDump.h"

#include "ui/notifications/UINotificationModule.h"
#include "ui/notifications/UINotificationView.h"

namespace Game::UI {

nlohmann::ordered_json NotificationsDump(const UINotificationModule& module) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const UINotificationView* view : module.Shown()) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        // A view without a text component gives an empty string, so both keys are present in every
        // entry.
        entry["text"] = view->Text() != nullptr ? view->Text()->GetText() : std::string();
        entry["lvlText"] = view->LvlText() != nullptr ? view->LvlText()->GetText() : std::string();
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace Game::UI
