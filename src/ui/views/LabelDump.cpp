/*
 * Copies a label's active flag, face and composed texts into a JSON object; the ordered type keeps
 * the keys in the order written here.
 */
#include "ui/views/LabelDump.h"

#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"

namespace Game::UI {

nlohmann::ordered_json LabelDump(const EntityHudView* label) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["active"] = label != nullptr && label->gameObject().ActiveInHierarchy();
    if (label != nullptr) {
        out["face"] = label->Face();
        out["info"] = label->Info();
        out["price"] = label->Price();
    }
    return out;
}

} // namespace Game::UI
