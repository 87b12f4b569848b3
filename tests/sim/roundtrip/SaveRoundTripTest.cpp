// Saves that survive any quit. hotel-sim --autoplay plays the default hotels on one data folder and
// is stopped at a few hundred moments spread over hotel 1 and into hotel 2: inside pay-ins,
// cleanings, paper hand-overs (a scripted player's and the loaders'), level-up screens, the
// elevator ride, while progress icons fly, and anywhere else. Each stop ends the run as the app
// quits; the next run starts on the same folder. Every store key the restart has loaded (a dump
// after its second frame) must be what the quit left in the store file, but for the changes the
// game makes on load by design (LoadChanges below), and the quit itself must lose nothing the
// player had (QuitChanges lists what it may add). After the last stop autoplay still plays both
// hotels through.

#include "platform/storage/KeyValueStore.h"
#include "sim/SimTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using Json = nlohmann::json;

const std::filesystem::path DefaultContent = std::filesystem::path(HOTEL_SOURCE_DIR) / "content";

int IntIn(const Json& store, const std::string& key, int missing) {
    const auto found = store.find(key);
    return found != store.end() && found->is_number_integer() ? found->get<int>() : missing;
}

Json SavedModel(const Json& store) {
    const auto found = store.find("model");
    return found != store.end() && found->is_string() ? Json::parse(found->get<std::string>())
                                                      : Json::object();
}

int HotelOf(const Json& store) {
    return SavedModel(store).value("Hotel", 1);
}

int ProgressOf(const Json& store, int hotel) {
    return IntIn(store, "HotelProgress" + std::to_string(hotel), 0);
}

bool HasPrefix(std::string_view key, std::string_view prefix) {
    return key.substr(0, prefix.size()) == prefix;
}

// A change the game makes on load to the store as the quit left it, by design.
struct LoadChange {
    std::string_view key; // a key, or the start of keys when it ends in '*'
    std::string_view reason;
    // This change of the key (as left, as loaded; null when missing) is the one the game makes, with
    // the store it loaded.
    bool (*made)(const Json& left, const Json& loaded, const Json& loadedStore);
};

const LoadChange LoadChanges[] = {
    {"Tutorial5",
     "a room that becomes available while the hotel's progress is 18 or 20 shows the tutorial step about "
     "serving at the reception, once; rooms start available, so a restart at that progress shows it and "
     "marks it shown",
     [](const Json& left, const Json& loaded, const Json& store) {
         const int progress = ProgressOf(store, HotelOf(store));
         return left.is_null() && loaded == 1 && (progress == 18 || progress == 20);
     }},
    {"IsUsed*",
     "a bought room that starts available saves that it is not used; room 0 of a hotel, bought from the "
     "start, has no such key before its hotel is first played",
     [](const Json& left, const Json& loaded, const Json&) { return left.is_null() && loaded == 0; }},
};

bool Matches(std::string_view pattern, std::string_view key) {
    return pattern.ends_with('*') ? HasPrefix(key, pattern.substr(0, pattern.size() - 1)) : pattern == key;
}

// What the app's quit may write over the store of the moment before it: it credits what was on its
// way to the player. Anything else must be as the last frame had it.
struct QuitChange {
    std::string_view prefix;
    std::string_view reason;
};

const QuitChange QuitChanges[] = {
    {"HotelProgress", "the points of progress icons still in flight, and of an open room upgrade screen"},
    {"HotelLvl", "the level those points complete"},
    {"model", "the cash of an open level-up screen's reward and of a level the points in flight complete"},
    {"VisitsCount", "a roll of paper in the air to a cabin lands: the cabin is saved refilled"},
};

const QuitChange* QuitChangeOf(std::string_view key) {
    for (const QuitChange& change : QuitChanges) {
        if (HasPrefix(key, change.prefix)) {
            return &change;
        }
    }
    return nullptr;
}

// The store file as the quit left it, read as the dump writes a store: integers and strings.
Json ReadStoreFile(const std::filesystem::path& file) {
    Platform::KeyValueStore store(file);
    Json entries = Json::object();
    for (const Platform::KeyValueStore::Entry& entry : store.Entries()) {
        if (const int* number = std::get_if<int>(&entry.value)) {
            entries[entry.key] = *number;
        } else {
            entries[entry.key] = std::get<std::string>(entry.value);
        }
    }
    return entries;
}

const Json* FindById(const Json& list, const std::string& id) {
    for (const Json& entry : list) {
        if (entry.value("id", "") == id) {
            return &entry;
        }
    }
    return nullptr;
}

// A section of the dump, or an empty object where the game could not give it (between hotels).
const Json& Section(const Json& dump, const char* name) {
    static const Json none = Json::object();
    const auto found = dump.find(name);
    return found != dump.end() && found->is_object() ? *found : none;
}

// The bot's task in hand at the end of its log ("buy Hotel1Room2 for 100"), empty when none.
std::string TaskInHand(const std::string& err) {
    std::string task;
    for (const std::string& line : SimTest::Lines(err)) {
        // "autoplay:     12.52 start serve at Hotel1Reception0"
        if (!HasPrefix(line, "autoplay: ")) {
            continue;
        }
        const std::size_t time = line.find_first_not_of(' ', 9);
        const std::size_t space = time == std::string::npos ? std::string::npos : line.find(' ', time);
        const std::string what = space == std::string::npos ? "" : line.substr(space + 1);
        if (HasPrefix(what, "start ")) {
            task = what.substr(6);
        } else if (HasPrefix(what, "done: ") || HasPrefix(what, "gave up: ")) {
            task.clear();
        }
    }
    return task;
}

bool ScreenOpen(const Json& dump, const std::string& mediator) {
    for (const Json& screen : dump.value("screens", Json::array())) {
        if (screen == mediator) {
            return true;
        }
    }
    return false;
}

// What the player was in the middle of at the stop, from its dump and the bot's task in hand.
std::string Moment(const Json& dump, const std::string& planned, const std::string& task) {
    const std::string state = Section(dump, "player").value("state", "");
    if (ScreenOpen(dump, "LevelUpHudMediator")) {
        return "level-up screen";
    }
    if (state == "PlayerElevatorState" || ScreenOpen(dump, "HotelsHudMediator") ||
        dump.value("gameState", "") == "GameLoadLevelState") {
        return "elevator ride";
    }
    if (HasPrefix(planned, "paper") || HasPrefix(task, "hand paper over")) {
        return "paper hand-over (player)";
    }
    // "buy Hotel1Room2 for 100", "upgrade Hotel1Room0 for 60": paid into part of the way.
    if (state == "PlayerOnItemState" && (HasPrefix(task, "buy ") || HasPrefix(task, "upgrade "))) {
        const std::size_t from = task.find(' ') + 1;
        const std::string place = task.substr(from, task.find(' ', from) - from);
        if (Section(dump, "store").contains("PricePaid" + place)) {
            return "pay-in";
        }
    }
    if (state == "PlayerCleaningState") {
        return "cleaning";
    }
    if (state == "PlayerReceptionState") {
        return "serving at the reception";
    }
    if (Section(dump, "overlay").value("iconsInFlight", 0) > 0) {
        return "progress icons in flight";
    }
    for (const Json& member : dump.value("staff", Json::array())) {
        if (member.value("type", "") == "Loader" && member.value("carried", 0) > 0) {
            return "paper hand-over (loader)";
        }
    }
    return "elsewhere";
}

// The hotel-sim player's way from the start point to the supply room of hotel 1, a second stop
// there, then on to the first cabin of the lobby toilets, where it throws a roll at about 11.5 s
// when the cabin is out of paper.
constexpr const char* PaperScript = R"({ "steps": [
    { "at": 2.5, "stick": [0.278, -0.961], "for": 2.8 },
    { "at": 6.0, "stick": [0.0, 0.0], "for": 0.1 },
    { "at": 7.0, "stick": [-0.038, 0.999], "for": 4.5 } ] })";

struct PaperStop {
    const char* kind;
    const char* seconds;
};
// The first roll in the air to the player; two carried; a roll in the air to the cabin.
constexpr PaperStop PaperStops[] = {
    {"paper: a roll flies to the player", "5.32"},
    {"paper: two rolls carried", "6.8"},
    {"paper: a roll flies to the cabin", "11.6"},
};

// The condition that ended a run: "hotel-sim: stopped at frame 180 (0:00:03 of game time): icons";
// empty when it ran its time.
std::string FiredCondition(const std::string& err) {
    const std::string mark = "hotel-sim: stopped at frame ";
    const std::size_t line = err.find(mark);
    if (line == std::string::npos) {
        return "";
    }
    const std::size_t from = err.find("): ", line);
    const std::size_t to = err.find('\n', from);
    return err.substr(from + 3, to == std::string::npos ? std::string::npos : to - from - 3);
}

struct Planned {
    std::string kind;
    std::vector<std::string> args;
};

// The rotation of the autoplay stops: what each waits for (from its delay on), besides the
// level-up screen and the elevator ride that every one stops at.
struct Rotation {
    const char* kind;
    const char* condition; // null: stops at its time limit, wherever the player is
    const char* held;
};
constexpr Rotation Rotations[] = {
    {"pay-in", "player=PlayerOnItemState", "0.1"},
    {"cleaning", "player=PlayerCleaningState", "0.4"},
    {"icons", "icons", nullptr},
    {"serving", "player=PlayerReceptionState", "0.3"},
    {"loader", "staff=LoaderWalkToItemState", "0.5"},
    {"anywhere", nullptr, nullptr},
};

constexpr int MinimumStops = 200;
constexpr int StopsInHotel2 = 25;
constexpr int MaximumStops = 420;
constexpr int PaperRounds = 3;

class SaveRoundTrip : public testing::Test {
protected:
    std::filesystem::path Data() const { return dir / "data"; }

    SimTest::ProgramResult Run(int index, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--content",
                                         DefaultContent.string(),
                                         "--data",
                                         Data().string(),
                                         "--quiet",
                                         "--seed",
                                         std::to_string(7 + index),
                                         "--dump-at",
                                         "0.03=" + StartDump(index).string(),
                                         "--dump",
                                         StopDump(index).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return SimTest::RunProgram(HOTEL_SIM_PROGRAM, args, dir.Path(), dir.Path());
    }
    std::filesystem::path StartDump(int index) const {
        return dir / ("start" + std::to_string(index) + ".json");
    }
    std::filesystem::path StopDump(int index) const {
        return dir / ("stop" + std::to_string(index) + ".json");
    }

    // Compares the store the restart loaded with the one the last quit left; every difference
    // the game does not make on load is a failure, and counted.
    void CheckLoad(int index, const Json& loaded) {
        for (const auto& [key, value] : left.items()) {
            if (!loaded.contains(key)) {
                Unexpected(index, key, value, nullptr, loaded);
            }
        }
        for (const auto& [key, value] : loaded.items()) {
            ++keysCompared;
            const Json before = left.contains(key) ? left[key] : Json();
            if (before != value) {
                Unexpected(index, key, before, value, loaded);
            }
        }
    }
    void Unexpected(int index, const std::string& key, const Json& before, const Json& after,
                    const Json& loaded) {
        for (const LoadChange& change : LoadChanges) {
            if (Matches(change.key, key) && change.made(before, after, loaded)) {
                ++expectedChanges;
                return;
            }
        }
        ++unexpectedChanges;
        ADD_FAILURE() << "restart " << index << " loaded " << key << " = " << after.dump()
                      << ", the quit left " << before.dump() << " (stop " << (index - 1) << ": " << lastMoment
                      << ")";
    }

    // The quit after stop `index` kept what the player had at its last frame.
    void CheckQuit(int index, const Json& dump, const std::string& moment) {
        const Json& before = dump["store"];
        for (const auto& [key, value] : before.items()) {
            if ((!left.contains(key) || left[key] != value) && QuitChangeOf(key) == nullptr) {
                ADD_FAILURE() << "stop " << index << " (" << moment << "): the quit changed " << key
                              << " from " << value.dump() << " to "
                              << (left.contains(key) ? left[key].dump() : "nothing");
            }
        }
        const Json& live = dump["model"];
        const int hotel = live["Hotel"].get<int>();
        const Json model = SavedModel(left);
        EXPECT_EQ(model.value("Hotel", 0), hotel) << "stop " << index;
        EXPECT_EQ(model["InventoryTypes"], live["InventoryTypes"]) << "stop " << index << ": carried rolls";
        int cash = live["Cash"].get<int>();
        const Json& overlay = Section(dump, "overlay");
        if (overlay.contains("levelUp") && overlay["levelUp"].is_object()) {
            // "<sprite=...> 300": the reward of the open screen.
            const std::string reward = overlay["levelUp"]["rewardText"].get<std::string>();
            cash += std::stoi(reward.substr(reward.rfind(' ') + 1));
            ++levelUpRewardsAtQuit;
        }
        EXPECT_GE(model.value("Cash", 0), cash)
            << "stop " << index << " (" << moment << "): cash lost at the quit";
        const Json& level = Section(dump, "hotel");
        if (level.contains("progress")) {
            EXPECT_GE(ProgressOf(left, hotel),
                      level["progress"].get<int>() + overlay.value("iconsInFlight", 0))
                << "stop " << index << " (" << moment << "): progress lost at the quit";
            EXPECT_GE(IntIn(left, "HotelLvl" + std::to_string(hotel), 1), level["level"].get<int>())
                << "stop " << index;
        }
        // A roll in the air to the lobby's first cabin (thrown, the cabin not refilled yet).
        const Json entities = dump.value("entities", Json::array());
        if (const Json* wc = FindById(entities, "Hotel1WC1"); wc != nullptr && hotel == 1) {
            const Json& cabin = (*wc)["view"]["cabins"][0];
            if (!cabin["free"].get<bool>() && cabin["visits"].get<int>() >= 5 &&
                IntIn(left, "VisitsCountHotel1WC1DropInventory0", -1) == 0) {
                ++rollsLandedAtQuit;
            }
        }
    }

    SimTest::TempDir dir;
    Json left;
    std::string lastMoment;
    long keysCompared = 0;
    int expectedChanges = 0;
    int unexpectedChanges = 0;
    int levelUpRewardsAtQuit = 0;
    int rollsLandedAtQuit = 0;
};

TEST_F(SaveRoundTrip, EveryKeyLoadsAsTheQuitLeftItAndAutoplayStillFinishes) {
    SimTest::WriteText(dir / "paper.json", PaperScript);
    const auto start = std::chrono::steady_clock::now();

    std::map<std::string, int> moments;
    std::map<int, int> hotel1Levels;
    int stops = 0;
    int inHotel2 = 0;
    // The first frame of the ride (the hotel choice opens with it) twice, each time a restart in
    // hotel 1 again, then the hotel's switch once the choice is made.
    int rideStops = 2;
    int switchStops = 1;
    int paperRounds = 0;
    double gameTime = 0.0;
    std::optional<Json> last;
    std::vector<Planned> queue;
    int rotation = 0;
    while (stops < MinimumStops || inHotel2 < StopsInHotel2) {
        ASSERT_LT(stops, MaximumStops)
            << "the chain got no further: " << stops << " stops, " << inHotel2 << " in hotel 2";
        if (queue.empty() && last && (*last)["model"]["Hotel"] == 1 && paperRounds < PaperRounds) {
            const Json* utility = FindById((*last)["entities"], "Hotel1Utility0");
            const Json* wc = FindById((*last)["entities"], "Hotel1WC1");
            if (utility != nullptr && (*utility)["state"] == "UtilityPurchasedState" && wc != nullptr &&
                (*wc)["view"]["cabins"][0]["visits"].get<int>() >= 5 &&
                (*last)["model"]["InventoryTypes"].empty()) {
                ++paperRounds;
                for (const PaperStop& paper : PaperStops) {
                    queue.push_back(
                        {paper.kind, {"--input", (dir / "paper.json").string(), "--seconds", paper.seconds}});
                }
            }
        }
        if (queue.empty()) {
            const Rotation& next = Rotations[rotation % std::size(Rotations)];
            const int delay = 3 + (rotation * 5) % 11;
            ++rotation;
            Planned planned{next.kind,
                            {"--autoplay", "--autoplay-log", "--seconds", std::to_string(delay + 15)}};
            if (next.condition != nullptr) {
                std::string condition = std::string(next.condition) + "@" + std::to_string(delay);
                if (next.held != nullptr) {
                    condition += std::string("~") + next.held;
                }
                planned.args.insert(planned.args.end(), {"--stop-when", condition});
            }
            planned.args.insert(planned.args.end(), {"--stop-when", "screen=LevelUpHudMediator"});
            if (rideStops > 0) {
                planned.args.insert(planned.args.end(), {"--stop-when", "player=PlayerElevatorState"});
            } else if (switchStops > 0) {
                planned.args.insert(planned.args.end(), {"--stop-when", "game=GameLoadLevelState@1"});
            }
            queue.push_back(planned);
        }
        const Planned planned = queue.front();
        queue.erase(queue.begin());

        const SimTest::ProgramResult result = Run(stops, planned.args);
        ASSERT_EQ(result.status, 0) << "stop " << stops << " (" << planned.kind << "):\n" << result.err;
        const Json started = Json::parse(SimTest::ReadText(StartDump(stops)));
        ASSERT_EQ(started["frame"], 2);
        if (stops > 0) {
            CheckLoad(stops, started["store"]);
        }
        const Json dump = Json::parse(SimTest::ReadText(StopDump(stops)));
        left = ReadStoreFile(Data() / std::string(Platform::KeyValueStore::FileName));
        lastMoment = Moment(dump, planned.kind, TaskInHand(result.err));
        CheckQuit(stops, dump, lastMoment);
        const std::string fired = FiredCondition(result.err);
        rideStops -= fired == "player=PlayerElevatorState" ? 1 : 0;
        switchStops -= HasPrefix(fired, "game=GameLoadLevelState") ? 1 : 0;
        ++moments[lastMoment];
        if (dump["model"]["Hotel"] == 1) {
            ++hotel1Levels[Section(dump, "hotel").value("level", 0)];
        } else {
            ++inHotel2;
        }
        gameTime += dump["time"].get<double>();
        if (stops % 25 == 0) {
            std::printf("stop %3d: hotel %d, level %d, progress %d, cash %d, %.0f s of game time; %s\n",
                        stops, dump["model"]["Hotel"].get<int>(), Section(dump, "hotel").value("level", 0),
                        Section(dump, "hotel").value("progress", 0), dump["model"]["Cash"].get<int>(),
                        gameTime, lastMoment.c_str());
        }
        last = dump;
        ++stops;
    }

    // The last restart plays on to the end of both hotels.
    const SimTest::ProgramResult final = Run(stops, {"--autoplay"});
    ASSERT_EQ(final.status, 0) << final.err;
    EXPECT_NE(final.err.find("hotel-sim: autoplay: finished every hotel at "), std::string::npos)
        << final.err;
    CheckLoad(stops, Json::parse(SimTest::ReadText(StartDump(stops)))["store"]);
    const Json end = Json::parse(SimTest::ReadText(StopDump(stops)));
    EXPECT_EQ(end["model"]["Hotel"], 2);
    EXPECT_EQ(end["hotel"]["level"], end["hotel"]["maxLevels"]);
    gameTime += end["time"].get<double>();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%d stops (%d in hotel 2), %ld keys compared after the restarts, %d changes on load as "
                "designed, %d unexpected; %.0f s of game time, %.1f s of wall time\n",
                stops, inHotel2, keysCompared, expectedChanges, unexpectedChanges, gameTime, wall);
    for (const auto& [moment, count] : moments) {
        std::printf("  %4d  %s\n", count, moment.c_str());
    }
    for (const auto& [level, count] : hotel1Levels) {
        std::printf("  %4d  in hotel 1 at level %d\n", count, level);
    }
    std::printf("  quits that paid an open level-up screen's reward: %d; that landed a roll in a cabin: %d\n",
                levelUpRewardsAtQuit, rollsLandedAtQuit);

    EXPECT_EQ(unexpectedChanges, 0);
    // Spread over the whole of hotel 1 and into hotel 2, and inside each kind of moment. How many
    // of each the chain meets moves with the bot's play; the floors ask for each kind a few times.
    for (int level = 1; level <= 5; ++level) {
        EXPECT_GE(hotel1Levels[level], 5) << "stops in hotel 1 at level " << level;
    }
    EXPECT_GE(moments["pay-in"], 4);
    EXPECT_GE(moments["cleaning"], 10);
    EXPECT_GE(moments["paper hand-over (player)"], 3);
    EXPECT_GE(moments["paper hand-over (loader)"], 3);
    EXPECT_GE(moments["level-up screen"], 2);
    EXPECT_GE(moments["elevator ride"], 3);
    EXPECT_GE(moments["progress icons in flight"], 3);
    EXPECT_GE(rollsLandedAtQuit, 1);
}

} // namespace
