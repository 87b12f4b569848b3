/*
 * Reads the probe's JSON sections into plain values, with defaults standing in for what is absent.
 * Look builds a whole picture: player first, then screens, then money, and the hotel's details,
 * spots and places only while a hotel is being played. LookAtPlayer and LookAtScreens can also
 * refresh an existing Sight by themselves; they share the playing flag, which the first sets and
 * the second narrows, so they have to run in that order.
 */
#include "sim/autoplay/Sight.h"

#include <algorithm>

namespace Sim::Autoplay {

namespace {

// Anything but an array of three gives the origin, which a caller cannot tell from a real position
// at (0, 0, 0).
glm::vec3 Vec3(const Json& value) {
    if (!value.is_array() || value.size() != 3) {
        return glm::vec3(0.0f);
    }
    return glm::vec3(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// A value that is absent, null or of a type that does not convert gives the fallback, and so does
// an object that is not one. Callers can therefore read optional sections without checking each
// key first.
template <class T>
T Field(const Json& object, const char* key, T fallback) {
    if (!object.is_object()) {
        return fallback;
    }
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return fallback;
    }
    try {
        return found->get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

Place ReadPlace(const Json& entry) {
    Place place;
    place.id = Field<std::string>(entry, "id", "");
    place.type = Field<std::string>(entry, "type", "");
    place.state = Field<std::string>(entry, "state", "");
    // An entry without a model gets a null Json here, from which every Field call below takes its
    // fallback: not purchased, level 0, price 0. The const reference keeps the temporary alive to
    // the end of the function.
    const Json& model = entry.contains("model") ? entry["model"] : Json();
    place.purchased = Field<bool>(model, "IsPurchased", false);
    place.maxed = Field<bool>(model, "IsMaxed", false);
    place.level = Field<int>(model, "Lvl", 0);
    // With a purchase price of 50 and an upgrade price of 200, the place asks 50 until it is
    // purchased and 200 from then on.
    place.price =
        place.purchased ? Field<int>(model, "PriceUpdate", 0) : Field<int>(model, "PricePurchase", 0);
    place.cash = Field<int>(model, "Cash", 0);
    // Each level is tested before it is indexed, because operator[] on a const Json must not be
    // given a key that is absent.
    if (entry.contains("view") && entry["view"].is_object() && entry["view"].contains("supply") &&
        entry["view"]["supply"].is_array()) {
        for (const Json& at : entry["view"]["supply"]) {
            place.supply.push_back(Vec3(at));
        }
    }
    if (entry.contains("view") && entry["view"].is_object() && entry["view"].contains("label")) {
        const Json& label = entry["view"]["label"];
        place.labelShown = Field<bool>(label, "active", false);
        place.labelFace = Field<std::string>(label, "face", "");
        place.labelInfo = Field<std::string>(label, "info", "");
    }
    return place;
}

} // namespace

void Sight::LookAtPlayer(const GameProbe& probe) {
    const std::optional<Json> glance = probe.PlayerGlance();
    // Without a glance only this flag changes; position, state, load and camera turn keep their
    // values from the last look, so check the flag before using them.
    playing = glance.has_value();
    if (glance) {
        player = Vec3((*glance)["position"]);
        playerState = Field<std::string>(*glance, "state", "");
        carried = Field<int>(*glance, "carried", 0);
        cameraYaw = Field<float>(*glance, "cameraYaw", 0.0f);
    }
}

void Sight::LookAtScreens(const GameProbe& probe) {
    const std::optional<Json> state = probe.GameState();
    gameState = state && state->is_string() ? state->get<std::string>() : std::string();
    // This can only turn the flag off. Once off, it takes another LookAtPlayer to turn it on
    // again, even when the game state is back to play.
    playing = playing && gameState == "GamePlayState";
    // Emptied first, since a Sight that is refreshed would otherwise gather the same screens again
    // and again.
    screens.clear();
    if (const std::optional<Json> open = probe.Screens(); open && open->is_array()) {
        for (const Json& name : *open) {
            // The gameplay screen is the hotel's own HUD, up all through play, not a screen to close.
            if (name.is_string() && name.get<std::string>() != "GamePlayHudMediator") {
                screens.push_back(name.get<std::string>());
            }
        }
    }
    if (const std::optional<Json> overlay = probe.Overlay()) {
        joystickEnabled = Field<bool>(*overlay, "joystickEnabled", false);
        iconsInFlight = Field<int>(*overlay, "iconsInFlight", 0);
    } else {
        // With no overlay to ask, the stick counts as disabled; the number of icons in flight
        // keeps its last value.
        joystickEnabled = false;
    }
}

Sight Sight::Look(const GameProbe& probe) {
    Sight sight;
    sight.LookAtPlayer(probe);
    sight.LookAtScreens(probe);
    if (const std::optional<Json> model = probe.Model()) {
        sight.cash = Field<int>(*model, "Cash", 0);
        sight.hotel = Field<int>(*model, "Hotel", 0);
    }
    // Outside play the spots and places stay empty and the level fields zero, but screens, cash
    // and hotel number are already filled in.
    if (!sight.playing) {
        return sight;
    }
    if (const std::optional<Json> hotel = probe.Hotel()) {
        sight.level = Field<int>(*hotel, "level", 0);
        sight.maxLevels = Field<int>(*hotel, "maxLevels", 0);
        sight.progress = Field<int>(*hotel, "progress", 0);
        sight.maxProgress = Field<int>(*hotel, "maxProgress", 0);
    }
    if (const std::optional<Json> hud = probe.GameplayHud()) {
        sight.hotelsButton = Field<bool>(*hud, "hotelsButton", false);
    }
    if (const std::optional<Json> items = probe.Items(); items && items->is_array()) {
        sight.spots.reserve(items->size());
        for (const Json& item : *items) {
            Spot spot;
            spot.type = Field<std::string>(item, "type", "");
            spot.position = Vec3(item["position"]);
            spot.duration = Field<float>(item, "duration", 0.0f);
            spot.area = Field<int>(item, "area", 0);
            spot.owner = Field<std::string>(item, "owner", "");
            sight.spots.push_back(std::move(spot));
        }
    }
    if (const std::optional<Json> entities = probe.Entities(); entities && entities->is_array()) {
        for (const Json& entry : *entities) {
            sight.places.push_back(ReadPlace(entry));
        }
    }
    // Loaders are listed with the staff only.
    if (const std::optional<Json> staff = probe.Staff(); staff && staff->is_array()) {
        for (const Json& entry : *staff) {
            // A place already read from the entities is not added twice: the first entry with an
            // id wins. Staff entries without a model are left out.
            if (entry.contains("model") && sight.FindPlace(Field<std::string>(entry, "id", "")) == nullptr) {
                sight.places.push_back(ReadPlace(entry));
            }
        }
    }
    return sight;
}

// The pointer leads into the places vector, so it holds only until that vector changes or the
// Sight goes away. Null when no place has the id.
const Place* Sight::FindPlace(std::string_view id) const {
    const auto found = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.id == id; });
    return found != places.end() ? &*found : nullptr;
}

// Needs the exact name. The gameplay HUD is filtered out while the list is filled, so it is
// reported as not open even during play.
bool Sight::ScreenOpen(std::string_view mediator) const {
    return std::find(screens.begin(), screens.end(), mediator) != screens.end();
}

} // namespace Sim::Autoplay
