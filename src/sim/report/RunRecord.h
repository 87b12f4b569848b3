#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Sim {

// Where the player's time goes, as the recorder tells it from the player's state, what it carries
// and the spots it stands on.
enum class Activity : int { Walking, PayingIn, Serving, Cleaning, Paper, Idle };
inline constexpr int ActivityCount = 6;
inline constexpr std::array<std::string_view, ActivityCount> ActivityNames = {
    "walking", "paying in", "serving", "cleaning", "carrying paper", "idle"};

// One point of the economy series: the player's cash and the hotel's standing at a moment.
struct SeriesPoint {
    double time = 0.0;
    long long cash = 0;
    int hotel = 0;
    int level = 0;
    int progress = 0;
    int maxProgress = 0;
};

// The first moment a level of a hotel was seen. `onArrival`: the hotel already had this level when
// the run first showed it (at the start, or on coming out of the elevator).
struct LevelReached {
    int hotel = 0;
    int level = 0;
    double time = 0.0;
    bool onArrival = false;
};

struct HotelChange {
    double time = 0.0;
    int from = 0;
    int to = 0;
};

// The cash a place earned onto its pile over the run.
struct PlaceIncome {
    std::string id;
    std::string kind;
    long long cash = 0;
};

// A purchase (level 0: the place was bought) or an upgrade to `level` (the model's Lvl, from 0).
// The price is what the zone asked for it; unknown when the run never showed that zone open.
struct Purchase {
    double time = 0.0;
    std::string id;
    std::string kind;
    int level = 0;
    bool bought = false;
    std::optional<long long> price;
};

struct CustomerCounts {
    // Given a room at the reception.
    int served = 0;
    // Sent home without a room.
    int lost = 0;
    // Left their room for home without a toilet visit (no bought block, no free cabin, no place in
    // its line).
    int homeWithoutToilet = 0;
    // Went into a toilet cabin.
    int toiletVisits = 0;
};

// Everything one run showed, on its simulated clock.
struct RunRecord {
    std::uint32_t seed = 0;
    double frameTime = 0.0;
    int plannedFrames = 0;
    int endFrame = 0;
    double endTime = 0.0;
    // Seconds of each activity, over the samples that showed the player in a hotel.
    std::array<double, ActivityCount> activity{};
    std::vector<SeriesPoint> series;
    std::vector<LevelReached> levels;
    std::vector<HotelChange> hotelChanges;
    // In the order the places were first seen.
    std::vector<PlaceIncome> income;
    std::vector<Purchase> purchases;
    CustomerCounts customers;
};

} // namespace Sim
