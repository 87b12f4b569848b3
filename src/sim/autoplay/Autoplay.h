#pragma once

#include "platform/engine/Engine.h"
#include "sim/HotelProbe.h"
#include "sim/autoplay/Navigator.h"
#include "sim/autoplay/Sight.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>

namespace Sim {
class InputPlayer;
}

namespace Sim::Autoplay {

// A bot that plays the hotels through with a player's hands only: it looks at what the screen
// shows (Sight) and pushes the stick and clicks buttons through the input player, the path that
// input scripts take. It serves the reception, cleans used rooms, fetches toilet paper and hands it
// over, buys what it can afford (cheapest first), collects the cash piles, closes level-up and other
// screens, picks room interiors, and once a hotel is at its last level with its elevator bought,
// rides the elevator to the next hotel. It walks along the navigation mesh's shortest path.
//
// It runs in the input phase of each frame, after an input script would.
class Bot final : public Platform::EngineSystem {
public:
    int Priority() const override { return -90; }
    void PreUpdate() override;

    // Writes a line for every task it takes up and ends, with the game time; null: silent.
    void SetLog(std::ostream* log) { _log = log; }

    // Off: the stick is let go and the bot only watches; the window's key switches it.
    void SetEnabled(bool enabled);
    bool Enabled() const { return _enabled; }

    // The last hotel of the build list is at its last level.
    bool Finished() const { return _finished; }
    // Plays anew on a save that starts over (a soak looping the hotels): no task, nothing
    // finished, blocked or unreachable.
    void StartOver();
    // A line saying where the bot is and what it is waiting for, for a run that ends unfinished.
    std::string WhereStuck() const;
    // A zone the bot needed and found walled off: "the zone of Hotel1Room3 at (11.0, 0.0, 3.7)";
    // empty while there is none.
    const std::string& Unreachable() const { return _unreachable; }
    // A zone it needs is walled off and nothing was bought for a long while: the play cannot go on.
    bool Stuck() const;

private:
    enum class Job { None, Serve, Clean, FetchPaper, DropPaper, Buy, Collect, Elevator, Wait };

    struct Task {
        Job job = Job::None;
        std::string owner; // the spot's key: its kind and position
        std::string place; // the place that holds the spot
        std::string spotType;
        double nextCheck = 0.0; // when to look again whether the spot is still there
        std::string what;       // for the stuck line
        glm::vec3 target{0.0f};
        float arrive = 0.25f;
        double started = 0.0;
        double walkLimit = 0.0; // seconds allowed to get there
        bool arrived = false;
        double arrivedAt = 0.0;
        double idleSince = -1.0;
        bool worked = false;
        int carriedAtArrival = 0;
        int replans = 0;
        glm::vec3 lastPosition{0.0f};
        double lastMoveAt = 0.0;
    };

    double Now() const;
    void Say(const std::string& line) const;
    void LetGo();
    void HandleScreens();
    bool ClickIn(const std::string& screen, const std::string& buttonName);
    void Decide();
    bool Start(Job job, const std::string& owner, const std::string& what, const glm::vec3& target,
               float arrive);
    void Walk();
    // The spot walked to is still on offer.
    bool TargetStillOffered();
    void Work();
    void Finish(bool failed);
    bool IsBlocked(const std::string& key) const;
    void Block(const std::string& key, double seconds);
    bool HotelDone() const;
    static bool IsWorkingState(const std::string& state);

    bool _enabled = true;
    bool _finished = false;
    HotelProbe _probe;
    Sight _sight;
    Navigator _navigator;
    Task _task;
    double _now = 0.0;
    double _nextLook = 0.0;
    double _nextGlance = 0.0;
    double _nextClick = 0.0;
    double _lastPurchase = 0.0;
    std::string _unreachable;
    std::string _unreachableOwner;
    std::string _waitingFor;
    // Targets given up on for a while, by owner and job, until the time given.
    std::unordered_map<std::string, double> _blocked;
    InputPlayer* _hands = nullptr;
    std::ostream* _log = nullptr;
};

} // namespace Sim::Autoplay
