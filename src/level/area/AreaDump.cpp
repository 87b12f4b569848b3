/*
 * Builds a JSON picture of an area from its view alone, changing nothing on the way. It reads the
 * label and marker, then walks the floors, the walls toward neighbours and the outer walls in the
 * order the view holds them. The ordered JSON type keeps keys as inserted, so the order of the
 * assignments is the order in the dump.
 */
#include "level/area/AreaDump.h"

#include "level/area/AreaController.h"
#include "level/area/ConstructionItemView.h"
#include "level/area/HotelWallView.h"
#include "platform/scene/GameObject.h"
#include "ui/views/EntityHudView.h"
#include "ui/views/LabelDump.h"

namespace Game::Level {

namespace {

int Look(const ConstructionItemView* view) {
    // A missing view gives -1, the same value as a view that shows no mesh, so the dump does not
    // tell the two apart.
    return view != nullptr ? view->ShownIndex() : -1;
}

} // namespace

nlohmann::ordered_json AreaDumpView(const AreaController& area) {
    const AreaView& view = area.View();
    nlohmann::ordered_json out = nlohmann::ordered_json::object();

    out["label"] = UI::LabelDump(view.HudView());
    out["marker"] = view.NavigationElement() != nullptr && view.NavigationElement()->Enabled();

    nlohmann::ordered_json floors = nlohmann::ordered_json::array();
    for (const ConstructionItemView* floor : view.FloorViews()) {
        floors.push_back(Look(floor));
    }
    out["floors"] = std::move(floors);

    nlohmann::ordered_json walls = nlohmann::ordered_json::array();
    for (const HotelWallView* wall : view.HidingWallsViews()) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        entry["toward"] = wall->HideOnArea();
        // A wall switched off after the view gathered its walls is still listed, with false here.
        // The look is read separately and can still name a mesh.
        entry["standing"] = wall->gameObject().ActiveInHierarchy();
        entry["look"] = Look(wall->Walls());
        walls.push_back(std::move(entry));
    }
    out["walls"] = std::move(walls);

    nlohmann::ordered_json outer = nlohmann::ordered_json::array();
    for (const ConstructionItemView* wall : view.PermanentWallsViews()) {
        outer.push_back(Look(wall));
    }
    out["outerWalls"] = std::move(outer);
    return out;
}

} // namespace Game::Level
