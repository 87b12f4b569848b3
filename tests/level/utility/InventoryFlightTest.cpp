// A roll's flight: straight from where it is to the end in the fly time, its arrival reported
// on the tick it comes within reach of the end.

#include "level/utility/UtilityFixture.h"

#include <gtest/gtest.h>

namespace {

class InventoryFlight : public UtilityTest::UtilityFixture {
protected:
    void SetUp() override {
        UtilityFixture::SetUp();
        StartHotel();
        roll = std::make_unique<Game::Level::InventoryController>(
            rollObject.AddComponent<Game::Level::InventoryView>(), Game::Domain::InventoryType::ToiletPaper,
            *context);
        roll->ON_FLY_END.Add(::Core::Delegate<void(Game::Level::InventoryController*)>::BindLambda(
            this, [this](Game::Level::InventoryController*) { ++arrivals; }));
    }
    void TearDown() override {
        roll->Dispose();
        Platform::DeferDelete(std::move(roll));
        UtilityFixture::TearDown();
    }
    // The tick (from 1) in which the first arrival is reported; 0 when none comes in `max` ticks.
    int TicksToArrival(int max = 60) {
        for (int tick = 1; tick <= max; ++tick) {
            Frames(1);
            if (arrivals > 0) {
                return tick;
            }
        }
        return 0;
    }
    glm::vec3 Position() const { return roll->View().Position(); }

    Platform::GameObject rollObject{"Roll"};
    std::unique_ptr<Game::Level::InventoryController> roll;
    int arrivals = 0;
};

TEST_F(InventoryFlight, ArrivesOnTheTickItsEndIsInReachAndExactlyThere) {
    struct Case {
        float distance;
        int tick;
    };
    for (const Case c : {Case{10.0f, 19}, Case{0.5f, 18}, Case{0.04f, 1}}) {
        SCOPED_TRACE(c.distance);
        arrivals = 0;
        roll->View().SetPosition({0.0f, 1.0f, 0.0f});
        const glm::vec3 end{c.distance, 1.0f, 0.0f};
        roll->Fly(end, 0.3f);
        Frames(1);
        if (c.tick > 1) {
            EXPECT_EQ(Position(), glm::vec3(0.0f, 1.0f, 0.0f)) << "the first tick leaves it where it was";
            EXPECT_EQ(TicksToArrival(), c.tick - 1);
        } else {
            EXPECT_EQ(arrivals, 1);
        }
        EXPECT_EQ(Position(), end);
        Frames(1);
        EXPECT_EQ(arrivals, 2) << "reported again until a listener moves it on";
        roll->Idle();
    }
}

TEST_F(InventoryFlight, ANewFlightStartsFromWhereTheRollIsAndADisposedOneStops) {
    roll->View().SetPosition({0.0f, 0.0f, 0.0f});
    roll->Fly({9.0f, 0.0f, 0.0f}, 0.3f);
    Frames(10); // t = 9/18 after the tenth tick
    const glm::vec3 midway = Position();
    EXPECT_NEAR(midway.x, 4.5f, 1e-3f);
    roll->Fly({4.5f, 0.0f, 10.0f}, 0.3f);
    Frames(1);
    EXPECT_EQ(Position(), midway);
    EXPECT_EQ(TicksToArrival(), 18) << "a fresh flight of 0.3 s from there";
    EXPECT_EQ(Position(), glm::vec3(4.5f, 0.0f, 10.0f));

    arrivals = 0;
    roll->Fly({0.0f, 0.0f, 0.0f}, 0.3f);
    Frames(5);
    const glm::vec3 stopped = Position();
    roll->Dispose();
    Frames(30); // the retired flight is freed after its frame: a tick still listened to would be caught
    EXPECT_EQ(Position(), stopped);
    EXPECT_EQ(arrivals, 0);
}

} // namespace
