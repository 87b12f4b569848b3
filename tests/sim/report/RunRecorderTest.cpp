// The run recorder on a run of the fixture content whose dump sections are scripted frame by
// frame (a probe that answers what the test says), and on short runs of the default hotels.

#include "sim/SimTestSupport.h"

#include "platform/storage/KeyValueStore.h"
#include "sim/GameProbe.h"
#include "sim/InputScript.h"
#include "sim/Simulation.h"
#include "sim/report/RunRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = Sim::Json;

// What the scripted probe shows for one frame.
struct Sections {
    // An empty optional stands for a section the game does not have at that moment, such as the
    // hotel and the player before a hotel is loaded.
    std::optional<Json> model;
    std::optional<Json> hotel;
    std::optional<Json> player;
    std::optional<Json> items;
    std::optional<Json> customers;
    std::optional<Json> entities;
};

// Replaces the probe that reads the real game. Its answers are whatever the test last put into
// now, and they stay the same until the test changes them.
class ScriptedProbe final : public Sim::GameProbe {
public:
    Sections now;

    std::optional<Json> Model() const override { return now.model; }
    std::optional<Json> Hotel() const override { return now.hotel; }
    std::optional<Json> Player() const override { return now.player; }
    std::optional<Json> Items() const override { return now.items; }
    std::optional<Json> Customers() const override { return now.customers; }
    std::optional<Json> Entities() const override { return now.entities; }
};

// The fixture content at a quarter second a frame, every section sampled every frame.
class ScriptedRun {
public:
    // Builds the run in a fixed order: the probe and the recorder are in place before Start, so
    // that the first frame is already scripted and recorded. Settings are handed to the simulation
    // as store entries, which lets a test begin with a price partly paid.
    explicit ScriptedRun(std::vector<Sim::StoreSetting> settings = {})
        : sim(Options(std::move(settings))), recorder(Sim::RunRecorder::Rates{0.25, 0.25, 0.25}) {
        auto owned = std::make_unique<ScriptedProbe>();
        // The simulation takes ownership of the probe; this pointer only borrows it and is valid
        // as long as sim holds that probe.
        probe = owned.get();
        sim.SetProbe(std::move(owned));
        sim.AddObserver(recorder);
        sim.Start();
    }

    // One frame showing these sections.
    void Show(const Sections& sections) {
        // Has to be set before the step, because the recorder samples when the frame is over. A
        // failed ASSERT here leaves only Show, not the test that called it.
        probe->now = sections;
        ASSERT_TRUE(sim.Step());
    }

    // Ends the run before handing out the record. The reference points into recorder, so it must
    // not outlive this ScriptedRun.
    const Sim::RunRecord& End() {
        sim.EndRun();
        return recorder.Record();
    }

    Sim::Simulation sim;
    Sim::RunRecorder recorder;
    ScriptedProbe* probe = nullptr;

private:
    // Static because it is called from the initializer list, before the object is complete.
    static Sim::SimOptions Options(std::vector<Sim::StoreSetting> settings) {
        Sim::SimOptions options;
        options.contentDir = SimTest::FixtureContent();
        // A quarter is exact in binary, so sums of frame times such as 0.75 or 1.5 come out
        // without rounding error.
        options.frameTime = 0.25;
        // Far more frames than a test shows, so the planned end never comes in the middle of a
        // script.
        options.frames = 1000;
        options.settings = std::move(settings);
        return options;
    }
};

Json Model(int hotel, int cash = 0) {
    return Json{{"Cash", cash}, {"Hotel", hotel}, {"InventoryTypes", Json::array()}};
}

Json Hotel(int level, int progress = 0) {
    return Json{{"level", level}, {"progress", progress}, {"maxProgress", 10}, {"maxLevels", 5}};
}

// The position defaults to the origin, so the x given to Spot is also its distance from the
// player.
Json Player(const char* state, int carried, Json position = Json::array({0.0, 0.0, 0.0})) {
    return Json{{"state", state}, {"position", std::move(position)}, {"yaw", 0.0}, {"carried", carried}};
}

// A spot on the x axis in area 1, without an owner. Only its type and its distance matter to the
// cases.
Json Spot(const char* type, double x) {
    return Json{
        {"type", type}, {"area", 1}, {"position", {x, 0.0, 0.0}}, {"duration", 1.0}, {"owner", nullptr}};
}

// One row of the table below: the player's state and rolls, the spots around it, and the one
// activity that has to receive all the time.
struct ActivityCase {
    const char* name;
    const char* state;
    int carried;
    std::vector<Json> spots;
    Sim::Activity expected;
};

// Puts one unchanging scene before the recorder for each row and checks the whole activity array,
// so time booked to a second activity fails as well.
TEST(RunRecorderActivity, EachSampleClassifiesThePlayerFromItsStateItsRollsAndTheSpotUnderIt) {
    // The rows also fix which clue wins. Rolls turn walking and standing into Paper, but cleaning
    // with a roll stays Cleaning. A standing player is judged by the spot it is on: BuyUpdate at
    // 0.3 counts as paying in, while at 2.5 it is too far away. A CashPile right under the player
    // has no activity of its own and leaves it Idle.
    const std::vector<ActivityCase> cases = {
        {"walking", "PlayerWalkState", 0, {}, Sim::Activity::Walking},
        {"walking with rolls", "PlayerWalkState", 2, {}, Sim::Activity::Paper},
        {"on a pay-in zone", "PlayerOnItemState", 0, {}, Sim::Activity::PayingIn},
        {"at a desk", "PlayerReceptionState", 0, {}, Sim::Activity::Serving},
        {"cleaning", "PlayerCleaningState", 1, {}, Sim::Activity::Cleaning},
        {"standing with rolls", "PlayerIdleState", 1, {}, Sim::Activity::Paper},
        {"standing on an offered zone",
         "PlayerIdleState",
         0,
         {Spot("BuyUpdate", 0.3)},
         Sim::Activity::PayingIn},
        {"standing at a paper spot",
         "PlayerIdleState",
         0,
         {Spot("DropInventory", -0.2)},
         Sim::Activity::Paper},
        {"standing near spots, on none",
         "PlayerIdleState",
         0,
         {Spot("BuyUpdate", 2.5), Spot("ReceptionDesk", 3.0), Spot("CashPile", 0.0)},
         Sim::Activity::Idle},
        {"held still", "PlayerPauseState", 0, {}, Sim::Activity::Idle},
    };
    for (const ActivityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each row, since the recorder adds up time over its whole life.
        ScriptedRun run;
        Json items = Json::array();
        for (const Json& spot : c.spots) {
            items.push_back(spot);
        }
        for (int frame = 0; frame < 4; ++frame) {
            run.Show(Sections{Model(1), Hotel(1), Player(c.state, c.carried), items, Json::array(),
                              Json::array()});
        }
        const Sim::RunRecord& record = run.End();
        // Samples at 0.25, 0.5, 0.75 and 1.0 s: three intervals, each the class at its start.
        for (int i = 0; i < Sim::ActivityCount; ++i) {
            // Four samples enclose three intervals of 0.25 s, hence 0.75 s for the expected class
            // and exactly zero for the others.
            EXPECT_DOUBLE_EQ(record.activity[static_cast<std::size_t>(i)],
                             i == static_cast<int>(c.expected) ? 0.75 : 0.0)
                << Sim::ActivityNames[static_cast<std::size_t>(i)];
        }
    }
}

// The samples at 0.25 and 0.5 s have no player, so the time up to 0.75 s belongs to no activity.
// The interval from 0.75 to 1.0 s goes to Walking, the class at its start. Idle is first seen at
// 1.0 s, where the run ends, and gets nothing.
TEST(RunRecorderActivity, TimeWithoutThePlayerInAHotelIsNotCounted) {
    ScriptedRun run;
    run.Show(Sections{Model(1), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    run.Show(Sections{Model(1), std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    run.Show(Sections{Model(1), Hotel(1), Player("PlayerWalkState", 0), Json::array(), Json::array(),
                      Json::array()});
    run.Show(Sections{Model(1), Hotel(1), Player("PlayerIdleState", 0), Json::array(), Json::array(),
                      Json::array()});
    const Sim::RunRecord& record = run.End();
    EXPECT_DOUBLE_EQ(record.activity[static_cast<std::size_t>(Sim::Activity::Walking)], 0.25);
    EXPECT_DOUBLE_EQ(record.activity[static_cast<std::size_t>(Sim::Activity::Idle)], 0.0);
    EXPECT_EQ(record.series.size(), 2u) << "the series holds the samples with a hotel";
}

// An entity as the dump lists it. The state is a filler, which shows that the economy is read from
// the model and not from the state.
Json Place(const char* id, const char* type, Json model) {
    return Json{{"id", id}, {"type", type}, {"state", "Any"}, {"model", std::move(model)}};
}

// Both prices are what is still to be paid, not the full price: money already paid in is found in
// the store under the place's PricePaid key. LvlNext is derived from lvl.
Json PlaceModel(int cash, int lvl, bool purchased, int pricePurchase, int priceUpdate, bool maxed = false) {
    return Json{{"Cash", cash},
                {"Lvl", lvl},
                {"LvlNext", lvl + 1},
                {"IsPurchased", purchased},
                {"IsMaxed", maxed},
                {"IsLocked", false},
                {"PricePurchase", pricePurchase},
                {"PriceUpdate", priceUpdate}};
}

// Each call of show is one sample, the first at 0.25 s. A full price is the amount still shown
// plus the amount paid in, here 40 + 60 = 100 for the purchase. Income is the sum of the rises of
// a pile from one sample to the next; a fall is a collection and is ignored.
TEST(RunRecorderEconomy, IncomeIsThePilesRisesAndPurchasesTakeTheFullPriceTheZoneAsked) {
    // The room's zone was half paid before the run: it shows 40 of 100 still to pay.
    ScriptedRun run({Sim::StoreSetting::Parse("PricePaidHotel1Room1=60")});
    // Nothing in a scripted run pays into a zone, so the test itself writes and deletes the paid
    // amount, each time before the frame that should see it.
    Platform::KeyValueStore& store = Platform::KeyValueStore::Current();
    const auto show = [&run](Json room, int receptionCash) {
        Json entities =
            Json::array({Place("Hotel1Reception0", "Reception", PlaceModel(receptionCash, 1, true, 0, 1500)),
                         Place("Hotel1Room1", "Room", std::move(room))});
        run.Show(Sections{Model(1), Hotel(1), Player("PlayerIdleState", 0), Json::array(), Json::array(),
                          std::move(entities)});
    };
    show(PlaceModel(0, 0, false, 40, 60), 50); // the reception's 50 lay there before: not income
    // The completed purchase clears the amount paid in. The 100 must therefore come from the
    // sample before, as this frame shows neither the 40 nor the 60.
    store.DeleteKey("PricePaidHotel1Room1");
    show(PlaceModel(0, 0, true, 0, 60), 55); // bought; the upgrade to Lvl 1 asks 60
    show(PlaceModel(10, 0, true, 0, 60), 0); // the room earns 10; the reception's pile is collected
    show(PlaceModel(0, 0, true, 0, 60), 5);  // the room's pile is collected, the reception earns 5
    // 30 paid and 30 still shown give the same 60 the upgrade asked at first, so a half-paid zone
    // does not lower the recorded price.
    store.SetInt("PricePaidHotel1Room1", 30);
    show(PlaceModel(5, 0, true, 0, 30), 5); // half the upgrade paid
    store.DeleteKey("PricePaidHotel1Room1");
    show(PlaceModel(15, 1, true, 0, 90), 5);      // upgraded; the next asks 90
    show(PlaceModel(15, 3, true, 0, 0, true), 5); // two more levels in one interval: the last unseen
    const Sim::RunRecord& record = run.End();

    // Fatal, because the lines below index both entries.
    ASSERT_EQ(record.income.size(), 2u);
    EXPECT_EQ(record.income[0].id, "Hotel1Reception0");
    EXPECT_EQ(record.income[0].kind, "Reception");
    EXPECT_EQ(record.income[0].cash, 5 + 0 + 5) << "55 on the pile, collected, then 5 more";
    EXPECT_EQ(record.income[1].id, "Hotel1Room1");
    EXPECT_EQ(record.income[1].cash, 10 + 5 + 10) << "a collection is no negative income";

    // A purchase as it should be recorded. An empty price means that no sample ever showed what
    // the zone asked.
    struct Expected {
        int level;
        bool bought;
        std::optional<long long> price;
        double time;
    };
    // The last step jumps from Lvl 1 to Lvl 3 within one interval and gives two entries at 1.75 s.
    // The price of Lvl 2 was on show as 90, while that of Lvl 3 never appeared and stays empty.
    const std::vector<Expected> expected = {
        {0, true, 100, 0.5}, {1, false, 60, 1.5}, {2, false, 90, 1.75}, {3, false, std::nullopt, 1.75}};
    ASSERT_EQ(record.purchases.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const Sim::Purchase& p = record.purchases[i];
        EXPECT_EQ(p.id, "Hotel1Room1");
        EXPECT_EQ(p.kind, "Room");
        EXPECT_EQ(p.level, expected[i].level);
        EXPECT_EQ(p.bought, expected[i].bought);
        EXPECT_EQ(p.price, expected[i].price);
        // The time is that of the sample which first shows the change, so it can be late by up to
        // one interval.
        EXPECT_DOUBLE_EQ(p.time, expected[i].time);
    }
}

// Four levels come from six samples. The first level seen in a hotel is marked as found on
// arrival, later ones as reached in play. The return to hotel 1 at level 3 adds no entry, because
// that level is already in the list.
TEST(RunRecorderEconomy, LevelsAndHotelChangesOnTheSimulatedClock) {
    ScriptedRun run;
    const auto show = [&run](int hotel, int level, int cash) {
        run.Show(Sections{Model(hotel, cash), Hotel(level, 3), Player("PlayerIdleState", 0), Json::array(),
                          Json::array(), Json::array()});
    };
    show(1, 2, 100); // 0.25 s: hotel 1 seen at level 2
    show(1, 2, 120);
    show(1, 3, 90); // 0.75 s
    show(2, 1, 90); // 1.0 s: the elevator
    show(2, 2, 95); // 1.25 s
    show(1, 3, 95); // 1.5 s: back in hotel 1, at its level 3
    const Sim::RunRecord& record = run.End();
    ASSERT_EQ(record.levels.size(), 4u);
    // Packs the four fields into one tuple, so that a single comparison covers them.
    const auto level = [&record](std::size_t i) {
        const Sim::LevelReached& l = record.levels[i];
        return std::make_tuple(l.hotel, l.level, l.time, l.onArrival);
    };
    EXPECT_EQ(level(0), std::make_tuple(1, 2, 0.25, true));
    EXPECT_EQ(level(1), std::make_tuple(1, 3, 0.75, false));
    EXPECT_EQ(level(2), std::make_tuple(2, 1, 1.0, true));
    EXPECT_EQ(level(3), std::make_tuple(2, 2, 1.25, false));
    // Two changes, to hotel 2 and back; the first sight of hotel 1 is not a change.
    ASSERT_EQ(record.hotelChanges.size(), 2u);
    EXPECT_EQ(record.hotelChanges[0].time, 1.0);
    EXPECT_EQ(record.hotelChanges[0].to, 2);
    EXPECT_EQ(record.hotelChanges[1].to, 1);
    ASSERT_EQ(record.series.size(), 6u);
    EXPECT_EQ(record.series[1].cash, 120);
    // Index 3 is the fourth sample, at 1.0 s, the first one in hotel 2.
    EXPECT_EQ(record.series[3].hotel, 2);
    EXPECT_EQ(record.series[3].progress, 3);
    EXPECT_EQ(record.endFrame, 6);
    EXPECT_DOUBLE_EQ(record.endTime, 1.5);
}

// An entry carries no id. The recorder can tell customers apart only by their order in the list,
// their state, their room and how far they have moved.
Json Customer(const char* state, double x, std::optional<std::string> room = std::nullopt) {
    return Json{{"state", state},
                {"position", {x, 0.0, 0.0}},
                {"area", 1},
                {"look", 0},
                {"room", room ? Json(*room) : Json(nullptr)}};
}

// Follows three customers: A is served and visits the toilet, B is served and goes home without
// it, C leaves without ever having a room. Positions move in small steps for the same customer, so
// a large jump at one place in the list means that somebody else has moved up.
TEST(RunRecorderCustomers, FollowedThroughTheListTheyAreServedVisitToiletsAndGoHome) {
    ScriptedRun run;
    const auto show = [&run](std::vector<Json> customers) {
        Json list = Json::array();
        for (Json& c : customers) {
            list.push_back(std::move(c));
        }
        run.Show(Sections{Model(1), Hotel(1), Player("PlayerIdleState", 0), Json::array(), std::move(list),
                          Json::array()});
    };
    show({Customer("UnitWalkState", 0.0), Customer("UnitIdleState", -1.0)});
    // A gets a room and B moves nowhere; B follows in the next sample, which makes the two served
    // customers.
    show({Customer("UnitWalkToRoomState", 0.5, "Hotel1Room0"), Customer("UnitIdleState", -1.0)});
    show({Customer("UnitInRoomState", 1.0, "Hotel1Room0"),
          Customer("UnitWalkToRoomState", -0.5, "Hotel1Room1")});
    // A walks to a cabin and no longer has a room; the walk may not be counted as a visit in
    // addition to the stay in the cabin.
    show({Customer("UnitWalkToCabineState", 1.5), Customer("UnitInRoomState", -1.0, "Hotel1Room1")});
    show({Customer("UnitInToiletCabineState", 2.0), Customer("UnitInRoomState", -1.0, "Hotel1Room1")});
    // A leaves the cabin, B its room with no cabin free; a new guest C joins the line.
    show({Customer("UnitWalkToRemoveState", 5.0), Customer("UnitWalkToRemoveState", -1.5),
          Customer("UnitWalkState", 0.0)});
    // A reached the remove point and left; the first in the list is B, far from where A was.
    show({Customer("UnitWalkToRemoveState", -2.0), Customer("UnitIdleState", 0.0)});
    // C is sent home without a room.
    show({Customer("UnitWalkToRemoveState", -2.5), Customer("UnitWalkToRemoveState", 0.5)});
    // B is gone and C is now first. From B's last place at -2.5 to 1.0 is a jump of 3.5, from C's
    // at 0.5 only half a unit. Taking this entry for B would mix up their histories.
    show({Customer("UnitWalkToRemoveState", 1.0)});
    const Sim::CustomerCounts& counts = run.End().customers;
    EXPECT_EQ(counts.served, 2);
    EXPECT_EQ(counts.toiletVisits, 1);
    EXPECT_EQ(counts.homeWithoutToilet, 1);
    EXPECT_EQ(counts.lost, 1);
}

// ---- the default hotels ----

Sim::SimOptions DefaultContent(double seconds, std::vector<std::string> settings, int cash,
                               const std::string& script) {
    Sim::SimOptions options;
    options.contentDir = std::filesystem::path(HOTEL_SOURCE_DIR) / "content";
    // Seconds become frames at 60 a second, so 30.0 gives 1800; the cast drops a fraction of a
    // frame.
    options.frames = static_cast<int>(seconds * 60.0);
    for (const std::string& setting : settings) {
        options.settings.push_back(Sim::StoreSetting::Parse(setting));
    }
    options.cash = cash;
    options.input = Sim::InputScript::Parse(script, "input.json");
    return options;
}

// Adds the recorder before Start so that it sees the run from its first frame. The returned
// reference points into the recorder, which the caller has to keep alive.
const Sim::RunRecord& Record(Sim::Simulation& sim, Sim::RunRecorder& recorder) {
    sim.AddObserver(recorder);
    sim.Start();
    // An EXPECT, since a function with a return value cannot use ASSERT; after a failed run the
    // caller still gets the record made so far.
    EXPECT_TRUE(sim.Run(nullptr));
    return recorder.Record();
}

// Gives -1 for a place that is not in the record, to keep it apart from a listed place that earned
// 0.
long long IncomeOf(const Sim::RunRecord& record, const std::string& id) {
    for (const Sim::PlaceIncome& place : record.income) {
        if (place.id == id) {
            return place.cash;
        }
    }
    return -1;
}

double Seconds(const Sim::RunRecord& record, Sim::Activity activity) {
    return record.activity[static_cast<std::size_t>(activity)];
}

// From the lobby's start point the push reaches the fountain's zone (250); at progress 14 its
// progress levels hotel 1 up. The hired receptionist serves room 0's guest meanwhile.
constexpr const char* kFountain = R"({ "steps": [
  { "at": 2.5, "stick": [-0.514, 0.857], "for": 0.5 },
  { "at": 7.2, "click": "HUD/LevelUp/Panel/Close" },
  { "at": 7.5, "stick": [0.0, -0.3], "for": 0.2 } ] })";

// Plays the real content twice, with nothing and with 100 of the 250 paid in beforehand, and
// expects the same record each time.
TEST(RunRecorderOnTheHotels, AWalkOntoTheFountainsZoneBuysItPaysInAndLevelsTheHotelUp) {
    // Also with a third of it paid in before the run: the fountain still cost 250.
    for (const char* paid : {"PricePaidHotel1Creation1=0", "PricePaidHotel1Creation1=100"}) {
        SCOPED_TRACE(paid);
        Sim::Simulation sim(
            DefaultContent(30.0, {"HotelProgress1=14", "LvlHotel1Reception0=1", paid}, 1000, kFountain));
        Sim::RunRecorder recorder;
        const Sim::RunRecord& record = Record(sim, recorder);

        // Exactly one purchase, checked fatally because the next line takes the first entry.
        ASSERT_EQ(record.purchases.size(), 1u);
        const Sim::Purchase& fountain = record.purchases[0];
        EXPECT_EQ(fountain.id, "Hotel1Creation1");
        EXPECT_EQ(fountain.kind, "Creation");
        EXPECT_TRUE(fountain.bought);
        EXPECT_EQ(fountain.price, 250);
        // The stick is first pushed at 2.5 s, and the script closes the level-up panel at 7.2 s,
        // so the purchase has to lie in between.
        EXPECT_GT(fountain.time, 2.5);
        EXPECT_LT(fountain.time, 7.0);

        EXPECT_GT(Seconds(record, Sim::Activity::Walking), 0.25);
        EXPECT_GT(Seconds(record, Sim::Activity::PayingIn), 0.25);
        EXPECT_EQ(Seconds(record, Sim::Activity::Serving), 0.0) << "the receptionist serves";
        // The player stands still for most of the 30 s; the two pushes last only 0.7 s together.
        EXPECT_GT(Seconds(record, Sim::Activity::Idle), 15.0);

        ASSERT_GE(record.levels.size(), 2u);
        EXPECT_EQ(record.levels[0].level, 1);
        EXPECT_TRUE(record.levels[0].onArrival);
        EXPECT_EQ(record.levels[1].hotel, 1);
        EXPECT_EQ(record.levels[1].level, 2);
        // The level may be recorded up to a second ahead of the purchase that caused it, so this
        // bound leaves room for the order of the samples.
        EXPECT_GT(record.levels[1].time, fountain.time - 1.0);
        EXPECT_LT(record.levels[1].time, 8.0);

        EXPECT_EQ(record.customers.served, 1) << "one room, left dirty after its guest";
        EXPECT_EQ(IncomeOf(record, "Hotel1Reception0"), 5) << "the entrance fee";
        EXPECT_EQ(IncomeOf(record, "Hotel1Room0"), 10) << "the stay";
        EXPECT_TRUE(record.hotelChanges.empty());
    }
}

// The player serves three guests at desk 0 and cleans room 0 after the first two stays, walking
// over the room's pile (collected twice) on the way back.
constexpr const char* kServeAndClean = R"({ "steps": [
  { "at": 2.0, "stick": [-0.1414, -0.99], "for": 1.607 },
  { "at": 18.5, "stick": [-0.4113, 0.9115], "for": 1.558 },
  { "at": 20.5, "stick": [-0.9997, -0.025], "for": 0.909 },
  { "at": 24.0, "stick": [0.9987, -0.051], "for": 1.024 },
  { "at": 25.5, "stick": [0.4352, -0.9004], "for": 1.515 },
  { "at": 42.0, "stick": [-0.4113, 0.9115], "for": 1.558 },
  { "at": 44.0, "stick": [-0.9997, -0.025], "for": 0.909 },
  { "at": 48.0, "stick": [0.9943, -0.1061], "for": 0.824 },
  { "at": 49.5, "stick": [0.4352, -0.9004], "for": 1.515 } ] })";

// No receptionist is set here and the cash starts at 0, so the player does the work, and nothing
// can be bought.
TEST(RunRecorderOnTheHotels, ServingAndCleaningShowInTheTimeAndCollectedPilesStillCountAsIncome) {
    Sim::Simulation sim(DefaultContent(75.0, {}, 0, kServeAndClean));
    Sim::RunRecorder recorder;
    const Sim::RunRecord& record = Record(sim, recorder);
    // Three guests at 2 s make 6 s; the bound of 4 s leaves room for the edges of the sampling.
    EXPECT_GT(Seconds(record, Sim::Activity::Serving), 4.0) << "three guests at 2 s each";
    EXPECT_GT(Seconds(record, Sim::Activity::Cleaning), 2.0) << "two cleanings";
    EXPECT_GT(Seconds(record, Sim::Activity::Walking), 5.0);
    EXPECT_EQ(Seconds(record, Sim::Activity::PayingIn), 0.0);
    EXPECT_EQ(record.customers.served, 3);
    EXPECT_EQ(record.customers.lost, 0);
    // Three entrance fees of 5.
    EXPECT_EQ(IncomeOf(record, "Hotel1Reception0"), 15);
    // Three stays of 10. Measuring the pile at the end would miss the two that were collected, so
    // this fails if income is not summed from the rises.
    EXPECT_EQ(IncomeOf(record, "Hotel1Room0"), 30) << "three stays; two piles collected on the way";
    EXPECT_TRUE(record.purchases.empty());
}

} // namespace
