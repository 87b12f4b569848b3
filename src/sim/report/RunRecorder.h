#pragma once

#include "sim/GameProbe.h"
#include "sim/Simulation.h"
#include "sim/report/RunRecord.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Sim {

// Records what a run shows from the outside: it reads the sections of the state dump through the
// simulation's probe, sampled on the simulated clock, never the input that drives the run.
//   activity   every `activity` seconds: the player section, one class of Activity for the
//              interval since the last sample (a standing player: with the spots of the last
//              economy sample);
//   hotel      with the activity: the hotel's level, for the moment each level is reached;
//   customers  every `customers` seconds: served and lost customers, followed from sample to
//              sample (the list keeps their order, new ones come last, and only those walking home
//              leave it);
//   economy    every `economy` seconds: the cash series, the places (entities and the staff
//              that carry a model) for income and purchases, and the spots.
// A hotel change replaces the places and customers; places keep their records by id.
class RunRecorder final : public RunObserver {
public:
    struct Rates {
        double activity = 0.25;
        double customers = 0.5;
        double economy = 1.0;
    };

    RunRecorder();
    explicit RunRecorder(Rates rates);

    void AfterFrame(const Simulation& sim) override;
    // Takes a last sample of everything, so the record ends where the run ended.
    void AtEnd(const Simulation& sim) override;

    const RunRecord& Record() const { return _record; }

private:
    struct Radii {
        float buyUpdate = 1.0f;
        float reception = 0.75f;
        float clean = 0.75f;
        float paper = 0.75f;
        float customerSpeed = 3.0f;
    };
    struct Place {
        std::size_t income = 0; // index into the record's income
        long long cash = 0;
        bool purchased = false;
        int lvl = 0;
        // What the zone of the current stage asks in full (still to pay plus paid in), while open.
        std::optional<long long> asked;
    };
    struct Customer {
        std::string state;
        std::array<double, 3> position{};
        bool hadRoom = false;
        bool hadToilet = false;
        bool homebound = false;
    };

    void Sample(const Simulation& sim, bool all);
    void LoadRadii();
    void SampleActivity(const GameProbe& probe, double time);
    void SampleHotel(const GameProbe& probe, double time);
    void SampleCustomers(const GameProbe& probe);
    void SampleEconomy(const GameProbe& probe, double time);
    void SamplePlace(const Json& entry, double time);
    void Follow(Customer& customer, const Json& entry, bool isNew);
    Activity Classify(const Json& player) const;

    Rates _rates;
    std::optional<Radii> _radii;
    RunRecord _record;
    double _nextActivity = 0.0;
    double _nextCustomers = 0.0;
    double _nextEconomy = 0.0;
    double _lastActivity = -1.0;
    std::optional<Activity> _lastClass;
    int _hotel = 0;
    bool _hotelSeen = false;
    std::map<std::string, Place> _places;
    std::vector<Customer> _customers;
    // The spots on offer at the last economy sample.
    Json _items = Json::array();
};

} // namespace Sim
