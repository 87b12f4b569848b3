#pragma once

// The dump's `entities` and `items` sections, read from the game manager's registries.
//
// entities: every place controller that the game manager holds, and the entity module's
// cleaners after the rooms, in registration order, each once, as { "id", "type", "state", "model", "view",
// "available" }. The entry is written from what the controller offers, found by name at compile time, so a
// kind needs no code here:
//   Model()         its Domain::EntityModel: `id` is the model's ID, `type` the name of its
//                   EntityType, `model` every field of the model but those two and the level
//                   table copied from the configuration;
//   CurrentState()  a pointer to its current state: `state` is the state's class name, null
//                   before the first state;
//   DumpView()      what the player sees of it, as a JSON object: `view`. A kind that wants a
//                   view in the dump adds this one const member function to its controller;
//   IsAvailable     whether it may be given to a customer (rooms): `available`.
// A controller without Model() is a kind not built yet and is left out; a key whose member the
// controller lacks is left out of its entry.
//
// items: the spot registry in its order, as { "type", "area", "position", "duration", "owner" }:
// `duration` is the work still to do there, `owner` the id of the nearest listed place (or
// loader, whose zone is on its scene object) that holds the spot's object, null when there is
// none.

#include "domain/EntityModel.h"
#include "domain/EntityType.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "sim/GameProbe.h"
#include "sim/HotelProbe.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Game {
class GameManager;
}
namespace Game::Level {
class CleanerController;
}

namespace Game::Level {
class LoaderController;
}

namespace Sim::Registries {

template <class C>
concept HasEntityModel = requires(const C& c) {
    { c.Model() } -> std::convertible_to<const Game::Domain::EntityModel&>;
};
template <class C>
concept HasCurrentState = requires(const C& c) {
    {c.CurrentState()};
    {*c.CurrentState()};
};
template <class C>
concept HasDumpView = requires(const C& c) {
    { c.DumpView() } -> std::convertible_to<Json>;
};
// A member named DumpView of another shape would be skipped without a word; it is an error.
template <class C>
concept DeclaresDumpView = requires {
    &C::DumpView;
};
template <class C>
concept HasAvailable = requires(const C& c) {
    { c.IsAvailable } -> std::convertible_to<bool>;
};
// The place's scene object: its own transform, else its view's.
template <class C>
concept HasOwnTransform = requires(const C& c) {
    { c.Transform() } -> std::convertible_to<const Platform::Transform&>;
};
template <class C>
concept HasViewTransform = requires(const C& c) {
    { c.View().transform() } -> std::convertible_to<const Platform::Transform&>;
};

// Every field of the model in declaration order (base fields first), but ID, Type and the level
// table.
Json ModelFields(const Game::Domain::EntityModel& model);

// A place listed in the dump, with the transform of its scene object (for the spots' owners).
struct Listed {
    Json entry;
    const Platform::Transform* transform = nullptr;
};

// The entry of one controller; nothing for a kind not built yet.
template <class C>
std::optional<Listed> Entry(const C& controller) {
    static_assert(!DeclaresDumpView<C> || HasDumpView<C>,
                  "DumpView must be a const member function that takes nothing and returns the view as JSON");
    if constexpr (!HasEntityModel<C>) {
        return std::nullopt;
    } else {
        const Game::Domain::EntityModel& model = controller.Model();
        Listed listed;
        listed.entry = Json::object();
        listed.entry["id"] = model.ID;
        listed.entry["type"] = Game::Domain::ToString(model.Type);
        if constexpr (HasCurrentState<C>) {
            const auto* state = controller.CurrentState();
            listed.entry["state"] =
                state != nullptr ? Json(HotelProbe::ShortName(typeid(*state))) : Json(nullptr);
        } else {
            listed.entry["state"] = nullptr;
        }
        listed.entry["model"] = ModelFields(model);
        if constexpr (HasDumpView<C>) {
            listed.entry["view"] = Json(controller.DumpView());
        }
        if constexpr (HasAvailable<C>) {
            listed.entry["available"] = static_cast<bool>(controller.IsAvailable);
        }
        if constexpr (HasOwnTransform<C>) {
            listed.transform = &static_cast<const Platform::Transform&>(controller.Transform());
        } else if constexpr (HasViewTransform<C>) {
            listed.transform = &static_cast<const Platform::Transform&>(controller.View().transform());
        }
        return listed;
    }
}

// The places the hotel's modules keep to themselves: the entity module's cleaners. Null for a
// hotel without that module.
struct ModulePlaces {
    const std::vector<std::unique_ptr<Game::Level::CleanerController>>* cleaners = nullptr;
};

// The places of the game manager, with the modules' own, in registration order.
std::vector<Listed> ListEntities(const Game::GameManager& manager, const ModulePlaces& modules = {});

// The id of the nearest listed place whose scene object holds the object, or null.
Json OwnerOf(const Game::GameManager& manager, const Platform::Transform& object,
             const ModulePlaces& modules = {});

Json EntitiesSection(const Game::GameManager& manager, const ModulePlaces& modules = {});
Json ItemsSection(const Game::GameManager& manager, const ModulePlaces& modules = {});

// The `staff` entry of a loader: { "id", "type", "state", "position" (of its character),
// "carried" (the rolls it holds), "model" (as in `entities`), "view" (its DumpView) }.
Json LoaderEntry(const Game::Level::LoaderController& loader);

} // namespace Sim::Registries
