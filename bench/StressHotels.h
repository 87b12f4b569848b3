#pragma once

// The stress content of the benchmarks, shared by the programs that run the real game headless:
//   - hotel 1 at its end: a save that the autoplay bot plays on a seeded cash reserve until hotel 1
//     reaches its last level (everything bought and upgraded), made once per program run in a
//     temporary folder; each run starts from a fresh copy of it;
//   - the generated hotels of bench/stress/make_stress_hotel.py, built into the build tree by
//     CMake (HOTEL_STRESS_DIR/stress<N>), with the store keys that buy their places.

#include "game/GameStartBehaviour.h"
#include "game/manager/GameManager.h"
#include "game/states/GamePlayState.h"
#include "game/states/GameStateManager.h"
#include "level/item/ItemController.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "platform/engine/Engine.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/Transform.h"
#include "sim/LoadedScenes.h"
#include "sim/Simulation.h"
#include "sim/autoplay/Autoplay.h"

#include <cstddef>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace Bench {

inline std::filesystem::path ContentDir() {
    const char* dir = std::getenv("HOTEL_CONTENT_DIR");
    return dir != nullptr ? dir : HOTEL_SOURCE_DIR "/content";
}

// The generated hotel for about `customers` customers at once.
inline std::filesystem::path StressContentDir(int customers) {
    return std::filesystem::path(HOTEL_STRESS_DIR) / ("stress" + std::to_string(customers));
}

// The store keys that the generator wrote beside its scene: every place bought.
inline std::vector<Sim::StoreSetting> StressSettings(const std::filesystem::path& content) {
    std::ifstream in(content / "settings.txt");
    if (!in) {
        throw std::runtime_error("no " + (content / "settings.txt").string() +
                                 ": build the bench_stress_content target");
    }
    std::vector<Sim::StoreSetting> settings;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            settings.push_back(Sim::StoreSetting::Parse(line));
        }
    }
    return settings;
}

// A folder removed with everything in it when the object ends.
class TempFolder {
public:
    explicit TempFolder(const std::string& what) {
        static int made = 0;
        _path = std::filesystem::temp_directory_path() /
                ("hotel-bench-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

// Seconds of game time the bot plays at most to reach hotel 1's last level on its cash reserve.
constexpr int EndOfHotelOneLimitSeconds = 1800;
constexpr int EndOfHotelOneCash = 100000;

inline int HotelLevel(const Sim::Simulation& sim) {
    if (const Sim::GameProbe* probe = sim.Probe()) {
        if (auto hotel = probe->Hotel()) {
            return hotel->value("level", 0);
        }
    }
    return 0;
}

// The data folder of a save at the end of hotel 1 (its last level reached, before the elevator),
// made on the first call.
inline const std::filesystem::path& EndOfHotelOneSave() {
    static const std::unique_ptr<TempFolder> folder = [] {
        auto made = std::make_unique<TempFolder>("hotel1-end");
        Sim::SimOptions options;
        options.contentDir = ContentDir();
        options.dataDir = made->Path();
        options.cash = EndOfHotelOneCash;
        options.seed = 7;
        options.frames = EndOfHotelOneLimitSeconds * 60;
        Sim::Simulation sim(options);
        sim.Start();
        sim.Engine().System<Sim::Autoplay::Bot>();
        int frame = 0;
        sim.StopWhen([&] { return ++frame % 30 == 0 && HotelLevel(sim) >= 5; });
        sim.Run(nullptr);
        if (sim.Failed() || HotelLevel(sim) < 5) {
            throw std::runtime_error("the autoplay bot did not bring hotel 1 to level 5");
        }
        sim.Quit();
        (void)sim.FinishSaving();
        return made;
    }();
    return folder->Path();
}

// A fresh copy of a data folder, for a run that may change it.
inline void CopyData(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// The hotel being played, or null outside play.
inline Game::States::GamePlayState* PlayState() {
    const auto* start = Sim::FirstComponentInLoadedScenes<Game::GameStartBehaviour>();
    if (start == nullptr || start->Context() == nullptr) {
        return nullptr;
    }
    try {
        auto* play = dynamic_cast<Game::States::GamePlayState*>(
            start->Context()->Get<Game::States::GameStateManager>().Current());
        return play != nullptr && play->Manager() != nullptr && play->Player() != nullptr ? play : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Takes the player round the collection spots of the hotel's cash piles, one spot after the
// other, a while at each: the cash module's own check sees the player there and collects the
// pile, whose notes fly to the player. The player is set down on the nav mesh point of each spot
// (where the agent's Warp would put it; the idle player's agent is switched off, so the mesh is
// asked directly). The spots are placed before the frames are timed, so a move only sets the
// player's position.
class CashCollector {
public:
    // Seconds at each spot.
    static constexpr int FramesAtSpot = 60;

    // Finds the player and the spots of the piles in the hotel being played; false when there is
    // none of them.
    bool Prepare() {
        _spots.clear();
        _player = nullptr;
        _frame = 0;
        _next = 0;
        Game::States::GamePlayState* play = PlayState();
        Platform::Engine* engine = Platform::Engine::TryCurrent();
        if (play == nullptr || engine == nullptr) {
            return false;
        }
        const Platform::NavigationSystem& navigation = engine->System<Platform::NavigationSystem>();
        if (!navigation.HasMesh()) {
            return false;
        }
        for (const Game::Level::ItemController* item : play->Manager()->Items()) {
            if (item != nullptr && item->Type() == Game::Level::ItemType::CashPile) {
                if (auto placed = navigation.Mesh().Place(item->Transform().Position())) {
                    _spots.push_back(*placed);
                }
            }
        }
        _player = &play->Player()->View().transform();
        return !_spots.empty();
    }

    // Before a frame: every FramesAtSpot frames, the player goes on to the next spot.
    void BeforeFrame() {
        if (_player == nullptr || _spots.empty()) {
            return;
        }
        if (_frame++ % FramesAtSpot == 0) {
            _player->SetPosition(_spots[_next]);
            _next = (_next + 1) % _spots.size();
        }
    }

    std::size_t Spots() const { return _spots.size(); }

private:
    std::vector<glm::vec3> _spots;
    Platform::Transform* _player = nullptr;
    long long _frame = 0;
    std::size_t _next = 0;
};

} // namespace Bench
