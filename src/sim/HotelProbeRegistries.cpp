/*
 * Turns the game manager's registries into the dump's lists of places and interaction spots, and
 * tells which place an object belongs to. List walks the registries in a fixed order while Add
 * drops repeats, giving whole entries for the entities section or mostly bare ids for owner
 * lookups. An owner is found by climbing an object's parents until one is the transform of a
 * listed place. Loaders are owners but not places, so Owners appends them, and LoaderEntry
 * describes them for the staff section.
 */
#include "sim/HotelProbeRegistries.h"

#include "domain/CleanerModel.h"
#include "domain/ElevatorModel.h"
#include "domain/LoaderModel.h"
#include "domain/ReceptionModel.h"
#include "domain/RoomModel.h"
#include "domain/ToiletModel.h"
#include "game/manager/GameManager.h"
#include "level/area/AreaController.h"
#include "level/cleaner/CleanerController.h"
#include "level/creation/CreationController.h"
#include "level/elevator/ElevatorController.h"
#include "level/item/ItemController.h"
#include "level/item/ItemType.h"
#include "level/loader/LoaderController.h"
#include "level/reception/ReceptionController.h"
#include "level/room/RoomController.h"
#include "level/toilet/ToiletController.h"
#include "level/utility/UtilityController.h"

#include <algorithm>

namespace Sim::Registries {

namespace {

Json Vec3(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// A value without an entry in the enum's table gives its number as text, so the spot's type is
// still told apart.
std::string ItemTypeName(Game::Level::ItemType type) {
    const int value = static_cast<int>(type);
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<Game::Level::ItemType>::Entries) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

// Appends the controller's entry unless it is listed already or is a kind not built yet. With
// `idsOnly` the entry holds the id alone (with the transform): enough to find the owner of a spot,
// at a fraction of the cost of the whole entry.
template <class C>
void Add(const C* controller, std::vector<const void*>& seen, std::vector<Listed>& listed, bool idsOnly) {
    if (controller == nullptr || std::find(seen.begin(), seen.end(), controller) != seen.end()) {
        return;
    }
    // Marked before the entry is made, so a controller whose Entry gives nothing is not tried
    // again either.
    seen.push_back(controller);
    if constexpr (HasEntityModel<C>) {
        // A controller without an entity model has no id to take here and goes on to Entry below,
        // even with idsOnly.
        if (idsOnly) {
            Listed owner;
            owner.entry = Json::object({{"id", controller->Model().ID}});
            if constexpr (HasOwnTransform<C>) {
                // The address of the object's own transform is kept, because OwnerAmong compares
                // addresses; a copy would never match.
                owner.transform = &static_cast<const Platform::Transform&>(controller->Transform());
            } else if constexpr (HasViewTransform<C>) {
                owner.transform = &static_cast<const Platform::Transform&>(controller->View().transform());
            }
            listed.push_back(std::move(owner));
            return;
        }
    }
    if (std::optional<Listed> entry = Entry(*controller)) {
        listed.push_back(std::move(*entry));
    }
}

} // namespace

// The keys appear in the dump in the order they are written here, the shared fields first, so
// moving a line changes the dump's bytes. A model that matches none of the casts gives the shared
// fields alone.
Json ModelFields(const Game::Domain::EntityModel& model) {
    Json fields = Json::object();
    fields["Cash"] = model.Cash;
    fields["Lvl"] = model.Lvl;
    fields["LvlNext"] = model.LvlNext;
    fields["IsPurchased"] = model.IsPurchased;
    fields["IsMaxed"] = model.IsMaxed;
    fields["IsLocked"] = model.IsLocked;
    fields["PricePurchase"] = model.PricePurchase;
    fields["PriceUpdate"] = model.PriceUpdate;
    fields["Area"] = model.Area;
    fields["TargetPurchaseValue"] = model.TargetPurchaseValue;
    fields["TargetUpdateProgress"] = model.TargetUpdateProgress;
    fields["PurchaseProgressReward"] = model.PurchaseProgressReward;
    fields["UpdateProgressReward"] = model.UpdateProgressReward;
    // The fields of each kind of model, in declaration order. Areas, creations and the utility
    // have none of their own.
    if (const auto* room = dynamic_cast<const Game::Domain::RoomModel*>(&model)) {
        fields["VisualIndex"] = room->VisualIndex;
        fields["CleaningTime"] = room->CleaningTime;
        fields["StayFee"] = room->StayFee;
        fields["StayDuration"] = room->StayDuration;
        fields["EntranceFee"] = room->EntranceFee;
    } else if (const auto* toilet = dynamic_cast<const Game::Domain::ToiletModel*>(&model)) {
        fields["VisualIndex"] = toilet->VisualIndex;
        fields["StayDuration"] = toilet->StayDuration;
        fields["StayFee"] = toilet->StayFee;
    } else if (const auto* reception = dynamic_cast<const Game::Domain::ReceptionModel*>(&model)) {
        fields["ReceptionistCount"] = reception->ReceptionistCount;
        fields["UnitProceedTime"] = reception->UnitProceedTime;
        fields["ItemsToShow"] = reception->ItemsToShow;
    } else if (const auto* elevator = dynamic_cast<const Game::Domain::ElevatorModel*>(&model)) {
        fields["NextHotel"] = elevator->NextHotel;
    } else if (const auto* cleaner = dynamic_cast<const Game::Domain::CleanerModel*>(&model)) {
        fields["Speed"] = cleaner->Speed;
    } else if (const auto* loader = dynamic_cast<const Game::Domain::LoaderModel*>(&model)) {
        fields["Speed"] = loader->Speed;
    }
    return fields;
}

namespace {

// The entries are values, but the transforms point into the live objects, so a list must not
// outlive the hotel it was made from.
std::vector<Listed> List(const Game::GameManager& manager, const ModulePlaces& modules, bool idsOnly) {
    std::vector<const void*> seen;
    std::vector<Listed> listed;
    // The order in which the play state's modules fill the registries: the reception module
    // sets the reception; the entity module makes the areas, the rooms, the elevator, its own
    // cleaners and the creations; then the toilet module its toilet blocks and the utility module
    // the utility. `Entities` repeats the rooms, toilet blocks and utility, and gives nothing new.
    Add(manager.Reception, seen, listed, idsOnly);
    for (const auto& [targetLvl, area] : manager.AreasMap) {
        Add(area, seen, listed, idsOnly);
    }
    for (const Game::Level::RoomController* room : manager.Rooms) {
        Add(room, seen, listed, idsOnly);
    }
    Add(manager.Elevator, seen, listed, idsOnly);
    // Null when the play state has no entity module; the other places are listed all the same.
    if (modules.cleaners != nullptr) {
        for (const auto& cleaner : *modules.cleaners) {
            Add(cleaner.get(), seen, listed, idsOnly);
        }
    }
    for (const Game::Level::CreationController* creation : manager.Creations) {
        Add(creation, seen, listed, idsOnly);
    }
    for (const Game::Level::ToiletController* toilet : manager.Toilets) {
        Add(toilet, seen, listed, idsOnly);
    }
    Add(manager.Utility, seen, listed, idsOnly);
    return listed;
}

} // namespace

std::vector<Listed> ListEntities(const Game::GameManager& manager, const ModulePlaces& modules) {
    return List(manager, modules, false);
}

Json EntitiesSection(const Game::GameManager& manager, const ModulePlaces& modules) {
    Json section = Json::array();
    // The loop variable is a non-const reference so that each entry can be moved out; the
    // temporary list lives until the loop ends.
    for (Listed& listed : ListEntities(manager, modules)) {
        section.push_back(std::move(listed.entry));
    }
    return section;
}

namespace {

// The id of the nearest of the places up the object's parents, or null.
Json OwnerAmong(const std::vector<Listed>& places, const Platform::Transform& object) {
    // The climb is the outer loop, so the nearest place wins whatever its position in the list:
    // with one place 1 parent up and another 3 up, the first is the owner. The object itself is
    // tried before its parents. A place with a null transform never matches, since t is not null
    // inside the loop.
    for (const Platform::Transform* t = &object; t != nullptr; t = t->Parent()) {
        for (const Listed& place : places) {
            if (place.transform == t) {
                // The places are const, and reading a missing key from a const document is
                // undefined, so each entry that can match must hold an "id".
                return place.entry["id"];
            }
        }
    }
    return nullptr;
}

// The listed places, then the loaders: staff, not places, but their zones are theirs.
std::vector<Listed> Owners(const Game::GameManager& manager, const ModulePlaces& modules) {
    // Bare ids are enough here, which spares building the model fields of each place.
    std::vector<Listed> owners = List(manager, modules, true);
    for (const Game::Level::LoaderController* loader : manager.Loaders) {
        if (loader != nullptr) {
            owners.push_back({Json::object({{"id", loader->Model().ID}}), &loader->View().transform()});
        }
    }
    return owners;
}

} // namespace

Json OwnerOf(const Game::GameManager& manager, const Platform::Transform& object,
             const ModulePlaces& modules) {
    // Builds the whole owner list for a single question; ItemsSection builds it once and asks it
    // for each spot.
    return OwnerAmong(Owners(manager, modules), object);
}

Json ItemsSection(const Game::GameManager& manager, const ModulePlaces& modules) {
    // Made before the loop and shared by all spots, since nothing in the loop changes the
    // registries.
    const std::vector<Listed> places = Owners(manager, modules);
    const auto ownerOf = [&places](const Platform::Transform& spot) { return OwnerAmong(places, spot); };
    Json section = Json::array();
    for (const Game::Level::ItemController* item : manager.Items()) {
        if (item == nullptr) {
            continue;
        }
        Json entry = Json::object();
        entry["type"] = ItemTypeName(item->Type());
        entry["area"] = item->Area;
        entry["position"] = Vec3(item->Transform().Position());
        entry["duration"] = item->Model().Duration;
        // Null when neither the spot nor a parent of it is a listed place or a loader.
        entry["owner"] = ownerOf(item->Transform());
        section.push_back(std::move(entry));
    }
    return section;
}

// Gives a loader the same first five keys as the other staff entries, then its model fields and
// the view's own dump. HotelProbe::Staff skips null loaders before calling this, as a reference is
// required.
Json LoaderEntry(const Game::Level::LoaderController& loader) {
    const Game::Domain::LoaderModel& model = loader.Model();
    Json entry = Json::object();
    entry["id"] = model.ID;
    entry["type"] = Game::Domain::ToString(model.Type);
    const Game::Level::LoaderState* state = loader.CurrentState();
    // A loader without a state keeps the key, with null as its value.
    entry["state"] = state != nullptr ? Json(HotelProbe::ShortName(typeid(*state))) : Json(nullptr);
    entry["position"] = Vec3(loader.UnitView().Position());
    entry["carried"] = loader.Inventories;
    entry["model"] = ModelFields(model);
    entry["view"] = Json(loader.DumpView());
    return entry;
}

} // namespace Sim::Registries
