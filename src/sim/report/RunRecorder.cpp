#include "sim/report/RunRecorder.h"

#include "config/GameConfig.h"
#include "level/entity/PayIn.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace Sim {

namespace {

// Sample times are sums of the frame time; a sample due at 1.0 s is taken after frame 60 at 1/60 s.
constexpr double TimeSlack = 1e-9;

constexpr const char* HomeboundState = "UnitWalkToRemoveState";

std::string StringOr(const Json& object, const char* key, std::string fallback = {}) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

long long IntOr(const Json& object, const char* key, long long fallback = 0) {
    const auto found = object.find(key);
    return found != object.end() && found->is_number() ? found->get<long long>() : fallback;
}

bool BoolOr(const Json& object, const char* key, bool fallback = false) {
    const auto found = object.find(key);
    return found != object.end() && found->is_boolean() ? found->get<bool>() : fallback;
}

std::array<double, 3> Position(const Json& object) {
    std::array<double, 3> at{};
    const auto found = object.find("position");
    if (found != object.end() && found->is_array() && found->size() == 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            at[i] = (*found)[i].is_number() ? (*found)[i].get<double>() : 0.0;
        }
    }
    return at;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    const double x = a[0] - b[0];
    const double y = a[1] - b[1];
    const double z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

bool InToilet(const std::string& state) {
    return state == "UnitWalkToCabineState" || state == "UnitInToiletCabineState";
}

} // namespace

RunRecorder::RunRecorder() : RunRecorder(Rates{}) {}

RunRecorder::RunRecorder(Rates rates) : _rates(rates) {}

void RunRecorder::AfterFrame(const Simulation& sim) {
    const double time = sim.Time() + TimeSlack;
    if (time < _nextActivity && time < _nextCustomers && time < _nextEconomy) {
        return;
    }
    Sample(sim, false);
}

void RunRecorder::AtEnd(const Simulation& sim) {
    Sample(sim, true);
    _record.seed = sim.Options().seed;
    _record.frameTime = sim.Options().frameTime;
    _record.plannedFrames = sim.Options().frames;
    _record.endFrame = sim.Frame();
    _record.endTime = sim.Time();
}

void RunRecorder::Sample(const Simulation& sim, bool all) {
    const GameProbe* probe = sim.Probe();
    if (probe == nullptr) {
        return;
    }
    const double time = sim.Time();
    if (!_radii) {
        LoadRadii();
    }
    // The hotel first: a change of hotel resets what follows the customers. The economy before
    // the activity, whose classes read the spots it lists.
    if (all || time + TimeSlack >= _nextActivity) {
        SampleHotel(*probe, time);
    }
    if (all || time + TimeSlack >= _nextEconomy) {
        SampleEconomy(*probe, time);
        _nextEconomy = time + _rates.economy;
    }
    if (all || time + TimeSlack >= _nextActivity) {
        SampleActivity(*probe, time);
        _nextActivity = time + _rates.activity;
    }
    if (all || time + TimeSlack >= _nextCustomers) {
        SampleCustomers(*probe);
        _nextCustomers = time + _rates.customers;
    }
}

void RunRecorder::LoadRadii() {
    Radii radii;
    try {
        if (const auto config = Game::Config::GameConfig::Load()) {
            radii.buyUpdate = config->BuyUpdateRadius;
            radii.reception = config->ReceptionItemRadius;
            radii.clean = std::max(config->RoomItemRadius, config->ToiletItemRadius);
            radii.paper = std::max(config->ToiletItemRadius, config->UtilityItemRadius);
            radii.customerSpeed = config->CustomerWalkSpeed;
        }
    } catch (const std::exception&) {
        // The game's own defaults; the content checker reports a broken configuration.
    }
    _radii = radii;
}

void RunRecorder::SampleHotel(const GameProbe& probe, double time) {
    const std::optional<Json> model = probe.Model();
    const std::optional<Json> hotel = probe.Hotel();
    if (!model || !hotel || !model->is_object() || !hotel->is_object()) {
        return;
    }
    const int number = static_cast<int>(IntOr(*model, "Hotel"));
    const bool arrival = !_hotelSeen || number != _hotel;
    if (_hotelSeen && number != _hotel) {
        _record.hotelChanges.push_back(HotelChange{time, _hotel, number});
        _customers.clear();
    }
    _hotelSeen = true;
    _hotel = number;
    const int level = static_cast<int>(IntOr(*hotel, "level"));
    const bool known = std::any_of(_record.levels.begin(), _record.levels.end(), [&](const LevelReached& l) {
        return l.hotel == number && l.level == level;
    });
    if (!known) {
        _record.levels.push_back(LevelReached{number, level, time, arrival});
    }
}

Activity RunRecorder::Classify(const Json& player) const {
    const std::string state = StringOr(player, "state");
    const bool carrying = IntOr(player, "carried") > 0;
    if (state == "PlayerOnItemState") {
        return Activity::PayingIn;
    }
    if (state == "PlayerReceptionState") {
        return Activity::Serving;
    }
    if (state == "PlayerCleaningState") {
        return Activity::Cleaning;
    }
    if (state == "PlayerWalkState") {
        return carrying ? Activity::Paper : Activity::Walking;
    }
    if (state != "PlayerIdleState") {
        // Held still by the game (a pause while the camera shows something, the elevator).
        return Activity::Idle;
    }
    // Standing: rolls change hands while the player stands (at the supply room and at the cabins).
    if (carrying) {
        return Activity::Paper;
    }
    // A spot the player works is taken off the offered spots, so a spot still offered under a
    // standing player is one it stands on without working it yet. The spots are those of the
    // last economy sample: they do not move, and listing them costs as much as listing the places.
    const std::array<double, 3> at = Position(player);
    const Radii& radii = *_radii;
    for (const Json& item : _items) {
        const std::string type = StringOr(item, "type");
        double radius = 0.0;
        Activity activity = Activity::Idle;
        if (type == "BuyUpdate") {
            radius = radii.buyUpdate;
            activity = Activity::PayingIn;
        } else if (type == "ReceptionDesk") {
            radius = radii.reception;
            activity = Activity::Serving;
        } else if (type == "Clean") {
            radius = radii.clean;
            activity = Activity::Cleaning;
        } else if (type == "GetInventory" || type == "DropInventory") {
            radius = radii.paper;
            activity = Activity::Paper;
        } else {
            continue;
        }
        if (Distance(at, Position(item)) < radius) {
            return activity;
        }
    }
    return Activity::Idle;
}

void RunRecorder::SampleActivity(const GameProbe& probe, double time) {
    // Each interval goes to what the player was doing at its start.
    if (_lastClass && time > _lastActivity) {
        _record.activity[static_cast<std::size_t>(*_lastClass)] += time - _lastActivity;
    }
    _lastActivity = time;
    const std::optional<Json> player = probe.Player();
    if (!player || !player->is_object()) {
        _lastClass.reset();
        return;
    }
    _lastClass = Classify(*player);
}

void RunRecorder::Follow(Customer& customer, const Json& entry, bool isNew) {
    const std::string state = StringOr(entry, "state");
    const bool hasRoom = entry.contains("room") && entry["room"].is_string();
    if (hasRoom && !customer.hadRoom) {
        customer.hadRoom = true;
        ++_record.customers.served;
    }
    if (InToilet(state) && !customer.hadToilet) {
        customer.hadToilet = true;
        ++_record.customers.toiletVisits;
    }
    const bool homebound = state == HomeboundState;
    if (homebound && (isNew || !customer.homebound)) {
        if (!customer.hadRoom) {
            ++_record.customers.lost;
        } else if (!customer.hadToilet) {
            ++_record.customers.homeWithoutToilet;
        }
    }
    customer.homebound = homebound;
    customer.state = state;
    customer.position = Position(entry);
}

void RunRecorder::SampleCustomers(const GameProbe& probe) {
    const std::optional<Json> list = probe.Customers();
    if (!list || !list->is_array()) {
        return;
    }
    // The customers of the last sample that are still there keep their order; new ones come
    // last; only those walking home may have left (at the remove point). A homebound one that is
    // no longer near where it walked is taken to have left.
    const double reach = _radii->customerSpeed * _rates.customers * 1.5 + 0.5;
    std::vector<Customer> next;
    next.reserve(list->size());
    std::size_t j = 0;
    for (Customer& customer : _customers) {
        if (j >= list->size()) {
            break;
        }
        const Json& entry = (*list)[j];
        if (customer.homebound && (StringOr(entry, "state") != HomeboundState ||
                                   Distance(customer.position, Position(entry)) > reach)) {
            continue;
        }
        Follow(customer, entry, false);
        next.push_back(std::move(customer));
        ++j;
    }
    for (; j < list->size(); ++j) {
        Customer customer;
        Follow(customer, (*list)[j], true);
        next.push_back(std::move(customer));
    }
    _customers = std::move(next);
}

void RunRecorder::SampleEconomy(const GameProbe& probe, double time) {
    const std::optional<Json> model = probe.Model();
    const std::optional<Json> hotel = probe.Hotel();
    if (model && hotel && model->is_object() && hotel->is_object()) {
        SeriesPoint point;
        point.time = time;
        point.cash = IntOr(*model, "Cash");
        point.hotel = static_cast<int>(IntOr(*model, "Hotel"));
        point.level = static_cast<int>(IntOr(*hotel, "level"));
        point.progress = static_cast<int>(IntOr(*hotel, "progress"));
        point.maxProgress = static_cast<int>(IntOr(*hotel, "maxProgress"));
        // The end's sample may fall on the last frame's.
        if (!_record.series.empty() && _record.series.back().time == time) {
            _record.series.back() = point;
        } else {
            _record.series.push_back(point);
        }
    }
    std::optional<Json> items = probe.Items();
    _items = items && items->is_array() ? std::move(*items) : Json::array();
    if (const std::optional<Json> entities = probe.Entities(); entities && entities->is_array()) {
        for (const Json& entry : *entities) {
            SamplePlace(entry, time);
        }
    }
    // Staff with a model of their own (loaders) may be missing from the places.
    if (const std::optional<Json> staff = probe.Staff(); staff && staff->is_array()) {
        for (const Json& entry : *staff) {
            if (entry.contains("model")) {
                SamplePlace(entry, time);
            }
        }
    }
}

void RunRecorder::SamplePlace(const Json& entry, double time) {
    const std::string id = StringOr(entry, "id");
    const auto modelIt = entry.find("model");
    if (id.empty() || modelIt == entry.end() || !modelIt->is_object()) {
        return;
    }
    const Json& model = *modelIt;
    const std::string kind = StringOr(entry, "type", "?");
    const long long cash = IntOr(model, "Cash");
    const bool purchased = BoolOr(model, "IsPurchased");
    const int lvl = static_cast<int>(IntOr(model, "Lvl"));
    const bool maxed = BoolOr(model, "IsMaxed");
    auto [it, inserted] = _places.try_emplace(id);
    Place& place = it->second;
    if (inserted) {
        // First sight: what the place holds already is its starting point, not this run's doing.
        place.income = _record.income.size();
        _record.income.push_back(PlaceIncome{id, kind, 0});
    } else if (place.cash != cash || place.purchased != purchased || place.lvl != lvl) {
        // A pile only grows by earning and drops to 0 when collected: a fall means a collection,
        // and whatever lies there now was earned since.
        const long long earned = cash >= place.cash ? cash - place.cash : cash;
        _record.income[place.income].cash += earned;
        // The price last seen asked belongs to the first step since then; steps beyond it in the
        // same interval never showed their zone.
        std::optional<long long> asked = place.asked;
        if (purchased && !place.purchased) {
            _record.purchases.push_back(Purchase{time, id, kind, place.lvl, true, asked});
            asked.reset();
        }
        if (purchased && lvl > place.lvl) {
            for (int level = place.lvl + 1; level <= lvl; ++level) {
                _record.purchases.push_back(Purchase{time, id, kind, level, false, asked});
                asked.reset();
            }
        }
    }
    place.cash = cash;
    place.purchased = purchased;
    place.lvl = lvl;
    // A half-paid zone shows only what is left; what was paid in is kept in the save.
    if (!purchased) {
        place.asked = IntOr(model, "PricePurchase") + Game::Level::PayIn::LoadPricePaid(id);
    } else if (!maxed) {
        place.asked = IntOr(model, "PriceUpdate") + Game::Level::PayIn::LoadPricePaid(id);
    } else {
        place.asked.reset();
    }
}

} // namespace Sim
