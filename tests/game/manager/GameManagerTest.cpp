/*
 * Exercises a GameManager from loading its model through registering spots and looking up objects
 * to raising events. Each test gets a fresh manager, built in SetUp once the storage fixture and
 * the default configuration are ready. The helpers build real scene objects and controllers and
 * hand the manager plain pointers to them, so ownership stays with the test. The fixture leaves
 * Player unassigned until PlacePlayer runs, which lets the distance lookups be tried without a
 * player first. Where several candidates fit a lookup, the expected answer is the one listed
 * first.
 */
#include "game/manager/GameManager.h"

#include "core/injection/Context.h"
#include "domain/SavedDataFixture.h"
#include "level/area/AreaController.h"
#include "level/item/ItemController.h"
#include "level/item/ItemView.h"
#include "level/player/PlayerController.h"
#include "level/toilet/ToiletBuilder.h"
#include "level/toilet/ToiletController.h"
#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Game::GameManager;
using Game::Level::ItemController;
using Game::Level::ItemType;
using Platform::GameObject;
using testing::ElementsAre;
using testing::IsEmpty;

// A scene object at a position, with one component of type T.
template <class T>
struct Placed {
    // Declared before component, because the constructor adds the component to this object while
    // initialising the members in declaration order.
    GameObject object;
    T* component;

    explicit Placed(glm::vec3 position) : object("placed"), component(&object.AddComponent<T>()) {
        object.transform().SetPosition(position);
    }
};

// A spot on its own scene object.
struct Spot {
    GameObject object{"spot"};
    ItemController item;

    // The item receives the transform before the position is set in the body, yet the distance
    // tests rely on that position, so it has to be reached through the transform later on. Area 0
    // is the default for tests that don't search by area.
    Spot(glm::vec3 position, float radius, ItemType type, int area = 0)
        : item(object.transform(), radius, type) {
        object.transform().SetPosition(position);
        item.Area = area;
    }
};

// A place the nearby-entity check measures to.
class Place : public Game::Level::EntityController {
public:
    explicit Place(glm::vec3 position) { _object.transform().SetPosition(position); }
    Platform::Transform& Transform() const override { return _object.transform(); }

private:
    GameObject _object{"place"};
};

class NumberedAreaView : public Game::Level::AreaView {
public:
    // Fills in the configured number that FindArea compares. The zone is only borrowed, so it has
    // to live as long as the view uses it.
    NumberedAreaView(int number, Game::Level::ItemView& zone) {
        auto config = std::make_shared<Game::Config::AreaConfig>();
        config->Number = number;
        _config.asset = config;
        _itemBuyUpdateView = &zone;
    }
};

class GameManagerTest : public DomainTest::SavedDataFixture {
protected:
    // The defaults must be in the configuration before the manager is built, because its
    // constructor prepares the model from them when nothing is stored.
    void SetUp() override {
        SavedDataFixture::SetUp();
        _config.DefaultCash = 100;
        _config.DefaultHotel = 1;
        _manager = std::make_unique<GameManager>(_config);
    }
    // Undoes SetUp in reverse, so the manager is gone before the storage fixture it was built on
    // is torn down.
    void TearDown() override {
        _manager.reset();
        SavedDataFixture::TearDown();
    }

    // Puts the player at the position.
    void PlacePlayer(glm::vec3 position) {
        // Later calls just move the same player, so a test can repeat a lookup from another
        // position.
        _playerView.object.transform().SetPosition(position);
        _manager->Player = &_player;
    }

    // Members are initialised in declaration order: the configuration, the player view and the
    // context must all exist before _player, whose initialiser uses them. The manager is still
    // null at that point, and the default values are set only later, in SetUp.
    Game::Config::GameConfig _config;
    std::unique_ptr<GameManager> _manager;
    Placed<Game::Level::PlayerView> _playerView{glm::vec3(0.0f)};
    Injection::Context _context;
    // The player takes its speeds from the configuration in its context.
    Game::Level::PlayerController _player{*_playerView.component, WithConfig(_context, _config)};

private:
    // Returns the context it was given, so the configuration is installed inside the initialiser
    // of _player, before the controller's constructor runs. It is static and touches nothing but
    // its arguments.
    static Injection::Context& WithConfig(Injection::Context& context, Game::Config::GameConfig& config) {
        context.Install(&config);
        return context;
    }
};

TEST_F(GameManagerTest, LoadsTheSavedModel) {
    EXPECT_EQ(_manager->Model.Cash, 100) << "prepared when nothing is saved";
    Store().SetString("model", R"({"Cash":7,"Hotel":2,"InventoryTypes":[1]})");
    // The model is loaded in the constructor. The fixture's manager was built before this string
    // was stored, so a second one is needed to see it.
    const GameManager manager(_config);
    EXPECT_EQ(manager.Model.Cash, 7);
    EXPECT_EQ(manager.Model.Hotel, 2);
    EXPECT_EQ(manager.Model.InventoryTypes.size(), 1u);
}

TEST_F(GameManagerTest, ASpotIsRegisteredAndAnnouncedOnce) {
    std::vector<ItemController*> added;
    const auto onAdded = Core::Delegate<void(ItemController*)>::BindLambda(
        &added, [list = &added](ItemController* item) { list->push_back(item); });
    _manager->ITEM_ADDED.Add(onAdded);

    // Both spots share a position and differ in type; registering the first again below must leave
    // two entries and two announcements.
    Spot first({0, 0, 0}, 1.0f, ItemType::Clean);
    Spot second({0, 0, 0}, 1.0f, ItemType::CashPile);
    _manager->AddItem(&first.item);
    _manager->AddItem(&second.item);
    _manager->AddItem(&first.item);
    EXPECT_THAT(_manager->Items(), ElementsAre(&first.item, &second.item));
    EXPECT_THAT(added, ElementsAre(&first.item, &second.item));

    // A spot taken out and put back goes to the end and is announced again.
    _manager->RemoveItem(&first.item);
    _manager->AddItem(&first.item);
    EXPECT_THAT(_manager->Items(), ElementsAre(&second.item, &first.item));
    EXPECT_THAT(added, ElementsAre(&first.item, &second.item, &first.item));

    // Null is neither stored nor announced: the list keeps its 2 spots, and the count stays at the
    // 3 announcements made for first, second and first again.
    _manager->AddItem(nullptr);
    EXPECT_EQ(_manager->Items().size(), 2u);
    EXPECT_EQ(added.size(), 3u);
    // The delegate writes to a local vector that dies with the test body, while the manager lives
    // on until TearDown.
    _manager->ITEM_ADDED.Remove(onAdded);
}

TEST_F(GameManagerTest, RemovingKeepsTheOrderAndIgnoresUnregisteredSpots) {
    // All four spots have the same position, radius and type, so only their addresses tell them
    // apart when one is removed.
    Spot a({0, 0, 0}, 1.0f, ItemType::Clean);
    Spot b({0, 0, 0}, 1.0f, ItemType::Clean);
    Spot c({0, 0, 0}, 1.0f, ItemType::Clean);
    Spot stranger({0, 0, 0}, 1.0f, ItemType::Clean);
    _manager->AddItem(&a.item);
    _manager->AddItem(&b.item);
    _manager->AddItem(&c.item);

    _manager->RemoveItem(&stranger.item);
    _manager->RemoveItem(nullptr);
    EXPECT_THAT(_manager->Items(), ElementsAre(&a.item, &b.item, &c.item));

    _manager->RemoveItem(&b.item);
    // The second removal finds nothing and must not take out a neighbour instead.
    _manager->RemoveItem(&b.item);
    EXPECT_THAT(_manager->Items(), ElementsAre(&a.item, &c.item));
}

TEST_F(GameManagerTest, FindUsedItemAnswersTheFirstSpotOfTheKindInTheArea) {
    // The clean spot of area 2 is registered ahead of the one in area 1, so a search over all
    // areas and a search in area 1 give different answers.
    Spot cleanInTwo({0, 0, 0}, 1.0f, ItemType::Clean, 2);
    Spot cashInOne({0, 0, 0}, 1.0f, ItemType::CashPile, 1);
    Spot cleanInOne({0, 0, 0}, 1.0f, ItemType::Clean, 1);
    Spot dropInOne({0, 0, 0}, 1.0f, ItemType::DropInventory, 1);
    for (Spot* spot : {&cleanInTwo, &cashInOne, &cleanInOne, &dropInOne}) {
        _manager->AddItem(&spot->item);
    }
    struct Case {
        int area;
        ItemType type;
        ItemController* expected;
    };
    // Area -1 matches every area, so Clean with -1 stops at the first entry, cleanInTwo. With area
    // 1 the search passes that one and the cash pile and stops at cleanInOne. Area and type must
    // match on the same spot: a drop spot exists in area 1 and a clean one in area 2, but
    // DropInventory in area 2 finds nothing.
    const Case cases[] = {
        {-1, ItemType::Clean, &cleanInTwo.item},  {1, ItemType::Clean, &cleanInOne.item},
        {2, ItemType::Clean, &cleanInTwo.item},   {3, ItemType::Clean, nullptr},
        {1, ItemType::CashPile, &cashInOne.item}, {-1, ItemType::DropInventory, &dropInOne.item},
        {-1, ItemType::ShowHud, nullptr},         {2, ItemType::DropInventory, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_manager->FindUsedItem(c.area, c.type), c.expected)
            << "area " << c.area << " type " << static_cast<int>(c.type);
    }
    // The wildcard is the first argument, the area asked for; any other value has to equal the
    // second.
    EXPECT_TRUE(GameManager::AreaMatch(-1, 5));
    EXPECT_FALSE(GameManager::AreaMatch(4, 5));
}

TEST_F(GameManagerTest, FindClosestUsedItemAnswersTheEarliestRegisteredSpotInReach) {
    EXPECT_EQ(_manager->FindClosestUsedItem(), nullptr) << "no player yet";

    PlacePlayer({0, 0, 0});
    Spot outOfReach({3, 0, 0}, 2.0f, ItemType::Clean);
    Spot atItsRadius({0, 0, 1.5f}, 1.5f, ItemType::BuyUpdate);
    Spot far({0.9f, 0, 0}, 1.0f, ItemType::CashPile);
    Spot near({0.1f, 0, 0}, 1.0f, ItemType::BuyUpdate);
    for (Spot* spot : {&outOfReach, &atItsRadius, &far, &near}) {
        _manager->AddItem(&spot->item);
    }
    // From the origin, outOfReach is 3 away with radius 2 and atItsRadius is 1.5 away with radius
    // 1.5, so both are passed over, the latter because the comparison is strict. Next comes far,
    // at 0.9 within its radius of 1, and it wins although near is only 0.1 away.
    EXPECT_EQ(_manager->FindClosestUsedItem(), &far.item) << "registration order, not distance";

    _manager->RemoveItem(&far.item);
    EXPECT_EQ(_manager->FindClosestUsedItem(), &near.item);

    // Distance is measured in three dimensions.
    PlacePlayer({0.1f, 1.0f, 0});
    // The player is straight above near, at a height equal to its radius of 1, which is just
    // outside. Measured on the ground alone the distance would be 0 and the spot would be found.
    // At height 0.5 it is in reach again.
    EXPECT_EQ(_manager->FindClosestUsedItem(), nullptr);
    PlacePlayer({0.1f, 0.5f, 0});
    EXPECT_EQ(_manager->FindClosestUsedItem(), &near.item);
}

TEST_F(GameManagerTest, FindClosestEntityAnswersTheFirstPlaceStrictlyInsideTheRadius) {
    Place exactlyThree({3, 0, 0});
    Place nearer({0, 0, 1});
    Place nearest({0, 0, 0.5f});
    // The null entry comes first, so the search has to step over it to reach the place behind it.
    _manager->Entities = {nullptr, &exactlyThree};
    EXPECT_EQ(_manager->FindClosestEntity(3.0f), nullptr) << "no player yet";

    PlacePlayer({0, 0, 0});
    EXPECT_EQ(_manager->FindClosestEntity(3.0f), nullptr) << "a place exactly at the radius is outside";
    EXPECT_EQ(_manager->FindClosestEntity(3.01f), &exactlyThree);

    // At radius 3 the first place is exactly on the edge and is passed over. The next, at distance
    // 1, is the answer even though the last is at 0.5.
    _manager->Entities = {&exactlyThree, &nearer, &nearest};
    EXPECT_EQ(_manager->FindClosestEntity(3.0f), &nearer) << "list order, not distance";
}

TEST_F(GameManagerTest, FindToiletIgnoresBlocksThatAreNotBought) {
    Injection::Context context;
    context.Install(_manager.get(), &_config);
    // Each scene object is allocated separately, so references to it stay valid when the vector
    // grows. The vector is declared before the controllers and therefore outlives them.
    std::vector<std::unique_ptr<GameObject>> objects;
    const auto toilet = [&](int number, int area, bool purchased) {
        Game::Config::ToiletConfig config;
        config.Number = number;
        config.Area = area;
        auto& object = *objects.emplace_back(std::make_unique<GameObject>("toilet"));
        auto made = std::make_unique<Game::Level::ToiletController>(ToiletTest::AddToiletView(object, config),
                                                                    context);
        made->Model().IsPurchased = purchased;
        return made;
    };
    const auto unboughtInOne = toilet(1, 1, false);
    const auto boughtInTwo = toilet(2, 2, true);
    const auto boughtInOne = toilet(3, 1, true);
    const auto unboughtInThree = toilet(4, 3, false);
    // The search for area 1 passes the unbought block, the null entry and the block of area 2
    // before it reaches boughtInOne.
    _manager->Toilets = {unboughtInOne.get(), nullptr, boughtInTwo.get(), boughtInOne.get(),
                         unboughtInThree.get()};

    EXPECT_EQ(_manager->FindToilet(1), boughtInOne.get());
    EXPECT_EQ(_manager->FindToilet(2), boughtInTwo.get());
    // The argument is an area, not a toilet number: number 3 is bought but lies in area 1, and the
    // only block in area 3 is not bought. Likewise number 4 exists, but no block lies in area 4.
    EXPECT_EQ(_manager->FindToilet(3), nullptr);
    EXPECT_EQ(_manager->FindToilet(4), nullptr);
}

TEST_F(GameManagerTest, FindAreaLooksUpTheConfiguredNumberInRegistrationOrder) {
    GameObject object("areas");
    auto& zone = object.AddComponent<Game::Level::ItemView>();
    auto& one = object.AddComponent<NumberedAreaView>(1, zone);
    auto& two = object.AddComponent<NumberedAreaView>(2, zone);
    auto& twoAgain = object.AddComponent<NumberedAreaView>(2, zone);
    Injection::Context context;
    context.Install(_manager.get(), &_config);
    Game::Level::AreaController areaOne(one, context);
    Game::Level::AreaController areaTwo(two, context);
    Game::Level::AreaController areaTwoAgain(twoAgain, context);
    // Keys are target levels; registration order, not key order, decides.
    _manager->AreasMap.Add(5, &areaTwo);
    _manager->AreasMap.Add(1, &areaOne);
    // Walking the map by ascending key would meet key 3 before key 5 and answer areaTwoAgain for
    // area 2.
    _manager->AreasMap.Add(3, &areaTwoAgain);

    // Capturing starts after the controllers are built, so only what the lookups log is counted. A
    // successful lookup logs nothing; a failed one returns null and logs one error.
    Platform::LogCapture log;
    EXPECT_EQ(_manager->FindArea(2), &areaTwo);
    EXPECT_EQ(_manager->FindArea(1), &areaOne);
    EXPECT_TRUE(log.Lines().empty());

    EXPECT_EQ(_manager->FindArea(99), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "Error. Area 99 not found");
}

// Records raises of every event, and can unsubscribe another recorder while it runs.
struct Recorder {
    std::vector<std::string> calls;
    std::string name;
    GameManager* manager = nullptr;
    // Stays set after use, so the test clears it before raising the event again.
    Recorder* removeDuringRaise = nullptr;
    Recorder* addDuringRaise = nullptr;

    void OnLevel(int lvl) {
        calls.push_back(name + " level " + std::to_string(lvl));
        if (removeDuringRaise != nullptr) {
            // A newly bound delegate is enough to unsubscribe, because it matches the subscribed
            // one by method and object rather than by being the same instance.
            manager->LEVEL_CHANGED.Remove(
                Core::Delegate<void(int)>::Bind<&Recorder::OnLevel>(removeDuringRaise));
        }
        if (addDuringRaise != nullptr) {
            manager->LEVEL_CHANGED.Add(Core::Delegate<void(int)>::Bind<&Recorder::OnLevel>(addDuringRaise));
            // Cleared after one use; otherwise the next raise would subscribe the same recorder a
            // second time.
            addDuringRaise = nullptr;
        }
    }
};

TEST_F(GameManagerTest, ARaiseCallsTheCallbacksSubscribedWhenItBegan) {
    Recorder first{{}, "first", _manager.get()};
    Recorder second{{}, "second", _manager.get()};
    Recorder late{{}, "late", _manager.get()};
    first.removeDuringRaise = &second;
    first.addDuringRaise = &late;
    _manager->LEVEL_CHANGED.Add(Core::Delegate<void(int)>::Bind<&Recorder::OnLevel>(&first));
    _manager->LEVEL_CHANGED.Add(Core::Delegate<void(int)>::Bind<&Recorder::OnLevel>(&second));

    // The raise starts with first and second. While first runs, it takes second out and puts late
    // in, but neither change affects this raise. The next one, with 3, reaches first and late.
    _manager->FireLevelChanged(2);
    EXPECT_THAT(second.calls, ElementsAre("second level 2"))
        << "removed during the raise, still called in it";
    EXPECT_THAT(late.calls, IsEmpty()) << "added during the raise, first called at the next";

    first.removeDuringRaise = nullptr;
    _manager->FireLevelChanged(3);
    EXPECT_THAT(first.calls, ElementsAre("first level 2", "first level 3"));
    EXPECT_THAT(second.calls, ElementsAre("second level 2"));
    EXPECT_THAT(late.calls, ElementsAre("late level 3"));
}

TEST_F(GameManagerTest, EachFireRaisesItsOwnEventWithItsArguments) {
    std::vector<std::string> calls;
    auto* log = &calls;
    // Casting to int keeps the expected strings short: 1.0f becomes 1 instead of 1.000000.
    const auto text = [](glm::vec3 v) {
        return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + "," +
               std::to_string(static_cast<int>(v.z));
    };
    GameManager& m = *_manager;
    m.ADD_GAME_PROGRESS.Add(
        Core::Delegate<void(glm::vec3, int)>::BindLambda(log, [log, text](glm::vec3 p, int d) {
            log->push_back("progress+ " + text(p) + " " + std::to_string(d));
        }));
    m.PROGRESS_CHANGED.Add(Core::Delegate<void(int)>::BindLambda(
        log, [log](int p) { log->push_back("progress " + std::to_string(p)); }));
    m.LEVEL_CHANGED.Add(Core::Delegate<void(int)>::BindLambda(
        log, [log](int l) { log->push_back("level " + std::to_string(l)); }));
    m.AREA_PURCHASED.Add(Core::Delegate<void(Game::Level::AreaController*)>::BindLambda(
        log, [log](Game::Level::AreaController* a) { log->push_back(a == nullptr ? "area null" : "area"); }));
    m.FLY_TO_REMOVE_CASH.Add(Core::Delegate<void(glm::vec3)>::BindLambda(
        log, [log, text](glm::vec3 p) { log->push_back("cash " + text(p)); }));
    m.ON_NOTIFICATION_NEED_LVL.Add(
        Core::Delegate<void(glm::vec3, int)>::BindLambda(log, [log, text](glm::vec3 p, int l) {
            log->push_back("need " + text(p) + " " + std::to_string(l));
        }));
    m.ELEVATOR_PURCHASED.Add(Core::Delegate<void()>::BindLambda(log, [log] { log->push_back("elevator"); }));
    m.ON_PLAYER_TRY_DROP_INVENTORY.Add(Core::Delegate<void(Game::Level::ItemToiletController*)>::BindLambda(
        log, [log](Game::Level::ItemToiletController*) { log->push_back("drop"); }));

    // The numbers differ within and between most calls, so swapped coordinates or an argument sent
    // to the wrong event would show up in the text.
    m.FireAddGameProgress({1, 2, 3}, 4);
    m.FireProgressChanged(5);
    m.FireLevelChanged(6);
    m.FireAreaPurchased(nullptr);
    m.FireFlyToRemoveCash({7, 8, 9});
    m.FireNotificationNeedLvl({1, 0, 1}, 3);
    m.FireElevatorPurchased();
    m.FirePlayerTryDropInventory(nullptr);
    // The whole list is compared in order, so a call that raised no event, a second one or the
    // wrong one would fail here. The null area also shows that the pointer is passed on to the
    // callback.
    EXPECT_THAT(calls, ElementsAre("progress+ 1,2,3 4", "progress 5", "level 6", "area null", "cash 7,8,9",
                                   "need 1,0,1 3", "elevator", "drop"));
}

} // namespace
