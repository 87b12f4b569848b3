/*
 * Plays the game by itself: it looks at the hotel through the probe, picks one task, walks to its
 * spot with the stick and waits there until the work is done. PreUpdate drives this once a frame
 * and chooses between clicking open screens, deciding, walking and working. The current task, the
 * last sight and the bot's own clock are shared by these steps. A task ends by being dropped or
 * finished, and the next look then picks a new one. Spots that failed are blocked for a while, so
 * that the bot tries something else instead of repeating them.
 */
#include "sim/autoplay/Autoplay.h"

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "sim/InputPlayer.h"
#include "sim/LoadedScenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include <glm/geometric.hpp>

namespace Sim::Autoplay {

namespace {

// How often the bot looks at the whole hotel while it has nothing in hand.
constexpr double LookInterval = 0.25;
// How often it looks at the screens and the stick's state.
constexpr double GlanceInterval = 0.1;
// Between two clicks on screens, as a person taps.
constexpr double ClickInterval = 0.3;
// Standing still this long after the work ended, the spot has nothing more to give.
constexpr double IdleDone = 0.6;
// Arrived on a spot that did not take the player within this time, the bot moves on.
constexpr double NoWorkLimit = 2.0;
// A path end this far from a spot still reaches it (spots stand a little off the floor's edge).
constexpr float SpotReach = 0.5f;
// How near, on the floor plane, the player must come to a spot that is to be stood on.
constexpr float StandArrive = 0.2f;
// Within the pile's radius (1.2 in the default content) with room to spare.
constexpr float PileArrive = 0.8f;
// Seconds without moving more than 0.1 units before the path is planned again.
constexpr double StuckTime = 1.5;
// The fourth time the player is stuck on one task gives it up.
constexpr int MaxReplans = 3;
// How long a spot is left alone after its task failed.
constexpr double BlockTime = 20.0;
// Longer than after a failed task, for spots to which no path was found at all.
constexpr double UnreachableBlockTime = 60.0;

std::string Position(const glm::vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

// Leaves out the height, so a spot a little above or below the player's feet is no farther away.
float Flat(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The screen object a mediator drives: "LevelUpHudMediator" shows "LevelUp" under the HUD.
std::string ScreenObjectName(const std::string& mediator) {
    const std::string suffix = "HudMediator";
    // The size must be greater, not equal, so a mediator called just "HudMediator" keeps its name
    // instead of becoming empty.
    if (mediator.size() > suffix.size() &&
        mediator.compare(mediator.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return mediator.substr(0, mediator.size() - suffix.size());
    }
    return mediator;
}

// Tests the object itself, then its children depth first. Inactive objects are found too, so
// callers check for activity themselves.
Platform::GameObject* FindNamed(Platform::GameObject& from, const std::string& name) {
    if (from.Name() == name) {
        return &from;
    }
    for (std::size_t i = 0; i < from.ChildCount(); ++i) {
        if (Platform::GameObject* found = FindNamed(from.Child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

Platform::GameObject* FindScreen(const std::string& name) {
    return FirstInLoadedScenes([&name](Platform::GameObject* root) -> Platform::GameObject* {
        Platform::GameObject* hud = root->Name() == "HUD" ? root : FindNamed(*root, "HUD");
        if (hud == nullptr) {
            return nullptr;
        }
        // Only the first object of that name under the HUD is looked at; if it is inactive, the
        // screen counts as closed.
        Platform::GameObject* screen = FindNamed(*hud, name);
        return screen != nullptr && screen->ActiveInHierarchy() ? screen : nullptr;
    });
}

// The clickable button on the object or inside it.
const Platform::Button* Clickable(const Platform::GameObject& object) {
    const auto* button = object.GetComponentInChildren<Platform::Button>();
    return button != nullptr && button->IsInteractable() && button->gameObject().ActiveInHierarchy()
               ? button
               : nullptr;
}

} // namespace

// Work takes one of these states as the sign that the spot has accepted the player.
bool Bot::IsWorkingState(const std::string& state) {
    return state == "PlayerOnItemState" || state == "PlayerReceptionState" ||
           state == "PlayerCleaningState" || state == "PlayerElevatorState";
}

double Bot::Now() const {
    return _now;
}

void Bot::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    // Switching off lets go of the stick, or the player would walk on, and drops the task. Blocked
    // spots are kept for when the bot is switched on again.
    if (!enabled) {
        LetGo();
        _task = Task{};
    }
}

void Bot::LetGo() {
    // The input player is fetched in the first PreUpdate, and this may be called before it.
    if (_hands != nullptr) {
        _hands->LetGoOfStick();
    }
}

void Bot::PreUpdate() {
    // Unscaled time keeps the bot's waits the same while the game runs slowed down. The clock also
    // runs while the bot is off, so blocks go on expiring.
    _now += static_cast<double>(Platform::Time::UnscaledDeltaTime());
    if (_hands == nullptr) {
        _hands = &Platform::Engine::Current().System<InputPlayer>();
    }
    if (!_enabled || _finished) {
        return;
    }
    // Steering looks at the player every frame; everything else is looked at now and then.
    const bool walking = _task.job != Job::None && !_task.arrived;
    const bool glance = Now() >= _nextGlance;
    // Between glances only a walking bot has something to do. Deciding, clicking and working
    // therefore happen about every 0.1 s, not every frame.
    if (!walking && !glance) {
        return;
    }
    _sight.LookAtPlayer(_probe);
    if (glance) {
        _nextGlance = Now() + GlanceInterval;
        // Refreshes the screens before the tests below, which rely on them for whether to play,
        // click or wait.
        _sight.LookAtScreens(_probe);
        // A tutorial step's panel waits for its OK (and the game runs slowed down meanwhile).
        if (_sight.playing && Now() >= _nextClick && ClickIn("Tutorials", "Ok")) {
            _nextClick = Now() + ClickInterval;
            Say("tap OK on the tutorial");
        }
    }
    // Outside play the spots of the last look mean nothing, so the task goes with them.
    if (!_sight.playing) {
        LetGo();
        _task = Task{};
        return;
    }
    // An open screen comes before any task, since it has to be closed before the player can go on.
    if (!_sight.screens.empty()) {
        LetGo();
        _task.arrived = _task.job != Job::None;
        HandleScreens();
        return;
    }
    if (!_sight.joystickEnabled) {
        // The game holds the player still (a zone opening shows its label): wait for it.
        LetGo();
        // Without a path, Walk plans a new one from where the player stands once the stick works
        // again.
        _navigator.Clear();
        return;
    }
    if (_task.job == Job::None) {
        if (Now() >= _nextLook) {
            Decide();
        }
        return;
    }
    if (!_task.arrived) {
        Walk();
    } else {
        Work();
    }
}

void Bot::StartOver() {
    LetGo();
    _navigator.Clear();
    _task = Task{};
    _finished = false;
    _blocked.clear();
    _unreachable.clear();
    _unreachableOwner.clear();
    _waitingFor.clear();
    // The time without a purchase counts from here, or a fresh start could be reported as stuck at
    // once.
    _lastPurchase = Now();
    // Lets the next glance decide without waiting for the look interval.
    _nextLook = Now();
}

void Bot::HandleScreens() {
    if (Now() < _nextClick) {
        return;
    }
    // Set before anything is tried, so a screen without a usable button is searched again only
    // after 0.3 s. The list of screens is not empty here, as PreUpdate has checked.
    _nextClick = Now() + ClickInterval;
    const std::string& mediator = _sight.screens.back();
    const std::string screen = ScreenObjectName(mediator);
    if (mediator == "RoomUpgradeHudMediator") {
        // The most lavish interior on offer: the last slot.
        if (Platform::GameObject* root = FindScreen(screen)) {
            // Tries Slot16 down to Slot0. Slots that do not exist or cannot be clicked return
            // false, so the first success is the highest one on offer.
            for (int slot = 16; slot >= 0; --slot) {
                if (ClickIn(screen, "Slot" + std::to_string(slot))) {
                    return;
                }
            }
            (void)root;
        }
    } else if (mediator == "HotelsHudMediator") {
        const Place* elevator = nullptr;
        for (const Place& place : _sight.places) {
            if (place.type == "Elevator") {
                elevator = &place;
            }
        }
        // Slots are numbered like the hotels: from hotel 0, once it is done, this clicks "Slot1".
        // The limit keeps the last hotel from asking for a next one.
        if (HotelDone() && _sight.hotel + 1 < Platform::SceneManager::BuildSceneCount() &&
            ClickIn(screen, "Slot" + std::to_string(_sight.hotel + 1))) {
            return;
        }
        (void)elevator;
    }
    // Reached also when the screens above had no slot to click, so that they get closed as well.
    // The first name that works ends the search.
    for (const char* close : {"Close", "CloseButton", "Ok"}) {
        if (ClickIn(screen, close)) {
            return;
        }
    }
    // Kept for WhereStuck, which tells it if the run comes to a stop here.
    _waitingFor = "the screen " + mediator + " shows no button to close it";
}

// True only if the click was accepted. A closed screen, a missing or inactive object and a button
// that is not interactable give false, so callers can try one name after another.
bool Bot::ClickIn(const std::string& screen, const std::string& buttonName) {
    Platform::GameObject* root = FindScreen(screen);
    if (root == nullptr) {
        return false;
    }
    Platform::GameObject* object = FindNamed(*root, buttonName);
    if (object == nullptr || !object->ActiveInHierarchy()) {
        return false;
    }
    const Platform::Button* button = Clickable(*object);
    return button != nullptr && _hands->ClickButton(button->gameObject().Path());
}

bool Bot::HotelDone() const {
    // Before a hotel has been read both numbers may be 0, and 0 of 0 must not count as done.
    return _sight.maxLevels > 0 && _sight.level >= _sight.maxLevels;
}

bool Bot::IsBlocked(const std::string& key) const {
    const auto found = _blocked.find(key);
    // Entries are not erased when they run out; the time alone decides, and a new block overwrites
    // the old one.
    return found != _blocked.end() && found->second > Now();
}

void Bot::Block(const std::string& key, double seconds) {
    _blocked[key] = Now() + seconds;
}

// Gives each useful spot a score, lowest first, and starts the first one that is neither blocked
// nor out of reach. The base numbers put the jobs in order: hand over paper 0, elevator 1000, buy
// 1500, serve 2000, clean 3000, fetch paper 4000, collect cash 6000. Within a job the distance
// counts, as long as it stays smaller than the gaps between the bases.
void Bot::Decide() {
    _nextLook = Now() + LookInterval;
    _sight = Sight::Look(_probe);
    if (!_sight.playing) {
        return;
    }
    const int lastHotel = Platform::SceneManager::BuildSceneCount() - 1;
    // A zone that could not be reached keeps the last hotel from counting as finished.
    if (HotelDone() && _sight.hotel >= lastHotel && _unreachable.empty()) {
        _finished = true;
        LetGo();
        return;
    }

    struct Candidate {
        double score;
        Job job;
        // Points into the spots of the last sight or at the local supply spot, so the sight must
        // not be replaced while candidates are in use.
        const Spot* spot;
        std::string what;
        float arrive;
    };
    std::vector<Candidate> candidates;
    const glm::vec3 me = _sight.player;
    bool paperWanted = false;
    const Spot* paperSource = nullptr;
    // A first pass, because whether paper is needed and where it is must be known whatever the
    // order of the spots.
    for (const Spot& spot : _sight.spots) {
        if (spot.type == "DropInventory") {
            paperWanted = true;
        } else if (spot.type == "GetInventory") {
            paperSource = &spot;
        }
    }
    const Spot* cheapest = nullptr;
    int cheapestPrice = 0;
    for (const Spot& spot : _sight.spots) {
        const double distance = Flat(me, spot.position);
        // Paper in hand comes before everything else, and without any such a spot is passed over.
        if (spot.type == "DropInventory" && _sight.carried > 0) {
            candidates.push_back(
                {0.0 + distance, Job::DropPaper, &spot, "hand paper over at " + spot.owner, StandArrive});
        } else if (spot.type == "ShowHud" && HotelDone() && _sight.hotel < lastHotel) {
            candidates.push_back({1000.0 + distance, Job::Elevator, &spot, "take the elevator", StandArrive});
        } else if (spot.type == "ReceptionDesk") {
            candidates.push_back(
                {2000.0 + distance, Job::Serve, &spot, "serve at " + spot.owner, StandArrive});
        } else if (spot.type == "Clean") {
            candidates.push_back({3000.0 + distance, Job::Clean, &spot, "clean " + spot.owner, StandArrive});
        } else if (spot.type == "BuyUpdate" && spot.duration > 0.0f) {
            const Place* place = _sight.FindPlace(spot.owner);
            if (place == nullptr || place->price <= 0) {
                continue;
            }
            // A zone beyond the player's cash is no candidate. The cheapest of them is remembered
            // for the message at the end.
            if (place->price > _sight.cash) {
                if (cheapest == nullptr || place->price < cheapestPrice) {
                    cheapest = &spot;
                    cheapestPrice = place->price;
                }
                continue;
            }
            const std::string what =
                (place->purchased ? "upgrade " : "buy ") + place->id + " for " + std::to_string(place->price);
            // Cheapest first, and what earns (rooms, toilets) as if it cost half.
            const bool earns = place->type == "Room" || place->type == "WC";
            // A room for 1000 at 10 units costs 500 here and scores 1500 + 0.05 + 0.1 = 1500.15.
            // The small factors keep purchases ahead of serving, which starts at 2000.
            const double cost = place->price * (earns ? 0.5 : 1.0);
            candidates.push_back(
                {1500.0 + cost * 1e-4 + distance * 0.01, Job::Buy, &spot, what, StandArrive});
        } else if (spot.type == "CashPile") {
            const Place* place = _sight.FindPlace(spot.owner);
            if (place == nullptr || place->cash <= 0) {
                continue;
            }
            // Bigger piles move forward by up to 100: 600 in cash at 12 units gives 6000 + 12 - 30
            // = 5982, and 5000 counts as 2000.
            candidates.push_back({6000.0 + distance - std::min(place->cash, 2000) / 20.0, Job::Collect, &spot,
                                  "collect the cash of " + place->id, PileArrive});
        }
    }
    // The supply room's hand-out point, as a spot to walk to.
    Spot supply;
    // Used only if no spot hands out paper. The made-up spot is declared outside this block
    // because a candidate keeps a pointer to it until the end of the method.
    if (paperSource == nullptr) {
        for (const Place& place : _sight.places) {
            if (place.type == "Utility" && !place.supply.empty()) {
                supply.type = "GetInventory";
                supply.position = place.supply.front();
                supply.owner = place.id;
                paperSource = &supply;
                break;
            }
        }
    }
    // With paper already in hand the bot delivers it first and fetches more afterwards.
    if (paperWanted && paperSource != nullptr && _sight.carried == 0) {
        candidates.push_back({4000.0 + Flat(me, paperSource->position), Job::FetchPaper, paperSource,
                              "fetch toilet paper", StandArrive});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    for (const Candidate& candidate : candidates) {
        // Built from the type and the position to one decimal, so a spot has the same key in the
        // next look, when its object is a new one.
        const std::string key = candidate.spot->type + "@" + Position(candidate.spot->position);
        if (IsBlocked(key)) {
            continue;
        }
        if (Start(candidate.job, key, candidate.what, candidate.spot->position, candidate.arrive)) {
            // Start replaces the whole task, so these fields can be filled only after it.
            _task.place = candidate.spot->owner;
            _task.spotType = candidate.spot->type;
            _task.nextCheck = Now() + LookInterval;
            return;
        }
        Block(key, UnreachableBlockTime);
        // Only a zone that progress depends on is recorded, since this record is what Stuck goes
        // by. Other spots are merely left alone for a minute.
        if (candidate.job == Job::Buy || candidate.job == Job::Elevator) {
            _unreachableOwner = candidate.spot->owner;
            _unreachable =
                "the zone of " + candidate.spot->owner + " at " + Position(candidate.spot->position);
            Say("cannot reach " + _unreachable);
        }
    }
    // Nothing was started, so the reason to wait is noted, beginning with the most telling one.
    if (cheapest != nullptr) {
        _waitingFor = "waiting for cash: " + cheapest->owner + " asks " + std::to_string(cheapestPrice) +
                      ", the player has " + std::to_string(_sight.cash);
    } else if (HotelDone()) {
        _waitingFor = "the hotel is at its last level, but there is no elevator to take";
    } else {
        _waitingFor = "no zone is open to buy";
    }
    LetGo();
}

// Plans before touching the task, so a failure leaves the old one as it was. The `owner` given
// here is the key of the spot, under which Finish blocks it, not the place it belongs to.
bool Bot::Start(Job job, const std::string& owner, const std::string& what, const glm::vec3& target,
                float arrive) {
    if (_navigator.PlanTo(_sight.player, target, SpotReach) != Navigator::Plan::Ready) {
        return false;
    }
    _task = Task{};
    _task.job = job;
    _task.owner = owner;
    _task.what = what;
    _task.target = target;
    _task.arrive = arrive;
    _task.started = Now();
    // Ten seconds plus one per unit of path: a path of 25 units may take 35 s.
    _task.walkLimit = 10.0 + _navigator.PathLength() / 1.0;
    _task.lastPosition = _sight.player;
    _task.lastMoveAt = Now();
    _waitingFor = what;
    Say("start " + what);
    return true;
}

bool Bot::TargetStillOffered() {
    // Looks into a local sight, which leaves the shared one untouched. Type and position identify
    // the spot, with 0.01 units allowed for rounding.
    const Sight seen = Sight::Look(_probe);
    if (!seen.playing) {
        return false;
    }
    for (const Spot& spot : seen.spots) {
        if (spot.type != _task.spotType || Flat(spot.position, _task.target) > 0.01f) {
            continue;
        }
        return true;
    }
    return false;
}

void Bot::Walk() {
    // Another worker (a cleaner, a loader, a receptionist) may take the spot first.
    const bool contested = _task.job == Job::Clean || _task.job == Job::Serve || _task.job == Job::DropPaper;
    if (contested && Now() >= _task.nextCheck) {
        _task.nextCheck = Now() + LookInterval;
        if (!TargetStillOffered()) {
            Say("gone before reached: " + _task.what);
            // Dropped without Finish, so the spot is not blocked and may be chosen again as soon
            // as it is offered.
            _task = Task{};
            _navigator.Clear();
            _nextLook = Now();
            return;
        }
    }
    const glm::vec3 position = _sight.player;
    // The last position changes only after more than 0.1 units, so slow steps add up and do not
    // count as standing still.
    if (Flat(position, _task.lastPosition) > 0.1f) {
        _task.lastPosition = position;
        _task.lastMoveAt = Now();
    } else if (Now() - _task.lastMoveAt > StuckTime) {
        // Restarts the wait, giving the new path its own 1.5 s before it is judged.
        _task.lastMoveAt = Now();
        if (++_task.replans > MaxReplans ||
            _navigator.PlanTo(position, _task.target, SpotReach) != Navigator::Plan::Ready) {
            Finish(true);
            return;
        }
    }
    // Catches a player who keeps moving without getting there, which the test above does not see.
    if (Now() - _task.started > _task.walkLimit) {
        Finish(true);
        return;
    }
    // The path is gone if the stick was disabled on the way.
    if (!_navigator.HasPath() &&
        _navigator.PlanTo(position, _task.target, SpotReach) != Navigator::Plan::Ready) {
        Finish(true);
        return;
    }
    const std::optional<glm::vec2> axes = _navigator.Steer(position, _sight.cameraYaw, _task.arrive);
    // No axes means that the player is within the arrival distance.
    if (!axes) {
        LetGo();
        _task.arrived = true;
        _task.arrivedAt = Now();
        // Work compares against this number to see whether paper was taken or handed over.
        _task.carriedAtArrival = _sight.carried;
        return;
    }
    if (!_hands->HoldStick(*axes)) {
        Finish(true);
    }
}

void Bot::Work() {
    const std::string& state = _sight.playerState;
    const double since = Now() - _task.arrivedAt;
    if (IsWorkingState(state)) {
        // Stays set until the task ends, so idling after the work can be told from idling before
        // it.
        _task.worked = true;
        _task.idleSince = -1.0;
    } else if (state == "PlayerIdleState" || state == "PlayerPauseState") {
        if (_task.idleSince < 0.0) {
            // Keeps the start of the idle time, and -1 stands for not idle. Any other state resets
            // it, so the 0.6 s must pass without a break.
            _task.idleSince = Now();
        }
    } else {
        _task.idleSince = -1.0;
    }
    const bool idleLong = _task.idleSince >= 0.0 && Now() - _task.idleSince >= IdleDone;
    switch (_task.job) {
    case Job::Collect:
        // A pile is collected by being near it, so a short stop is enough and no working state is
        // awaited.
        if (since >= 0.2) {
            Finish(false);
        }
        return;
    case Job::FetchPaper:
        // Waits for the player to come to rest so as not to leave after the first roll. At the
        // limit of 4 s any paper in hand still counts as success.
        if ((_sight.carried > _task.carriedAtArrival && idleLong) || since > 4.0) {
            Finish(_sight.carried == 0);
        }
        return;
    case Job::DropPaper:
        // One roll less than on arrival is a success; 3 s without a change is a failure.
        if (_sight.carried < _task.carriedAtArrival || since > 3.0) {
            Finish(_sight.carried >= _task.carriedAtArrival);
        }
        return;
    case Job::Buy:
        // Work followed by rest is taken as a purchase, which restarts the time Stuck measures.
        if (_task.worked && idleLong) {
            _lastPurchase = Now();
            // The zone that could not be reached before has now been used, so its record is
            // cleared.
            if (_task.place == _unreachableOwner) {
                _unreachableOwner.clear();
                _unreachable.clear();
            }
            Finish(false);
        } else if ((!_task.worked && since > NoWorkLimit) || since > 120.0) {
            Finish(true);
        }
        return;
    default:
        // Serving, cleaning and the elevator share this rule: gone after 2 s if no work began, and
        // after 30 s in any case.
        if (_task.worked && idleLong) {
            Finish(false);
        } else if ((!_task.worked && since > NoWorkLimit) || since > 30.0) {
            Finish(true);
        }
        return;
    }
}

// The message and the block read the task, so they come before it is reset. A task that succeeded
// is not blocked and its spot may be chosen again at once.
void Bot::Finish(bool failed) {
    Say((failed ? "gave up: " : "done: ") + _task.what);
    if (failed) {
        Block(_task.owner, BlockTime);
    }
    _task = Task{};
    _navigator.Clear();
    _nextLook = Now();
}

bool Bot::Stuck() const {
    constexpr double NoPurchaseLimit = 600.0;
    // A hotel done with a zone left behind a wall is not played through either.
    return !_unreachable.empty() && (HotelDone() || Now() - _lastPurchase > NoPurchaseLimit);
}

void Bot::Say(const std::string& line) const {
    // Without a log the bot plays on silently.
    if (_log != nullptr) {
        char time[32];
        std::snprintf(time, sizeof time, "%9.2f ", Now());
        *_log << "autoplay: " << time << line << '\n';
    }
}

std::string Bot::WhereStuck() const {
    char text[160];
    // The buffer bounds the numbers only; the texts of free length are appended as strings below.
    std::snprintf(text, sizeof text, "hotel %d, level %d of %d, progress %d/%d, cash %d: ", _sight.hotel,
                  _sight.level, _sight.maxLevels, _sight.progress, _sight.maxProgress, _sight.cash);
    std::string line = text;
    if (!_unreachable.empty()) {
        line += "cannot reach " + _unreachable + "; ";
    }
    return line + (_waitingFor.empty() ? std::string("nothing to do") : _waitingFor);
}

} // namespace Sim::Autoplay
