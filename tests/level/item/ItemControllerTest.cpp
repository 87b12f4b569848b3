/*
 * Checks a work spot on its own, without a view: its starting values, the cash portion it takes,
 * its reach and its three events. The spot is built on the transform of an object in the engine's
 * scene and reads its position from there, so moving the object moves the reach. Portion and reach
 * are tried on tables of inputs that include the limits. The events are recorded in one journal,
 * which shows both their order and the spot they carry.
 */
#include "level/item/ItemController.h"

#include "core/Delegate.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Game::Level::ItemController;
using Game::Level::ItemType;

class ItemControllerTest : public ::testing::Test {
protected:
    // Declared before spot, so the engine is there when the object is created.
    Platform::Engine engine;
    Platform::Transform& spot = Platform::GameObject::Create("Spot").transform();
};

TEST_F(ItemControllerTest, StartsWithNoWorkInAreaZero) {
    const ItemController item(spot, 1.5f, ItemType::Clean);
    EXPECT_EQ(&item.Transform(), &spot);
    EXPECT_FLOAT_EQ(item.Radius(), 1.5f);
    EXPECT_EQ(item.Type(), ItemType::Clean);
    EXPECT_EQ(item.Area, 0);
    EXPECT_FLOAT_EQ(item.Model().Duration, 0.0f);
    EXPECT_FLOAT_EQ(item.Model().DurationNominal, 0.0f);
}

TEST_F(ItemControllerTest, TakesAPortionOfFivePerLevelButNeverMoreThanTheCash) {
    const ItemController zone(spot, 1.0f, ItemType::BuyUpdate);
    struct Case {
        int cash;
        int lvl;
        int amount;
    };
    // The portion is the smaller of the cash and 5 times the level, and 0 for a debt: 20 cash at
    // level 3 gives 15, 12 cash gives 12. In the last case 5 times a billion does not fit in an
    // int, so the product has to be formed in a wider type for the cash to win.
    const Case cases[] = {
        {0, 3, 0},    {12, 3, 12}, {20, 3, 15}, {3, 2, 3},
        {100, 2, 10}, {100, 0, 0}, {-7, 2, 0},  {2147483647, 1000000000, 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone.GetAmount(c.cash, c.lvl), c.amount) << "cash " << c.cash << ", level " << c.lvl;
    }
}

TEST_F(ItemControllerTest, ReachesStrictlyLessThanItsRadiusInThreeDimensions) {
    spot.SetPosition({2.0f, 0.0f, 3.0f});
    const ItemController item(spot, 1.5f, ItemType::Clean);
    struct Case {
        glm::vec3 position;
        bool inRange;
    };
    // At x 3.5 the distance is exactly the radius, 1.5, and is out. An offset of 1.2 up and 0.9
    // along is also 1.5 long, which only a check that includes height rejects, while 1 and 1 give
    // about 1.41 and are in.
    const Case cases[] = {
        {{2.0f, 0.0f, 3.0f}, true},  {{3.4f, 0.0f, 3.0f}, true},   {{3.5f, 0.0f, 3.0f}, false},
        {{2.0f, 0.0f, 1.5f}, false}, {{2.0f, 1.2f, 3.9f}, false},  {{3.0f, 0.0f, 4.0f}, true},
        {{2.0f, 1.49f, 3.0f}, true}, {{10.0f, 0.0f, 3.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(item.IsInRange(c.position), c.inRange)
            << c.position.x << ", " << c.position.y << ", " << c.position.z;
    }
}

// Notes which event reached it and with which spot.
struct EventJournal {
    // Keeps the pointer, not a copy, so the test can tell that the very spot that fired was passed
    // on.
    std::vector<std::pair<std::string, ItemController*>> entries;
    void OnFinished(ItemController* item) { entries.emplace_back("finished", item); }
    void OnPlayer(ItemController* item) { entries.emplace_back("player", item); }
    void OnLeft(ItemController* item) { entries.emplace_back("left", item); }
};

TEST_F(ItemControllerTest, EachEventReachesItsOwnListenersWithTheSpot) {
    using Listener = Core::Delegate<void(ItemController*)>;
    ItemController item(spot, 1.0f, ItemType::ReceptionDesk);
    // Firing before anyone listens does nothing.
    item.FireItemFinished();
    item.FirePlayerOnItem();
    item.FireUnitLeftToiletCabine();

    EventJournal journal;
    item.ITEM_FINISHED.Add(Listener::Bind<&EventJournal::OnFinished>(&journal));
    item.PLAYER_ON_ITEM.Add(Listener::Bind<&EventJournal::OnPlayer>(&journal));
    item.UNIT_LEFT_TOILET_CABINE.Add(Listener::Bind<&EventJournal::OnLeft>(&journal));

    item.FirePlayerOnItem();
    item.FirePlayerOnItem();
    item.FireUnitLeftToiletCabine();
    item.FireItemFinished();
    using Entry = std::pair<std::string, ItemController*>;
    EXPECT_EQ(
        journal.entries,
        (std::vector<Entry>{{"player", &item}, {"player", &item}, {"left", &item}, {"finished", &item}}));

    // A delegate built anew from the same method and journal matches the one added, so listeners
    // need not keep theirs.
    item.PLAYER_ON_ITEM.Remove(Listener::Bind<&EventJournal::OnPlayer>(&journal));
    item.FirePlayerOnItem();
    EXPECT_EQ(journal.entries.size(), 4u);
}

} // namespace
