/*
 * Checks hotel scenes, the game view and the hotel lists against the rules the game relies on, and
 * returns the broken rules as lines of text; the caller decides whether to throw or report them.
 * CheckHotel is the main path: it collects the views below the level view, Describe turns them
 * into Place records, and small checks then test one subject each on those records. One Problems
 * collector passes through these checks and is emptied at the end. The areas have to be described
 * before the other places are checked, since the set of area numbers comes from them. Designer
 * fields without an accessor are read by visitors that a view's Fields method calls back.
 */
#include "game/validation/HotelRules.h"

#include "config/GameConfig.h"
#include "core/TypeName.h"
#include "domain/EntityType.h"
#include "domain/GameModel.h"
#include "level/LevelView.h"
#include "level/area/AreaView.h"
#include "level/area/ConstructionInsideView.h"
#include "level/area/HotelWallView.h"
#include "level/area/ViewCollection.h"
#include "level/cash/CashModuleView.h"
#include "level/cleaner/CleanerView.h"
#include "level/creation/CreationView.h"
#include "level/elevator/ElevatorView.h"
#include "level/entity/EntityModuleView.h"
#include "level/item/ItemUtilityView.h"
#include "level/item/ItemView.h"
#include "level/loader/LoaderView.h"
#include "level/player/PlayerView.h"
#include "level/reception/ReceptionModuleView.h"
#include "level/reception/ReceptionView.h"
#include "level/room/RoomView.h"
#include "level/toilet/ItemToiletCabineView.h"
#include "level/toilet/ToiletModuleView.h"
#include "level/toilet/ToiletView.h"
#include "level/unit/UnitView.h"
#include "level/utility/UtilityModuleView.h"
#include "level/utility/UtilityView.h"
#include "platform/log/Log.h"
#include "platform/resources/ContentError.h"
#include "platform/resources/ContentPaths.h"
#include "platform/resources/ContentProblems.h"
#include "platform/resources/Resources.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Shape.h"
#include "ui/hud/ComponentPoolFactory.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/notifications/UINotificationModuleView.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/levelup/LevelUpHudMediator.h"
#include "ui/screens/levelup/LevelUpHudView.h"
#include "ui/screens/roomupgrade/RoomSlotView.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudMediator.h"
#include "ui/screens/roomupgrade/RoomUpgradeHudView.h"
#include "ui/screens/splash/SplashScreenHudMediator.h"
#include "ui/sprites/UISpritesModuleView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace Game::Validation {

namespace {

// The asset a view names in its `_config` field, and whether it was loaded. Read through the
// view's designer fields, so that no view needs an accessor for it.
struct ConfigField {
    std::string name;
    bool loaded = false;
};

// Picks out the one asset field called `_config`. The result starts as an empty name and not
// loaded, so a view without such a field looks the same as one whose asset did not load.
class ConfigFieldReader final : public Platform::SkippingFieldVisitor {
public:
    ConfigField field;

    void Asset(std::string_view name, std::string& assetName, std::shared_ptr<const void>& asset,
               Platform::AssetLoadFn) override {
        if (name == "_config") {
            field.name = assetName;
            field.loaded = asset != nullptr;
        }
    }
};

// Returns a copy of the result, because the reader ends with this call.
ConfigField ReadConfigField(Platform::Component& view) {
    ConfigFieldReader reader;
    view.Fields(reader);
    return reader.field;
}

// Whether the view's designer reference `field` (an object or a component) is set. Read through
// its designer fields, so that no view needs an accessor for it.
class ReferenceFieldReader final : public Platform::SkippingFieldVisitor {
public:
    // Keeps a view into the caller's text, which has to outlive the reader. IsReferenceSet uses
    // the reader within one call, so a string literal is enough.
    explicit ReferenceFieldReader(std::string_view field) : _field(field) {}

    bool set = false;

    void ObjectRef(std::string_view name, Platform::GameObject*& value) override {
        // The old value is kept with `||` because the callback runs for other reference fields
        // too; a plain assignment would let a field visited after the wanted one turn the answer
        // back to false.
        set = set || (name == _field && value != nullptr);
    }
    void ComponentRef(std::string_view name, Platform::Component*& value,
                      const Platform::ComponentType&) override {
        set = set || (name == _field && value != nullptr);
    }

private:
    std::string_view _field;
};

// Gives false for a null reference and also when the view has no field of that name, so a renamed
// designer field makes this answer false until the name passed in is changed too.
bool IsReferenceSet(Platform::Component& view, std::string_view field) {
    ReferenceFieldReader reader(field);
    view.Fields(reader);
    return reader.set;
}

// The values a place's configuration sets below zero that can only be 0 or more, each with the
// path of its field in the record ("Lvls[1].PriceUpdate"): its prices, fees and rewards (a
// negative price would pay the player for a purchase, a negative fee or reward take cash away),
// and its durations, times and speeds.
class NegativeValueReader final : public Platform::SkippingFieldVisitor {
public:
    struct Found {
        std::string path;
        std::string value;
        // Points at a string literal, so nothing has to own or free it.
        const char* what; // "prices, fees and rewards"
    };
    std::vector<Found> found;

    void Int(std::string_view name, int& value) override {
        // Integers are tested as money and floats as spans. A new configuration field is covered
        // when both its type and its name fit, so the name chosen for it decides whether a
        // negative value is noticed. Zero passes.
        if (value < 0 && IsMoney(name)) {
            found.push_back({Path(name), std::to_string(value), "prices, fees and rewards"});
        }
    }
    void Float(std::string_view name, float& value) override {
        if (value < 0.0f && IsSpan(name)) {
            // The stream writes -1.5 as "-1.5", where std::to_string would write "-1.500000".
            std::ostringstream text;
            text << value;
            found.push_back({Path(name), text.str(), "durations, times and speeds"});
        }
    }
    // Together with BeginStruct this builds the path. For a record with an array Lvls, the path
    // becomes "Lvls", the first unnamed struct makes it "Lvls[0]", EndStruct puts "Lvls" back, the
    // second struct makes it "Lvls[1]", and a field in it is named "Lvls[1].PriceUpdate". EndArray
    // then restores the path from before the array.
    bool BeginArray(std::string_view name, std::size_t&) override {
        const std::string array = _path + (_path.empty() ? "" : ".") + std::string(name);
        _arrays.push_back(Array{_path, array, 0});
        _path = array;
        return true;
    }
    // Begin and End calls have to pair up: calling back() on an empty vector is undefined
    // behaviour.
    void EndArray() override {
        _path = _arrays.back().pathBefore;
        _arrays.pop_back();
    }
    bool BeginStruct(std::string_view name) override {
        _structs.push_back(_path);
        if (name.empty() && !_arrays.empty()) {
            // An element of the array being visited.
            Array& array = _arrays.back();
            // Starts from the array's own path and moves the index on after using it, so elements
            // count from 0 and one element's index never ends up behind another's.
            _path = array.path + "[" + std::to_string(array.next++) + "]";
        } else {
            // A named struct is a member: it is appended with a dot, or without one at the top of
            // the record.
            _path += (_path.empty() ? "" : ".") + std::string(name);
        }
        return true;
    }
    void EndStruct() override {
        _path = _structs.back();
        _structs.pop_back();
    }

private:
    std::string Path(std::string_view name) const {
        return _path + (_path.empty() ? "" : ".") + std::string(name);
    }
    // Matches the end of the name, with case: "MoveSpeed" would count, "SpeedFactor" would not.
    static bool IsSpan(std::string_view name) {
        return name.ends_with("Duration") || name.ends_with("Time") || name.ends_with("Speed");
    }
    // Price is looked for at the start of the name, Fee and Reward at the end, so "PriceUpdate"
    // and "PurchaseProgressReward" both count as money.
    static bool IsMoney(std::string_view name) {
        return name.starts_with("Price") || name.ends_with("Fee") || name.ends_with("Reward");
    }

    struct Array {
        std::string pathBefore;
        std::string path;
        std::size_t next = 0; // the index of the element visited next
    };

    // The path of the struct or array being visited, without a trailing dot; empty at the top of
    // the record.
    std::string _path;
    std::vector<Array> _arrays;
    // The whole path from before each open struct, innermost last. Keeping it whole lets EndStruct
    // restore it without knowing whether a name or an index was added.
    std::vector<std::string> _structs;
};

// One place of the hotel with what the rules need from its configuration.
struct Place {
    // Borrowed from the scene, not owned. Checks cast it back to the view class of their kind with
    // static_cast, which tests nothing at run time, so a list of places may be passed only to a
    // check for that same kind.
    const Platform::Component* view = nullptr;
    std::string_view component; // "RoomView"
    std::string_view kind;      // "room"
    std::string config;         // the asset's name
    Domain::EntityType type = Domain::EntityType::None;
    // Tells whether the configuration record has a Number at all. The same goes for `inArea` with
    // Area and `levelled` with Lvls: while the flag is false, the value beside it is a plain 0 and
    // not a setting.
    bool numbered = false;
    int number = 0;
    bool inArea = false;
    int area = 0;
    bool levelled = false;
    std::size_t levels = 0;
    int targetLvl = 0; // areas only
};

// Collects lines of the form "file: object path: field: message", all for the one file given at
// construction. Lines stay in the order they were added, so the order of the checks is the order
// in which a reader sees the problems.
class Problems {
public:
    explicit Problems(std::string_view file) : _file(file) {}

    void Add(const Platform::GameObject& object, std::string_view field, const std::string& message) {
        _lines.push_back(_file + ": " + object.Path() + ": " + std::string(field) + ": " + message);
    }
    // Names a field inside the place's configuration: for a room and "Area" the field reads
    // "RoomView._config.Area".
    void Add(const Place& place, std::string_view configField, const std::string& message) {
        Add(place.view->gameObject(), std::string(place.component) + "._config." + std::string(configField),
            message);
    }

    // Moves the lines out, so it belongs at the end, after the last Add.
    std::vector<std::string> Take() { return std::move(_lines); }

private:
    std::string _file;
    std::vector<std::string> _lines;
};

// The places of one kind; views without a configuration are reported and left out.
template <class View>
std::vector<Place> Describe(const std::vector<View*>& views, std::string_view component,
                            std::string_view kind, Problems& problems) {
    std::vector<Place> places;
    for (View* view : views) {
        if (view == nullptr) {
            continue;
        }
        const ConfigField field = ReadConfigField(*view);
        // Reported and left out before Config is read. A place left out is unseen by later checks:
        // when an area lacks its configuration, its number is missing from the area numbers too,
        // and rooms that name it are reported as well.
        if (!field.loaded) {
            problems.Add(view->gameObject(), std::string(component) + "._config",
                         "no configuration; the " + std::string(kind) + " cannot be built");
            continue;
        }
        const auto& config = view->Config();
        {
            // Fields hands its values to the visitor by non-const reference, so it runs on a copy
            // and the view's configuration, held here as const, stays as it is.
            auto copy = config;
            NegativeValueReader values;
            copy.Fields(values);
            const std::filesystem::path assetFile = Platform::Resources::Find(field.name);
            // The message names the file the value stands in, or the asset's name in quotes when
            // no file is found for it.
            const std::string where =
                assetFile.empty() ? "'" + field.name + "'" : Platform::ContentPaths::Label(assetFile);
            // A negative value is reported without dropping the place, so the other rules are
            // still tested on it and one run names more of what is wrong.
            for (const NegativeValueReader::Found& f : values.found) {
                problems.Add(view->gameObject(), std::string(component) + "._config." + f.path,
                             f.value + " is below 0 (in " + where + "); " + f.what + " are 0 or more");
            }
        }
        Place place;
        place.view = view;
        place.component = component;
        place.kind = kind;
        place.config = field.name;
        place.type = view->Type();
        // Decided at compile time for each view class: where the record has no such field, the
        // branch is dropped and the defaults of Place remain. This lets one template describe
        // kinds with different records. A field renamed in a record would switch its branch off
        // without an error.
        if constexpr (requires { config.Number; }) {
            place.numbered = true;
            place.number = config.Number;
        }
        if constexpr (requires { config.Area; }) {
            place.inArea = true;
            place.area = config.Area;
        }
        if constexpr (requires { config.Lvls; }) {
            place.levelled = true;
            place.levels = config.Lvls.size();
        }
        if constexpr (requires { config.TargetLvl; }) {
            place.targetLvl = config.TargetLvl;
        }
        places.push_back(std::move(place));
    }
    return places;
}

// Wraps a single view in the list Describe takes. Null gives an empty list, so a view that is not
// there yields no place and no problem line.
template <class View>
std::vector<View*> One(View* view) {
    return view != nullptr ? std::vector<View*>{view} : std::vector<View*>{};
}

// Writes the set for a message: {3} gives "its area is 3", {1, 2, 4} gives "its areas are 1, 2,
// 4". The order is ascending because std::set is sorted.
std::string Numbers(const std::set<int>& numbers) {
    if (numbers.empty()) {
        return "it has none";
    }
    std::string text = numbers.size() == 1 ? "its area is " : "its areas are ";
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        text += (it == numbers.begin() ? "" : ", ") + std::to_string(*it);
    }
    return text;
}

// Two places of one kind with one Number would share every saved key.
void CheckNumbers(const std::vector<Place>& places, int hotel, Problems& problems) {
    std::map<int, const Place*> first;
    for (const Place& place : places) {
        // emplace leaves an existing entry alone, so the first place keeps the number and later
        // ones are compared with it. Numbers 2, 5, 2, 2 give two lines, both naming the first
        // place with 2. The stored pointers hold because `places` is not changed meanwhile.
        const auto [found, added] = first.emplace(place.number, &place);
        if (!added) {
            const Place& other = *found->second;
            problems.Add(place, "Number",
                         std::string(place.kind) + " number " + std::to_string(place.number) + " of " +
                             place.config + " is also the number of " + other.view->gameObject().Path() +
                             " (" + other.config + "); both would be saved as " +
                             Domain::GameModel::GenerateEntityID(hotel, place.type, place.number));
        }
    }
}

// Works like CheckNumbers, but on the target level. It finds shared levels; levels that no area
// has are the business of CheckLevelsHaveAreas.
void CheckTargetLevels(const std::vector<Place>& areas, Problems& problems) {
    std::map<int, const Place*> first;
    for (const Place& area : areas) {
        const auto [found, added] = first.emplace(area.targetLvl, &area);
        if (!added) {
            const Place& other = *found->second;
            problems.Add(area, "TargetLvl",
                         "target level " + std::to_string(area.targetLvl) + " of " + area.config +
                             " is also the target level of " + other.view->gameObject().Path() + " (" +
                             other.config + "); each area needs a level of its own");
        }
    }
}

void CheckAreas(const std::vector<Place>& places, const std::set<int>& areaNumbers, Problems& problems) {
    for (const Place& place : places) {
        // Kinds without an Area in their record pass. With areas 1, 2 and 3, a place in area 4
        // gives the line "area 4 of ... does not exist in this hotel (its areas are 1, 2, 3)".
        if (place.inArea && !areaNumbers.contains(place.area)) {
            problems.Add(place, "Area",
                         "area " + std::to_string(place.area) + " of " + place.config +
                             " does not exist in this hotel (" + Numbers(areaNumbers) + ")");
        }
    }
}

// A place's level indexes its table, and so does the level after it while it is not the last.
void CheckLevelTables(const std::vector<Place>& places, int hotel, SavedLevels levels,
                      const Domain::GameModel& saved, Problems& problems) {
    for (const Place& place : places) {
        if (!place.levelled) {
            continue;
        }
        // A kind whose record has no Number is looked up as number 0.
        const std::string id =
            Domain::GameModel::GenerateEntityID(hotel, place.type, place.numbered ? place.number : 0);
        // In Store mode the level is the one saved for this place; otherwise the place is taken as
        // new, at level 0.
        const int lvl = levels == SavedLevels::Store ? saved.LoadPlaceLvl(id) : 0;
        // Levels count from 0, so a table of 3 passes levels 0 to 2 and level 3 is reported. A
        // negative level is caught before the cast to an unsigned type. An empty table fails even
        // for a new place.
        if (lvl >= 0 && static_cast<std::size_t>(lvl) < place.levels) {
            continue;
        }
        std::string table = place.config + " has ";
        // The empty table needs its own wording: `place.levels - 1` is unsigned and would wrap
        // round to a huge number at 0.
        table += place.levels == 0
                     ? std::string("no level")
                     : std::to_string(place.levels) + (place.levels == 1 ? " level" : " levels") + " (0 to " +
                           std::to_string(place.levels - 1) + ")";
        const std::string at = levels == SavedLevels::Store
                                   ? id + " is saved at level " + std::to_string(lvl) + " (store key " +
                                         Domain::GameModel::PlaceLvlKey(id) + ")"
                                   : "a new " + std::string(place.kind) + " starts at level 0";
        problems.Add(place, "Lvls", table + ", but " + at);
    }
}

// The music plays track L - 1 at hotel level L; the hotel reaches one level per area and one more.
void CheckHotelLevel(const Level::LevelView& levelView, bool hasEntityModule, std::size_t areaCount,
                     int hotel, SavedLevels levels, const Domain::GameModel& saved, Problems& problems) {
    const Platform::GameObject& object = levelView.gameObject();
    // Hotel levels start at 1, unlike the levels of a place, which start at 0.
    const int lvl = levels == SavedLevels::Store ? saved.LoadLvl() : 1;
    const std::string savedAt = levels == SavedLevels::Store
                                    ? "hotel " + std::to_string(hotel) + " is saved at level " +
                                          std::to_string(lvl) + " (store key " +
                                          Domain::GameModel::HotelLvlKey(hotel) + ")"
                                    : std::string("a new hotel starts at level 1");
    if (lvl < 1) {
        problems.Add(object, "LevelView._audioClip", savedAt + "; hotel levels start at 1");
        // Stops before the cast below, where a negative level would turn into a huge track number
        // and add a misleading second line.
        return;
    }
    // `areaCount` is the number of distinct area numbers. With 3 areas the limit is 4, so a hotel
    // saved at level 5 is reported as having levels 1 to 4 only.
    const int maxLevels = static_cast<int>(areaCount) + 1;
    // Without the entity module view no areas were collected and the limit would be 1, which says
    // nothing about the hotel; so both rules based on the limit depend on that view.
    if (hasEntityModule && lvl > maxLevels) {
        problems.Add(object, "LevelView._progressMaxMap",
                     savedAt + ", but its " + std::to_string(areaCount) +
                         (areaCount == 1 ? " area gives" : " areas give") + " levels 1 to " +
                         std::to_string(maxLevels) + " only");
    }
    const std::size_t tracks = levelView.AudioClip().size();
    const std::string have = std::to_string(tracks) + (tracks == 1 ? " track" : " tracks");
    // The play takes element lvl - 1 with at(), so level 4 needs 4 tracks. The current level is
    // tested first and the highest reachable one after it: with 3 tracks and 3 areas, a hotel
    // saved at level 4 gets this line, while one saved at level 2 gets the other, because it can
    // still reach level 4.
    if (static_cast<std::size_t>(lvl) > tracks) {
        problems.Add(object, "LevelView._audioClip",
                     have + ", but " + savedAt + ", which plays track " + std::to_string(lvl));
    } else if (hasEntityModule && static_cast<std::size_t>(maxLevels) > tracks) {
        problems.Add(object, "LevelView._audioClip",
                     have + ", but the hotel's " + std::to_string(areaCount) +
                         (areaCount == 1 ? " area lets" : " areas let") + " it reach level " +
                         std::to_string(maxLevels) + "; one track per level");
    }
}

// An area is bought on its pay-in zone.
void CheckAreaZones(const std::vector<Place>& areas, Problems& problems) {
    for (const Place& area : areas) {
        if (static_cast<const Level::AreaView&>(*area.view).ItemBuyUpdateView() == nullptr) {
            problems.Add(area.view->gameObject(), "AreaView._itemBuyUpdateView",
                         "no pay-in zone; the area cannot be bought");
        }
    }
}

// A room is bought and upgraded on its pay-in zone, its guest walks to its guest point, and it is
// cleaned on its spots. Room 0 is bought from the start in area 1, so its purchase can grant no
// progress.
void CheckRooms(const std::vector<Place>& rooms, Problems& problems) {
    for (const Place& place : rooms) {
        const auto& room = static_cast<const Level::RoomView&>(*place.view);
        const Platform::GameObject& object = room.gameObject();
        if (room.ItemBuyUpdateView() == nullptr) {
            problems.Add(object, "RoomView._itemBuyUpdateView", "no pay-in zone; the room cannot be bought");
        }
        if (room.CustomerPosition() == nullptr) {
            problems.Add(object, "RoomView._customerPosition",
                         "no guest point; a guest has nowhere to sleep");
        }
        // Null entries do not count, so a list holding nothing but unset references is reported
        // just like an empty one.
        bool hasSpot = false;
        for (const Level::ItemReusableView* spot : room.Items()) {
            hasSpot = hasSpot || spot != nullptr;
        }
        if (!hasSpot) {
            problems.Add(object, "RoomView._items", "no cleaning spot; the room would never need cleaning");
        }
        // The upgrade screen offers one slot per picture, and a choice shows that interior.
        if (const Level::ConstructionInsideView* inside = room.InsideWalls();
            inside != nullptr && !inside->Icons().empty() &&
            inside->Icons().size() != inside->Meshes().size()) {
            // Reached when the room has interiors to show and at least one picture; a room without
            // pictures passes. Four pictures for 3 meshes are reported, and so are 2 for 3.
            problems.Add(inside->gameObject(), "ConstructionInsideView._icons",
                         std::to_string(inside->Icons().size()) + " pictures for " +
                             std::to_string(inside->Meshes().size()) +
                             " interiors; the room upgrade screen needs one picture per interior");
        }
        // The rest holds for room 0 alone, so a rule meant for the other rooms too has to go above
        // this line.
        if (place.number != 0) {
            continue;
        }
        if (place.area != 1) {
            problems.Add(place, "Area",
                         "room 0 is bought from the start and lies in area 1, not in area " +
                             std::to_string(place.area));
        }
        if (room.Config().PurchaseProgressReward != 0) {
            problems.Add(place, "PurchaseProgressReward",
                         "room 0 is bought from the start; its purchase reward " +
                             std::to_string(room.Config().PurchaseProgressReward) + " could never be earned");
        }
    }
}

// A toilet block is bought on its pay-in zone, and each of its cabins has the point a customer
// walks to and stands on inside. Cabins serve GameConfig.ToiletVisitsCountMax visits on one supply
// of paper, so with fewer than one every cabin would need paper before its first customer.
void CheckToilets(const std::vector<Place>& toilets, Problems& problems) {
    for (const Place& place : toilets) {
        const auto& toilet = static_cast<const Level::ToiletView&>(*place.view);
        if (toilet.ItemBuyUpdateView() == nullptr) {
            problems.Add(toilet.gameObject(), "ToiletView._itemBuyUpdateView",
                         "no pay-in zone; the toilet block cannot be bought");
        }
        for (Level::ItemToiletCabineView* cabin : toilet.Items()) {
            // An unset cabin in the list is passed over. The customer point is read through the
            // designer fields, whose callbacks take references they could change, which is why the
            // cabin pointer is not const.
            if (cabin != nullptr && !IsReferenceSet(*cabin, "_customerPosition")) {
                problems.Add(cabin->gameObject(), "ItemToiletCabineView._customerPosition",
                             "no customer point; a customer has nowhere to stand in the cabin");
            }
        }
    }
    // The visit count matters only where there is a toilet block. Leaving here also guarantees
    // that the list has a front element for the message below.
    if (toilets.empty()) {
        return;
    }
    std::shared_ptr<const Config::GameConfig> config;
    try {
        config = Config::GameConfig::Load();
    } catch (const Platform::ContentError&) {
        return; // a configuration that cannot be read is reported on its own
    }
    if (config->ToiletVisitsCountMax < 1) {
        const std::filesystem::path file = Platform::Resources::Find("GameConfig");
        // The setting belongs to no object of the scene, so the line is tied to the first toilet
        // block. It stands outside the loop and appears once, however many blocks the hotel has.
        problems.Add(toilets.front().view->gameObject(), "GameConfig.ToiletVisitsCountMax",
                     "is " + std::to_string(config->ToiletVisitsCountMax) + " in " +
                         (file.empty() ? std::string("GameConfig") : Platform::ContentPaths::Label(file)) +
                         "; it must be at least 1, or every cabin needs paper before its first customer");
    }
}

// A creation is bought on its pay-in zone.
void CheckCreations(const std::vector<Place>& creations, Problems& problems) {
    for (const Place& place : creations) {
        const auto& creation = static_cast<const Level::CreationView&>(*place.view);
        if (creation.ItemBuyUpdateView() == nullptr) {
            problems.Add(creation.gameObject(), "CreationView._itemBuyUpdateView",
                         "no pay-in zone; the creation cannot be bought");
        }
    }
}

// A loader is bought on its pay-in zone, and walks as its character, on the character's
// path-finding agent; without one it would never arrive anywhere.
void CheckLoaders(const std::vector<Place>& loaders, Problems& problems) {
    for (const Place& place : loaders) {
        const auto& loader = static_cast<const Level::LoaderView&>(*place.view);
        if (loader.ItemBuyUpdateView() == nullptr) {
            problems.Add(loader.gameObject(), "LoaderView._itemBuyUpdateView",
                         "no pay-in zone; the loader cannot be bought");
        }
        // The agent is asked for only on a character that exists, so a loader without one gets a
        // single line about it. The height of the character is tested separately, in
        // CheckLoaderHomes.
        const Level::LoaderUnitView* unit = loader.UnitView();
        if (unit == nullptr) {
            problems.Add(loader.gameObject(), "LoaderView._unitView", "no character; the loader cannot walk");
        } else if (unit->NavMeshAgent() == nullptr) {
            problems.Add(unit->gameObject(), "LoaderUnitView._navMeshAgent",
                         "no path-finding agent; the loader would never arrive anywhere");
        }
    }
}

// A staff member's home is where its character stands when the hotel starts, and it walks back
// there on the navigation floor, the plane at height 0: a home above or below it is never
// reached, so the character would never come home.
void CheckHome(const Platform::Component& view, std::string_view component, std::string_view kind,
               const Level::UnitView& unit, Problems& problems) {
    // Lets a tiny difference pass in both directions: 0.0005 counts as on the floor, while 0.01
    // and -0.01 are reported.
    constexpr float FloorTolerance = 0.001f;
    const float height = unit.transform().Position().y;
    if (std::abs(height) > FloorTolerance) {
        std::ostringstream text;
        text << "the " << kind << "'s home (where " << unit.gameObject().Path() << " starts) lies at height "
             << height << ", off the floor at height 0; the " << kind << " could never walk home";
        // The line is filed under the place's own view and its `_unitView` field, while the text
        // names the character's object, whose height is the one that was measured.
        problems.Add(view.gameObject(), std::string(component) + "._unitView", text.str());
    }
}

// A cleaner is a character that walks on its path-finding agent, with a pay-in zone that hires
// it, at home on the floor.
void CheckCleaners(const std::vector<Place>& cleaners, Problems& problems) {
    for (const Place& place : cleaners) {
        const auto& cleaner = static_cast<const Level::CleanerView&>(*place.view);
        const Level::CleanerUnitView* unit = cleaner.UnitView();
        if (unit == nullptr) {
            problems.Add(cleaner.gameObject(), "CleanerView._unitView",
                         "no character; the cleaner cannot be built");
        } else {
            if (unit->NavMeshAgent() == nullptr) {
                problems.Add(unit->gameObject(), "CleanerUnitView._navMeshAgent",
                             "no path-finding agent; the cleaner would never arrive anywhere");
            }
            // CheckHome takes the character by reference, so the call has to stay in the branch
            // where the pointer is known to be set.
            CheckHome(cleaner, "CleanerView", "cleaner", *unit, problems);
        }
        if (cleaner.ItemBuyUpdateView() == nullptr) {
            problems.Add(cleaner.gameObject(), "CleanerView._itemBuyUpdateView",
                         "no pay-in zone; the cleaner cannot be hired");
        }
    }
}

// A loader's character is at home on the floor.
void CheckLoaderHomes(const std::vector<Place>& loaders, Problems& problems) {
    for (const Place& place : loaders) {
        const auto& loader = static_cast<const Level::LoaderView&>(*place.view);
        // A loader without a character is passed over in silence because CheckLoaders has a line
        // for it already.
        if (loader.UnitView() != nullptr) {
            CheckHome(loader, "LoaderView", "loader", *loader.UnitView(), problems);
        }
    }
}

// The reception brings customers from the spawn point into its line and sends them home to the
// remove point: it needs its upgrade zone and a line of at least one place, the level its two
// points, one pool per customer look whose copies are characters, and a pool of receptionists
// when a level hires one.
void CheckReception(const Level::ReceptionModuleView& module, const Level::LevelView& levelView,
                    const std::vector<Place>& receptions, Problems& problems) {
    // The list is empty when the module view names no reception or when its configuration did not
    // load; the code below needs its front element.
    if (receptions.empty()) {
        return;
    }
    const auto& reception = static_cast<const Level::ReceptionView&>(*receptions.front().view);
    const Platform::GameObject& object = reception.gameObject();
    if (reception.ItemBuyUpdateView() == nullptr) {
        problems.Add(object, "ReceptionView._itemBuyUpdateView",
                     "no pay-in zone; the reception cannot be upgraded");
    }
    // A route without designer points takes its children when it wakes.
    const Level::RouteView* line = reception.Line();
    // One designer point or one child object is enough. The null test comes first because the
    // other two tests read through the pointer.
    if (line == nullptr || (line->Points().empty() && line->gameObject().ChildCount() == 0)) {
        problems.Add(object, "ReceptionView._line", "no line places; no customer can wait at the desks");
    }
    if (levelView.UnitSpawnPoint() == nullptr) {
        problems.Add(levelView.gameObject(), "LevelView._unitSpawnPoint",
                     "not set; customers have nowhere to come from");
    }
    if (levelView.UnitRemovePoint() == nullptr) {
        problems.Add(levelView.gameObject(), "LevelView._unitRemovePoint",
                     "not set; customers have nowhere to go");
    }
    // The tests run from pool to template to component, and each guards the pointer the next one
    // reads. It accepts null, so callers pass entries on unchecked.
    const auto isCharacterPool = [](const UI::ComponentPoolFactory* pool) {
        return pool != nullptr && pool->Template() != nullptr &&
               pool->Template()->GetComponent<Level::UnitView>() != nullptr;
    };
    const Platform::GameObject& moduleObject = module.gameObject();
    if (module.Customers.empty()) {
        problems.Add(moduleObject, "ReceptionModuleView.Customers",
                     "no customer pools; the line stays empty");
    }
    // Looks at each pool by index so that the line can name the entry, such as
    // "ReceptionModuleView.Customers[2]". An empty list was reported just above and does nothing
    // here.
    for (std::size_t i = 0; i < module.Customers.size(); ++i) {
        if (!isCharacterPool(module.Customers[i])) {
            problems.Add(moduleObject, "ReceptionModuleView.Customers[" + std::to_string(i) + "]",
                         "not a pool of characters (a template with a UnitView)");
        }
    }
    bool hires = false;
    for (const Config::ReceptionLvlConfig& lvl : reception.Config().Lvls) {
        // One level with a receptionist count above 0 is enough to need the pool. If the counts
        // are all 0, an unset pool is accepted.
        hires = hires || lvl.ReceptionistCount > 0;
    }
    if (hires && !isCharacterPool(module.Receptionist)) {
        problems.Add(
            moduleObject, "ReceptionModuleView.Receptionist",
            "not a pool of characters (a template with a UnitView), but a level hires receptionists");
    }
}

// Each separating wall names another area of the hotel, and an area has one wall per neighbour:
// the bought area's state finds the neighbour by that number and keeps one wall for it.
void CheckSeparatingWalls(const std::vector<Place>& areas, const std::set<int>& areaNumbers,
                          Problems& problems) {
    for (const Place& area : areas) {
        const auto& view = static_cast<const Level::AreaView&>(*area.view);
        // Starts empty for each area, so the wall of area 1 toward area 2 does not clash with the
        // wall of area 2 toward area 1.
        std::map<int, const Level::HotelWallView*> toward;
        for (const Level::HotelWallView* wall :
             Level::CollectActive<Level::HotelWallView>(view.HidingWallsHolder())) {
            const int other = wall->HideOnArea();
            const std::string number = std::to_string(other);
            // The three cases exclude one another, and only a wall toward another existing area
            // gets into `toward`. In a hotel with areas 1 and 2, walls of area 1 that name 1, 9, 2
            // and 2 give three lines: its own area, an unknown area, and a second wall toward area
            // 2. The third wall is the one that is kept.
            if (other == area.number) {
                problems.Add(wall->gameObject(), "HotelWallView._hideOnArea",
                             "names area " + number + ", the wall's own area; a wall separates two areas");
            } else if (!areaNumbers.contains(other)) {
                problems.Add(wall->gameObject(), "HotelWallView._hideOnArea",
                             "area " + number + " does not exist in this hotel (" + Numbers(areaNumbers) +
                                 ")");
            } else if (const auto [first, added] = toward.emplace(other, wall); !added) {
                problems.Add(wall->gameObject(), "HotelWallView._hideOnArea",
                             "a second wall toward area " + number + " (the first is " +
                                 first->second->gameObject().Path() +
                                 "); an area has one wall per neighbour");
            }
        }
    }
}

// The level-up of level L pays the reward of the area that opens at L, so every level below the
// last (one per area) needs that area. A shared target level is reported on its own.
void CheckLevelsHaveAreas(const Level::LevelView& levelView, const std::vector<Place>& areas,
                          Problems& problems) {
    std::set<int> targets;
    for (const Place& area : areas) {
        // A repeated target level ends the check without a line. CheckTargetLevels names the
        // repeat, and the gap it tends to leave would only be a second message about the same
        // mistake.
        if (!targets.insert(area.targetLvl).second) {
            return;
        }
    }
    const int maxLevels = static_cast<int>(areas.size()) + 1;
    // With 3 areas maxLevels is 4, so levels 1, 2 and 3 each need an area; target levels 1, 2 and
    // 5 give one line, for level 3. A hotel without areas has maxLevels 1 and the loop does not
    // run.
    for (int lvl = 1; lvl < maxLevels; ++lvl) {
        if (!targets.contains(lvl)) {
            problems.Add(levelView.gameObject(), "LevelView._progressMaxMap",
                         "no area has TargetLvl " + std::to_string(lvl) + ", but the hotel's " +
                             std::to_string(areas.size()) +
                             (areas.size() == 1 ? " area lets" : " areas let") + " it reach level " +
                             std::to_string(maxLevels) + "; every level below the last " + "opens an area");
        }
    }
}

// Searches the enum's table of entries for the value. A value that the table does not list is
// written as its number, so the message still tells what was found.
std::string KindName(Domain::InventoryType type) {
    const int value = static_cast<int>(type);
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<Domain::InventoryType>::Entries) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

// The supply room keeps its spots by the kind of item they deal in: one spot per kind.
void CheckUtility(const std::vector<Place>& utilities, Problems& problems) {
    if (utilities.empty()) {
        return;
    }
    const auto& utility = static_cast<const Level::UtilityView&>(*utilities.front().view);
    std::map<Domain::InventoryType, const Level::ItemUtilityView*> spots;
    const std::vector<Level::ItemUtilityView*>& items = utility.Items();
    // Runs by index because the line names the entry. Unset entries are skipped but still counted:
    // for a null followed by two spots of one kind, the line names `_items[2]`.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Level::ItemUtilityView* spot = items[i];
        if (spot == nullptr) {
            continue;
        }
        if (const auto [first, added] = spots.emplace(spot->Inventory(), spot); !added) {
            problems.Add(utility.gameObject(), "UtilityView._items[" + std::to_string(i) + "]",
                         "a second spot for " + KindName(spot->Inventory()) + " (the first is " +
                             first->second->gameObject().Path() + "); the supply room has one spot per kind");
        }
    }
}

// A DropInventory spot is a cabin out of paper: the carriers of paper take every such spot on
// offer for a cabin, so no other spot may be of that kind. The supply room's own drop-off spot is
// never offered.
void CheckDropInventorySpots(const Platform::GameObject& root, Problems& problems) {
    std::vector<Level::ItemView*> views;
    root.GetComponentsInChildren(views, true);
    for (const Level::ItemView* view : views) {
        // A spot passes if it is of another kind, or if it is a cabin or a supply room spot.
        // dynamic_cast also accepts classes derived from those two, so a special cabin would need
        // no change here.
        if (view->Type() != Level::ItemType::DropInventory ||
            dynamic_cast<const Level::ItemToiletCabineView*>(view) != nullptr ||
            dynamic_cast<const Level::ItemUtilityView*>(view) != nullptr) {
            continue;
        }
        // typeid on the dereferenced pointer gives the class the object really has, so the line
        // can name the derived view whose field is wrong. An empty name falls back to "ItemView".
        const std::string_view name = ::Core::ShortTypeName(typeid(*view));
        problems.Add(view->gameObject(), std::string(name.empty() ? "ItemView" : name) + "._type",
                     "DropInventory is the kind of a toilet cabin that needs paper; this spot is no cabin");
    }
}

// One row of a module table: the component's name for the field part of the line, the module's
// name for the message, and the test for the component.
struct ModuleView {
    std::string_view type;
    std::string_view module;
    // A plain function pointer, so that rows for different view classes fit into one table; the
    // rows are filled with instances of Has.
    bool (*present)(const Platform::GameObject&);
};

template <class View>
bool Has(const Platform::GameObject& object) {
    return object.GetComponent<View>() != nullptr;
}

// Tests the given object itself, which is where GamePlayState::AddModule looks for a module's
// view. AddModule leaves out a module without its view and gives no message, so these lines are
// what tells of the gap.
std::vector<std::string> CheckModuleViews(std::string_view file, const Platform::GameObject& object,
                                          std::initializer_list<ModuleView> views) {
    Problems problems(file);
    for (const ModuleView& view : views) {
        if (!view.present(object)) {
            problems.Add(object, view.type,
                         "missing; without it the " + std::string(view.module) + " is not made");
        }
    }
    return problems.Take();
}

} // namespace

// `levels` chooses whether levels come from the store or are those of a new hotel. An empty result
// covers the rules tested here; the walkable floor and the player templates have checks of their
// own, whose lines GameLoadLevelState appends before it decides whether to play.
std::vector<std::string> CheckHotel(std::string_view file, int hotel, const Level::LevelView& levelView,
                                    SavedLevels levels) {
    Problems problems(file);
    const Platform::GameObject* root = &levelView.gameObject();
    if (levelView.MusicSource() == nullptr) {
        problems.Add(*root, "LevelView._musicSource",
                     "no music source; the hotel's music has nothing to play on");
    }

    // The places each module builds: the views its module view finds below the level view.
    std::vector<Place> areas;
    std::vector<Place> rooms;
    std::vector<Place> cleaners;
    std::vector<Place> creations;
    std::vector<Place> elevators;
    std::vector<Place> toilets;
    std::vector<Place> loaders;
    std::vector<Place> utilities;
    std::vector<Place> receptions;
    // Places are collected only for modules whose view is on the level view, as the play does not
    // make the others. With this view missing there are no areas, and a toilet block or supply
    // room that names an area is then reported as lying in one that does not exist.
    const bool hasEntityModule = root->GetComponent<Level::EntityModuleView>() != nullptr;
    if (hasEntityModule) {
        areas = Describe(Level::CollectActive<Level::AreaView>(root), "AreaView", "area", problems);
        rooms = Describe(Level::CollectActive<Level::RoomView>(root), "RoomView", "room", problems);
        cleaners =
            Describe(Level::CollectActive<Level::CleanerView>(root), "CleanerView", "cleaner", problems);
        creations =
            Describe(Level::CollectActive<Level::CreationView>(root), "CreationView", "creation", problems);
        // Only the first elevator is built; the others are taken out of the scene.
        const std::vector<Level::ElevatorView*> found = Level::CollectActive<Level::ElevatorView>(root);
        elevators =
            Describe(One(found.empty() ? nullptr : found.front()), "ElevatorView", "elevator", problems);
    }
    if (root->GetComponent<Level::ToiletModuleView>() != nullptr) {
        toilets =
            Describe(Level::CollectActive<Level::ToiletView>(root), "ToiletView", "toilet block", problems);
    }
    if (root->GetComponent<Level::UtilityModuleView>() != nullptr) {
        const std::vector<Level::UtilityView*> found = Level::CollectActive<Level::UtilityView>(root);
        // As with the elevator, the first view found is the one described. The conditional keeps
        // front() from being called on an empty list.
        utilities =
            Describe(One(found.empty() ? nullptr : found.front()), "UtilityView", "utility", problems);
        loaders = Describe(Level::CollectActive<Level::LoaderView>(root), "LoaderView", "loader", problems);
    }
    if (const auto* module = root->GetComponent<Level::ReceptionModuleView>()) {
        // The reception comes from the module view's own reference, not from a search of the
        // scene.
        receptions = Describe(One(module->ReceptionView), "ReceptionView", "reception", problems);
    }

    CheckTargetLevels(areas, problems);
    // Each kind is compared only with itself: area 1 and room 1 may both exist, because the saved
    // id is made from the type as well as the number. Receptions, supply rooms and elevators are
    // left out, as their lists hold at most one place.
    for (const std::vector<Place>* kind : {&areas, &rooms, &toilets, &cleaners, &loaders, &creations}) {
        CheckNumbers(*kind, hotel, problems);
    }

    // Being a set, it counts two areas with the same number once; its size is later the area count
    // for the hotel's level limit.
    std::set<int> areaNumbers;
    for (const Place& area : areas) {
        areaNumbers.insert(area.number);
    }
    for (const std::vector<Place>* kind :
         {&rooms, &toilets, &cleaners, &loaders, &creations, &utilities, &elevators}) {
        CheckAreas(*kind, areaNumbers, problems);
    }

    Domain::GameModel saved;
    // Set before the checks read through this model, because LoadLvl is not told which hotel is
    // meant.
    saved.Hotel = hotel;
    for (const std::vector<Place>* kind : {&rooms, &receptions, &cleaners, &loaders}) {
        CheckLevelTables(*kind, hotel, levels, saved, problems);
    }
    CheckHotelLevel(levelView, hasEntityModule, areaNumbers.size(), hotel, levels, saved, problems);
    CheckAreaZones(areas, problems);
    CheckRooms(rooms, problems);
    CheckToilets(toilets, problems);
    CheckCreations(creations, problems);
    CheckLoaders(loaders, problems);
    CheckCleaners(cleaners, problems);
    CheckLoaderHomes(loaders, problems);
    // Asked for again because this check needs the module view itself, for its customer and
    // receptionist pools, besides the described reception.
    if (const auto* module = root->GetComponent<Level::ReceptionModuleView>()) {
        CheckReception(*module, levelView, receptions, problems);
    }
    CheckSeparatingWalls(areas, areaNumbers, problems);
    CheckUtility(utilities, problems);
    // Searches the whole tree below the level view rather than the described places, so it also
    // covers spots that belong to no place in the lists above.
    CheckDropInventorySpots(*root, problems);
    if (hasEntityModule) {
        CheckLevelsHaveAreas(levelView, areas, problems);
    }
    return problems.Take();
}

std::vector<std::string> CheckHotelFloor(std::string_view file, const Level::LevelView& levelView) {
    // The nav mesh is built from the walkable shapes of the scene; without one nobody can walk.
    const Platform::GameObject& root = levelView.gameObject();
    const std::vector<Platform::Shape*> shapes = root.GetComponentsInChildren<Platform::Shape>(true);
    // One walkable shape anywhere in the hotel is enough. With no shapes at all any_of gives
    // false, so an empty hotel is reported as well.
    if (std::any_of(shapes.begin(), shapes.end(), [](const Platform::Shape* s) { return s->Walkable; })) {
        return {};
    }
    return {std::string(file) + ": " + root.Path() +
            ": Shape.Walkable: no floor: no Shape of the hotel is walkable, so the player and the customers "
            "could not walk"};
}

// Builds its line by hand because there is no level view whose object the usual form could name.
// It returns the line and leaves the reporting to the caller.
std::string NoLevelViewProblem(std::string_view file, int hotel) {
    return std::string(file) + ": no root object has a LevelView; the hotel of build index " +
           std::to_string(hotel) + " cannot be played";
}

// GamePlayState::Initialize fills its ContentError from this result when the camera rig or the
// joystick is null, so both have to keep a line here; otherwise that error could come out empty.
std::vector<std::string> CheckGameView(std::string_view file, const UI::GameView& gameView) {
    Problems problems(file);
    const Platform::GameObject& object = gameView.gameObject();
    if (gameView.CameraController == nullptr) {
        problems.Add(object, "GameView.CameraController",
                     "no camera rig; the camera cannot follow the player");
    }
    if (gameView.Joystick == nullptr) {
        problems.Add(object, "GameView.Joystick", "no joystick; the player cannot walk");
    }
    // Taken here because the lines that follow come ready-made from HudManager and do not pass
    // through the collector.
    std::vector<std::string> lines = problems.Take();
    struct Screen {
        // References suffice, because the objects typeid refers to live until the program ends.
        const std::type_info& view;
        const std::type_info& mediator;
    };
    const Screen screens[] = {{typeid(UI::SplashScreenHudView), typeid(UI::SplashScreenHudMediator)},
                              {typeid(UI::GamePlayHudView), typeid(UI::GamePlayHudMediator)}};
    for (const Screen& screen : screens) {
        if (UI::Hud::HudManager::FindView(gameView, screen.view) == nullptr) {
            lines.push_back(
                UI::Hud::HudManager::MissingViewProblem(file, gameView, screen.view, screen.mediator));
        }
    }
    // The progress icons level the hotel up, and the level-up screen pays the reward.
    if (gameView.GetComponent<UI::UISpritesModuleView>() != nullptr &&
        UI::Hud::HudManager::FindView(gameView, typeid(UI::LevelUpHudView)) == nullptr) {
        lines.push_back(UI::Hud::HudManager::MissingViewProblem(file, gameView, typeid(UI::LevelUpHudView),
                                                                typeid(UI::LevelUpHudMediator)));
    }
    return lines;
}

std::vector<std::string> CheckRoomUpgradeScreen(std::string_view file, const UI::GameView& gameView) {
    const auto* view = dynamic_cast<const UI::RoomUpgradeHudView*>(
        UI::Hud::HudManager::FindView(gameView, typeid(UI::RoomUpgradeHudView)));
    // dynamic_cast passes a null pointer on as null, so a screen that was not found ends here too.
    // The rules below read the view's fields, so a missing screen gets this one line alone.
    if (view == nullptr) {
        return {UI::Hud::HudManager::MissingViewProblem(file, gameView, typeid(UI::RoomUpgradeHudView),
                                                        typeid(UI::RoomUpgradeHudMediator))};
    }
    Problems problems(file);
    const Platform::GameObject& object = view->gameObject();
    // The component is asked for only on a template that exists, so a screen gets at most one of
    // these two lines.
    if (view->SlotTemplate() == nullptr) {
        problems.Add(object, "RoomUpgradeHudView._slotTemplate",
                     "no slot template; no interior can be chosen");
    } else if (view->SlotTemplate()->GetComponent<UI::RoomSlotView>() == nullptr) {
        problems.Add(object, "RoomUpgradeHudView._slotTemplate",
                     "the slot template " + view->SlotTemplate()->Path() + " has no RoomSlotView");
    }
    if (view->Container() == nullptr) {
        problems.Add(object, "RoomUpgradeHudView._container", "no container; the slots have nowhere to go");
    }
    if (view->LvlText() == nullptr) {
        problems.Add(object, "RoomUpgradeHudView._lvlText", "no level text");
    }
    return problems.Take();
}

std::vector<std::string> CheckHotelList(const Config::GameConfig& config, int sceneCount) {
    std::vector<std::string> problems;
    if (sceneCount < 2) {
        return problems; // CheckBuildList names that
    }
    const std::filesystem::path file = Platform::Resources::Find("GameConfig");
    const std::string label = file.empty() ? "GameConfig" : Platform::ContentPaths::Label(file);
    for (std::size_t i = 0; i < config.Hotels.size(); ++i) {
        const int index = config.Hotels[i].SceneIndex;
        // Index 0 is the start scene and sceneCount is one past the end. With 4 scenes, 1 to 3
        // pass, while 0 and 4 are reported. A list without hotels gives no line.
        if (index < 1 || index >= sceneCount) {
            problems.push_back(
                label + ": Hotels[" + std::to_string(i) + "].SceneIndex: " + std::to_string(index) +
                " is not a hotel of the build list (its hotels are 1 to " + std::to_string(sceneCount - 1) +
                "); the hotel screen would offer nothing to load");
        }
    }
    return problems;
}

// Has to pass before a hotel is chosen. With 2 or more scenes the last index is at least 1, so
// ClampHotel lands on a hotel; with one scene its sceneCount - 1 would be 0, the start scene.
std::vector<std::string> CheckBuildList(int sceneCount) {
    const std::string file = Platform::ContentPaths::Label(Platform::ContentPaths::Root() / "build.json");
    if (sceneCount <= 0) {
        return {file + ": scenes: the build list names no scene (index 0 is the start scene)"};
    }
    if (sceneCount == 1) {
        return {file + ": no hotel scene: the build list names the start scene only (the hotels are build "
                       "index 1 and up)"};
    }
    return {};
}

// Logs each problem as an entry of its own and hands the content channel the list as a whole, in
// one call. An empty list logs nothing, but the channel is still called.
void ReportProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        Platform::Log::Error(problem);
    }
    Platform::ContentProblems::Report(problems);
}

// The rows match the modules that GamePlayState::InitLevelModules makes from the level view. A
// module added there on the level view needs a row here, or its missing view goes unnoticed.
std::vector<std::string> CheckLevelModuleViews(std::string_view file, const Level::LevelView& levelView) {
    return CheckModuleViews(file, levelView.gameObject(),
                            {{"ReceptionModuleView", "reception module", &Has<Level::ReceptionModuleView>},
                             {"EntityModuleView", "entity module", &Has<Level::EntityModuleView>},
                             {"ToiletModuleView", "toilet module", &Has<Level::ToiletModuleView>},
                             {"UtilityModuleView", "utility module", &Has<Level::UtilityModuleView>}});
}

// The counterpart for the modules made from the game view, which belongs to the start scene; these
// views are therefore checked once and not for each hotel.
std::vector<std::string> CheckGameModuleViews(std::string_view file, const UI::GameView& gameView) {
    return CheckModuleViews(
        file, gameView.gameObject(),
        {{"CashModuleView", "cash module", &Has<Level::CashModuleView>},
         {"UISpritesModuleView", "progress icons module", &Has<UI::UISpritesModuleView>},
         {"UINotificationModuleView", "notification module", &Has<UI::UINotificationModuleView>}});
}

// Both ends of the range are included and hotels count from 1, so hotel 3 uses element 2. The
// caller passes the same number twice to check a single hotel, as the play does just before it
// copies the template.
std::vector<std::string> CheckPlayerTemplates(std::string_view file, const UI::GameView& gameView,
                                              int firstHotel, int lastHotel) {
    Problems problems(file);
    const Platform::GameObject& object = gameView.gameObject();
    const std::vector<Platform::GameObject*>& templates = gameView.Player;
    const int count = static_cast<int>(templates.size());
    // Goes only as far as the list has elements; hotels beyond it are summed up in one line below.
    // With 3 templates and hotels 1 to 5, the loop looks at 1 to 3 and the line reads "3
    // templates, none for hotels 4 to 5".
    for (int hotel = std::max(firstHotel, 1); hotel <= lastHotel && hotel <= count; ++hotel) {
        const Platform::GameObject* player = templates[static_cast<std::size_t>(hotel - 1)];
        const std::string field = "GameView.Player[" + std::to_string(hotel - 1) + "]";
        if (player == nullptr) {
            problems.Add(object, field, "no template for hotel " + std::to_string(hotel));
        } else if (player->GetComponent<Level::PlayerView>() == nullptr) {
            problems.Add(object, field,
                         "the template " + player->Name() + " of hotel " + std::to_string(hotel) +
                             " has no PlayerView");
        }
    }
    // The first hotel asked for that has no element. Taking firstHotel into the maximum matters
    // for a single hotel: with 3 templates and hotel 5 alone it gives 5, not 4, and the line names
    // hotel 5 only.
    const int firstMissing = std::max({firstHotel, 1, count + 1});
    if (firstMissing <= lastHotel) {
        const std::string hotels = firstMissing == lastHotel ? "hotel " + std::to_string(lastHotel)
                                                             : "hotels " + std::to_string(firstMissing) +
                                                                   " to " + std::to_string(lastHotel);
        problems.Add(object, "GameView.Player",
                     std::to_string(count) + (count == 1 ? " template" : " templates") + ", none for " +
                         hotels + " (hotel h plays element h - 1)");
    }
    return problems.Take();
}

} // namespace Game::Validation
