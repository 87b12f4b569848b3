/*
 * Answers the sections of the state dump by reading the running game. Lookups start from the root
 * context that the start-up component publishes: Installed fetches an object from it, and Play
 * narrows the current state to a play state with a game manager. Sections about the hotel being
 * played give nothing when Play gives null, while the state, model, camera and screen sections can
 * also answer outside play. What the level modules keep to themselves is found by casting them,
 * and places and spots are listed by the Registries functions. The probe has no fields, so each
 * call looks everything up afresh.
 */
#include "sim/HotelProbe.h"
#include "sim/LoadedScenes.h"

#include "config/GameConfig.h"
#include "core/TypeName.h"
#include "core/injection/Context.h"
#include "domain/GameModel.h"
#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/LevelView.h"
#include "level/cash/CashModule.h"
#include "level/cleaner/CleanerController.h"
#include "level/entity/EntityModule.h"
#include "level/loader/LoaderController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/reception/ReceptionModule.h"
#include "level/room/RoomController.h"
#include "level/utility/UtilityModule.h"
#include "platform/engine/Engine.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/storage/Json.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "sim/HotelProbeRegistries.h"
#include "ui/camera/CameraController.h"
#include "ui/hud/GameView.h"
#include "ui/hud/HudManager.h"
#include "ui/joystick/Joystick.h"
#include "ui/notifications/NotificationsDump.h"
#include "ui/notifications/UINotificationModule.h"
#include "ui/screens/gameplay/GamePlayHudMediator.h"
#include "ui/screens/levelup/LevelUpHudView.h"
#include "ui/sprites/UISpritesModuleView.h"

#include <exception>
#include <typeinfo>

namespace Sim {

namespace {

// Plain numbers in x, y, z order; rounding is left to the dump writer.
Json Vec3(const glm::vec3& v) {
    return Json::array({v.x, v.y, v.z});
}

// The root context, once start-up has published it.
const Injection::Context* RootContext() {
    const auto* start = FirstComponentInLoadedScenes<Game::GameStartBehaviour>();
    return start != nullptr ? start->Context() : nullptr;
}

// The object the root context holds under T, or null.
template <class T>
T* Installed() {
    // Fetched on each call and not cached, because the context may not be published yet and what
    // it holds can change between two dumps.
    const Injection::Context* context = RootContext();
    if (context == nullptr) {
        return nullptr;
    }
    // Get reports a missing object by throwing. The catch turns that into null, which the sections
    // read as having nothing to say.
    try {
        return &context->Get<T>();
    } catch (const std::exception&) {
        return nullptr; // not installed (yet, or any more)
    }
}

Game::States::GameState* CurrentState() {
    auto* machine = Installed<Game::States::GameStateManager>();
    return machine != nullptr ? machine->Current() : nullptr;
}

// The play state while a hotel is being played.
const Game::States::GamePlayState* Play() {
    // The cast gives null both when there is no state and when the state is of another class. The
    // manager is tested here as well, so callers may dereference play->Manager() without a check
    // of their own.
    const auto* play = dynamic_cast<const Game::States::GamePlayState*>(CurrentState());
    return play != nullptr && play->Manager() != nullptr ? play : nullptr;
}

// The saved model as GameModel::Load answers it, without its side effects on an unreadable
// text (that is the game's to log and keep aside, not a dump's).
std::optional<Game::Domain::GameModel> StoredModel() {
    // Tested before Current() is used below; without a store there is no saved model to tell of.
    if (!Platform::KeyValueStore::IsInstalled()) {
        return std::nullopt;
    }
    std::shared_ptr<const Game::Config::GameConfig> config;
    try {
        config = Game::Config::GameConfig::Load();
    } catch (const std::exception&) {
        return std::nullopt; // content without a GameConfig: the game cannot have a model
    }
    Game::Domain::GameModel model;
    // Prepare comes before the text is read: with no text stored the prepared model is the answer,
    // and a stored text is read into that same object. Swapping the two steps would let the
    // preparation run over the saved values.
    model.Prepare(*config);
    const std::string text =
        Platform::KeyValueStore::Current().GetString(Game::Domain::GameModel::ModelKey, "");
    if (!text.empty()) {
        try {
            Platform::Json::FromJson(text, model);
        } catch (const std::exception&) {
            // The game starts from the prepared model then; so does the dump.
        }
    }
    return model;
}

// Whether the screen that the mediator drives is showing: its view (the first listed in the game
// view of the mediator's view class, as the screen framework picks it) is active.
bool IsShowing(const Game::UI::Hud::Mediator<>& mediator, const Game::UI::GameView* gameView) {
    // Without a game view there is nothing to test, so being held by the HUD manager counts as
    // showing.
    if (gameView == nullptr) {
        return true;
    }
    for (const Game::UI::Hud::BaseHud* hud : gameView->AllHuds()) {
        // typeid compares the exact class, so a view derived from the mediator's view class does
        // not match. The first match decides even when it is inactive, and no match at all counts
        // as not showing.
        if (hud != nullptr && typeid(*hud) == mediator.ViewType()) {
            return hud->IsActive();
        }
    }
    return false;
}

// The places the play state's modules keep to themselves.
Registries::ModulePlaces ModulePlacesOf(const Game::States::GamePlayState& play) {
    Registries::ModulePlaces places;
    for (const auto& module : play.LevelModules()) {
        // The pointer borrows the entity module's own list, so the result is meant for use within
        // one call and not for keeping. Without an entity module it is never set here, which is
        // why its readers test it for null.
        if (const auto* entities = dynamic_cast<const Game::Level::EntityModule*>(module.get())) {
            places.cleaners = &entities->Cleaners();
        }
    }
    return places;
}

// The guide trail: whether it streams, and toward which place's label while it does.
Json Trail(const Game::Level::PlayerView& view, const Game::GameManager& manager,
           const Registries::ModulePlaces& places) {
    Json trail = Json::object();
    const Platform::ParticleSystem* particle = view.PathwayParticle();
    const bool active = particle != nullptr && particle->gameObject().ActiveInHierarchy();
    trail["active"] = active;
    const Platform::ParticleAttractor* attractor = view.ParticleAttractorDestination();
    // OwnerOf climbs from the target to the nearest listed place, so the attractor may point at a
    // child object of that place. The target can be null even while the trail is active, namely
    // when neither the object nor a parent of it is listed.
    trail["target"] = active && attractor != nullptr && attractor->Target != nullptr
                          ? Registries::OwnerOf(manager, *attractor->Target, places)
                          : Json(nullptr);
    return trail;
}

} // namespace

std::string HotelProbe::ShortName(const std::type_info& type) {
    const std::string name = Core::TypeName(type);
    // In "Game::States::GamePlayState" the last "::" is at index 12, so the name is cut from index
    // 14. A name without "::" is given whole.
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::optional<Json> HotelProbe::GameState() const {
    const Game::States::GameState* state = CurrentState();
    if (state == nullptr) {
        return std::nullopt;
    }
    return Json(ShortName(typeid(*state)));
}

std::optional<Json> HotelProbe::Model() const {
    // The live model wins during play; the stored text is consulted only when no hotel is being
    // played.
    if (const auto* play = Play()) {
        return Platform::Json::ToDocument(play->Manager()->Model);
    }
    const auto model = StoredModel();
    if (!model) {
        return std::nullopt;
    }
    return Platform::Json::ToDocument(*model);
}

std::optional<Json> HotelProbe::Hotel() const {
    const auto* play = Play();
    const auto* levelView = Installed<Game::Level::LevelView>();
    // Both are needed: the model gives the level and progress, the level view the limits they are
    // measured against.
    if (play == nullptr || levelView == nullptr) {
        return std::nullopt;
    }
    const Game::Domain::GameModel& model = play->Manager()->Model;
    const int level = model.LoadLvl();
    Json hotel = Json::object();
    hotel["level"] = level;
    hotel["progress"] = model.LoadProgress();
    // Asked for the level read above, so that progress and maxProgress speak of the same level.
    hotel["maxProgress"] = levelView->MaxProgress(level);
    hotel["maxLevels"] = levelView->MaxLevels();
    Json table = Json::object();
    for (const auto& [area, reward] : levelView->ProgressMaxMap()) {
        // JSON keys are strings, so area 1 becomes "1". The ordered document keeps the map's
        // order, where sorting the keys as text would put "10" before "9".
        table[std::to_string(area)] = reward;
    }
    hotel["progressTable"] = std::move(table);
    return hotel;
}

namespace {

// A value without an entry in the enum's table gives its number as text, so an unknown kind still
// shows in the dump instead of dropping out.
std::string KindName(Game::Domain::InventoryType type) {
    const int value = static_cast<int>(type);
    for (const Platform::EnumEntry& entry : Platform::EnumTraits<Game::Domain::InventoryType>::Entries) {
        if (entry.value == value) {
            return std::string(entry.name);
        }
    }
    return std::to_string(value);
}

// The kinds of the rolls on the player's stack, bottom first; the saved ones in a hotel that
// shows no rolls.
Json Stack(const Game::States::GamePlayState& play) {
    Json stack = Json::array();
    for (const auto& module : play.LevelModules()) {
        if (const auto* utility = dynamic_cast<const Game::Level::UtilityModule*>(module.get());
            utility != nullptr && utility->Utility() != nullptr) {
            // The return below follows even when this list is empty: once a utility is there, its
            // rolls are the answer and an empty stack stays empty. The saved kinds are used only
            // when no module with a utility is found.
            for (const Game::Level::InventoryController* roll : utility->PlayerInventories()) {
                stack.push_back(KindName(roll->Type()));
            }
            return stack;
        }
    }
    for (const Game::Domain::InventoryType type : play.Manager()->Model.InventoryTypes) {
        stack.push_back(KindName(type));
    }
    return stack;
}

} // namespace

std::optional<Json> HotelProbe::Player() const {
    const auto* play = Play();
    if (play == nullptr || play->Player() == nullptr) {
        return std::nullopt;
    }
    const Game::Level::PlayerController& player = *play->Player();
    Json dump = Json::object();
    const Game::Level::PlayerState* state = player.CurrentState();
    // A player without a state keeps the key, with null as its value.
    dump["state"] = state != nullptr ? Json(ShortName(typeid(*state))) : Json(nullptr);
    const Platform::Transform& transform = player.View().transform();
    dump["position"] = Vec3(transform.Position());
    dump["yaw"] = transform.EulerAngles().y;
    // This counts the model's list, while "stack" may come from the utility module's rolls, so
    // neither should be derived from the other.
    dump["carried"] = play->Manager()->Model.InventoryTypes.size();
    dump["trail"] = Trail(player.View(), *play->Manager(), ModulePlacesOf(*play));
    dump["stack"] = Stack(*play);
    return dump;
}

// Trail and Stack are not called here: they walk the modules, and an active trail also lists every
// possible owner, work that a caller asking each frame would pay for each time.
std::optional<Json> HotelProbe::PlayerGlance() const {
    const auto* play = Play();
    if (play == nullptr || play->Player() == nullptr) {
        return std::nullopt;
    }
    const Game::Level::PlayerController& player = *play->Player();
    Json glance = Json::object();
    const Game::Level::PlayerState* state = player.CurrentState();
    glance["state"] = state != nullptr ? Json(ShortName(typeid(*state))) : Json(nullptr);
    glance["position"] = Vec3(player.View().transform().Position());
    glance["carried"] = play->Manager()->Model.InventoryTypes.size();
    const auto* gameView = Installed<Game::UI::GameView>();
    const Game::UI::CameraController* rig = gameView != nullptr ? gameView->CameraController : nullptr;
    // Without a rig the yaw is 0, so the key holds a number whenever there is a glance at all.
    // Unlike Camera, this does not fall back to searching the loaded scenes.
    glance["cameraYaw"] = rig != nullptr ? rig->transform().LocalEulerAngles().y : 0.0f;
    return glance;
}

std::optional<Json> HotelProbe::Camera() const {
    const auto* gameView = Installed<Game::UI::GameView>();
    // The game view's own rig comes first. The search through the loaded scenes lets the section
    // appear even while no game view is installed or it has no rig set.
    const Game::UI::CameraController* rig = gameView != nullptr && gameView->CameraController != nullptr
                                                ? gameView->CameraController
                                                : FirstComponentInLoadedScenes<Game::UI::CameraController>();
    if (rig == nullptr) {
        return std::nullopt;
    }
    Json camera = Json::object();
    camera["position"] = Vec3(rig->transform().Position());
    camera["sign"] = rig->Sign();
    camera["zoomedIn"] = rig->IsZoomedIn();
    return camera;
}

std::optional<Json> HotelProbe::Entities() const {
    const auto* play = Play();
    if (play == nullptr) {
        return std::nullopt;
    }
    // The module places go along because the cleaners are read from the entity module and not from
    // the manager's registries.
    return Registries::EntitiesSection(*play->Manager(), ModulePlacesOf(*play));
}

std::optional<Json> HotelProbe::Items() const {
    const auto* play = Play();
    if (play == nullptr) {
        return std::nullopt;
    }
    return Registries::ItemsSection(*play->Manager(), ModulePlacesOf(*play));
}

namespace {

const Game::Level::ReceptionModule* ReceptionModuleOf(const Game::States::GamePlayState& play) {
    for (const auto& module : play.LevelModules()) {
        if (const auto* found = dynamic_cast<const Game::Level::ReceptionModule*>(module.get())) {
            return found;
        }
    }
    return nullptr;
}

// The state is dereferenced inside typeid to get the class of the object itself and not that of
// the pointer, which is why null has to be ruled out first.
Json UnitStateName(const Game::Level::UnitController& unit) {
    const Game::Level::UnitState* state = unit.CurrentState();
    return state != nullptr ? Json(HotelProbe::ShortName(typeid(*state))) : Json(nullptr);
}

} // namespace

std::optional<Json> HotelProbe::Customers() const {
    const auto* play = Play();
    if (play == nullptr) {
        return std::nullopt;
    }
    Json customers = Json::array();
    const Game::Level::ReceptionModule* module = ReceptionModuleOf(*play);
    // A hotel in play without a reception module gives an empty list. A section left out
    // altogether means that no hotel is being played.
    if (module == nullptr) {
        return customers;
    }
    const Game::GameManager& manager = *play->Manager();
    for (const auto& unit : module->Customers()) {
        Json entry = Json::object();
        entry["state"] = UnitStateName(*unit);
        entry["position"] = Vec3(unit->View().Position());
        entry["area"] = unit->Area;
        entry["look"] = unit->View().Index;
        // TryGetValue gives a pointer to the stored pointer: null when the customer has no entry,
        // and a pointer to null when the entry holds no room. Both come out as a null room.
        Game::Level::RoomController* const* room = manager.CustomerRoomMap.TryGetValue(unit.get());
        entry["room"] = room != nullptr && *room != nullptr ? Json((*room)->Model().ID) : Json(nullptr);
        customers.push_back(std::move(entry));
    }
    return customers;
}

std::optional<Json> HotelProbe::Staff() const {
    const auto* play = Play();
    if (play == nullptr) {
        return std::nullopt;
    }
    Json staff = Json::array();
    if (const Game::Level::ReceptionModule* module = ReceptionModuleOf(*play)) {
        // Counts the position in the list from 0 for the id: the first receptionist of hotel 2 is
        // "Hotel2Receptionist0". The ids therefore follow the order of Receptionists(), and
        // reordering that list would rename them.
        int number = 0;
        for (const auto& unit : module->Receptionists()) {
            Json entry = Json::object();
            entry["id"] = "Hotel" + std::to_string(play->Manager()->Model.Hotel) + "Receptionist" +
                          std::to_string(number++);
            entry["type"] = "Receptionist";
            entry["state"] = UnitStateName(*unit);
            entry["position"] = Vec3(unit->View().Position());
            // A constant, so that these entries have the same key as the loaders', whose value is
            // read from the loader.
            entry["carried"] = 0;
            staff.push_back(std::move(entry));
        }
    }
    // Null when the play state has no entity module; the staff list then goes straight on to the
    // loaders.
    if (const auto* cleaners = ModulePlacesOf(*play).cleaners) {
        for (const auto& cleaner : *cleaners) {
            const Game::Domain::CleanerModel& model = cleaner->Model();
            const Game::Level::CleanerState* state = cleaner->CurrentState();
            Json entry = Json::object();
            entry["id"] = model.ID;
            entry["type"] = Game::Domain::ToString(model.Type);
            entry["state"] = state != nullptr ? Json(ShortName(typeid(*state))) : Json(nullptr);
            entry["position"] = Vec3(cleaner->UnitView().Position());
            entry["carried"] = 0;
            entry["model"] = Registries::ModelFields(model);
            staff.push_back(std::move(entry));
        }
    }
    for (const Game::Level::LoaderController* loader : play->Manager()->Loaders) {
        if (loader != nullptr) {
            staff.push_back(Registries::LoaderEntry(*loader));
        }
    }
    return staff;
}

std::optional<Json> HotelProbe::Cash() const {
    const auto* play = Play();
    if (play == nullptr) {
        return std::nullopt;
    }
    std::size_t onPiles = 0;
    std::size_t toPlayer = 0;
    std::size_t toZones = 0;
    for (const auto& module : play->LevelModules()) {
        if (const auto* cash = dynamic_cast<const Game::Level::CashModule*>(module.get())) {
            for (const auto& [view, pile] : cash->CashPiles()) {
                // The notes of a pile whose view is no longer alive are not counted, and the view
                // is not touched then. With live piles of 3 and 2 notes and a dead one, onPiles is
                // 5. As only sums are kept, the order of the piles does not matter.
                onPiles += pile->IsViewAlive() ? view->Cashes().size() : 0;
            }
            toPlayer += cash->TempCashes().size();
            toZones += cash->RemoveCashes().size();
        }
    }
    Json section = Json::object();
    section["onPiles"] = onPiles;
    section["toPlayer"] = toPlayer;
    section["toZones"] = toZones;
    return section;
}

std::optional<Json> HotelProbe::Screens() const {
    // Only the HUD manager is required, so the screens can be listed outside play too.
    const auto* huds = Installed<Game::UI::Hud::HudManager>();
    if (huds == nullptr) {
        return std::nullopt;
    }
    const auto* gameView = Installed<Game::UI::GameView>();
    Json screens = Json::array();
    for (const auto& mediator : huds->AdditionalHuds()) {
        if (mediator && IsShowing(*mediator, gameView)) {
            screens.push_back(ShortName(typeid(*mediator)));
        }
    }
    // Comes after the loop so that the single screen is last in the list. An opened screen whose
    // view is inactive is left out, as among the additional ones.
    if (const auto* single = huds->OpenedHud(); single != nullptr && IsShowing(*single, gameView)) {
        screens.push_back(ShortName(typeid(*single)));
    }
    return screens;
}

std::optional<Json> HotelProbe::Overlay() const {
    const auto* gameView = Installed<Game::UI::GameView>();
    if (gameView == nullptr) {
        return std::nullopt;
    }
    Json overlay = Json::object();
    overlay["joystickEnabled"] = gameView->Joystick != nullptr && gameView->Joystick->IsActiveAndEnabled();
    const auto* icons = gameView->GetComponent<Game::UI::UISpritesModuleView>();
    overlay["iconsInFlight"] = icons != nullptr ? icons->InFlight() : 0;
    Json notifications = Json::array();
    if (const auto* play = Play()) {
        for (const auto& module : play->LevelModules()) {
            if (const auto* notices = dynamic_cast<const Game::UI::UINotificationModule*>(module.get())) {
                // Assigned and not appended, so with several such modules the last one would be
                // shown. Outside play the list stays empty but the key is still written.
                notifications = Game::UI::NotificationsDump(*notices);
            }
        }
    }
    overlay["notifications"] = std::move(notifications);
    // The level-up screen's texts while it is up, else null.
    Json levelUp = nullptr;
    // Found by its view class and not through a mediator, so the view being active is the whole
    // test. The cast of a null result is null as well and leaves levelUp null.
    const auto* levelUpView = dynamic_cast<const Game::UI::LevelUpHudView*>(
        Game::UI::Hud::HudManager::FindView(*gameView, typeid(Game::UI::LevelUpHudView)));
    if (levelUpView != nullptr && levelUpView->IsActive()) {
        // A missing widget reads as an empty string here, while GameplayHud gives null for one.
        const auto text = [](const Platform::Text* widget) {
            return widget != nullptr ? widget->GetText() : std::string();
        };
        levelUp = Json::object();
        levelUp["lvlText"] = text(levelUpView->LvlText());
        levelUp["rewardText"] = text(levelUpView->RewardText());
    }
    overlay["levelUp"] = std::move(levelUp);
    return overlay;
}

std::optional<Json> HotelProbe::GameplayHud() const {
    const auto* huds = Installed<Game::UI::Hud::HudManager>();
    const auto* gameView = Installed<Game::UI::GameView>();
    if (huds == nullptr || gameView == nullptr) {
        return std::nullopt;
    }
    bool open = false;
    for (const auto& mediator : huds->AdditionalHuds()) {
        // Once true, open stays true for the rest of the loop. The mediator must be there and its
        // view showing, and only the additional screens are searched, not the single opened one.
        open = open || (dynamic_cast<const Game::UI::GamePlayHudMediator*>(mediator.get()) != nullptr &&
                        IsShowing(*mediator, gameView));
    }
    const auto* view = dynamic_cast<const Game::UI::GamePlayHudView*>(
        Game::UI::Hud::HudManager::FindView(*gameView, typeid(Game::UI::GamePlayHudView)));
    // A view can exist while its screen is closed, so finding it is not enough to give the
    // section.
    if (!open || view == nullptr) {
        return std::nullopt;
    }
    const auto text = [](const Platform::Text* widget) {
        return widget != nullptr ? Json(widget->GetText()) : Json(nullptr);
    };
    Json hud = Json::object();
    hud["cash"] = text(view->CashText());
    hud["level"] = text(view->LvlText());
    hud["progress"] = text(view->ProgressText());
    // Null stands for a missing image, so that it is not mistaken for a bar filled to 0.
    hud["fill"] =
        view->ProgressFillImage() != nullptr ? Json(view->ProgressFillImage()->FillAmount()) : Json(nullptr);
    // False both for a missing button and for one that is not active in the hierarchy.
    hud["hotelsButton"] =
        view->HotelsButton() != nullptr && view->HotelsButton()->gameObject().ActiveInHierarchy();
    return hud;
}

} // namespace Sim
