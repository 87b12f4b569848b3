/*
 * Checks how a game model travels to and from the key-value store: as JSON under the key "model",
 * and as integers under keys built from a hotel number or a place id. Fixture tests work on the
 * store that is current for the process, so the model's methods reach it without being handed it.
 * They read results back through the model, through Store(), which also sees pending values, or
 * through OnDisk(), which needs a flush first. The tests of ids and of the stored text touch no
 * store. Loops that reuse the store overwrite or empty it between cases.
 */
#include "domain/GameModel.h"

#include "SavedDataFixture.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/storage/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>
#include <map>
#include <string>

namespace {

using Game::Config::GameConfig;
using Game::Domain::EntityType;
using Game::Domain::GameModel;
using Game::Domain::InventoryType;
using Platform::LogCapture;
using Platform::LogLevel;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

using Entries = std::map<std::string, std::string>;

// Builds the fallback values that Load uses where nothing is stored. Tests that save first pass
// different numbers here, so a loaded value shows which source it came from.
GameConfig Defaults(int cash, int hotel) {
    GameConfig config;
    config.DefaultCash = cash;
    config.DefaultHotel = hotel;
    return config;
}

class GameModelTest : public DomainTest::SavedDataFixture {
protected:
    // A model in the given hotel, as the game manager holds it.
    static GameModel InHotel(int hotel) {
        // Cash and the carried items stay as a new model has them, so callers that care about
        // those set them afterwards.
        GameModel model;
        model.Hotel = hotel;
        return model;
    }
};

// An id is "Hotel", the hotel number, the type's name and the entity's number, with no separator
// or padding: hotel 10, Area, 1 gives "Hotel10Area1". The same ids end the storage keys of places,
// so changing the format would leave existing saves unread.
TEST(GameModelIds, NameTheHotelTheTypeAndTheNumber) {
    struct Case {
        int hotel;
        EntityType type;
        int number;
        const char* id;
    };
    const Case cases[] = {
        {1, EntityType::Room, 3, "Hotel1Room3"},           {2, EntityType::WC, 1, "Hotel2WC1"},
        {1, EntityType::Creation, 12, "Hotel1Creation12"}, {1, EntityType::Reception, 0, "Hotel1Reception0"},
        {1, EntityType::Elevator, 2, "Hotel1Elevator2"},   {10, EntityType::Area, 1, "Hotel10Area1"},
        {3, EntityType::Loader, 2, "Hotel3Loader2"},       {2, EntityType::Cleaner, 1, "Hotel2Cleaner1"},
        {1, EntityType::Utility, 0, "Hotel1Utility0"},     {1, EntityType::Soda, 5, "Hotel1Soda5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameModel::GenerateEntityID(c.hotel, c.type, c.number), c.id);
    }
}

// With no "model" key, Load takes cash and hotel from the configuration and must not write them
// back. Looking at both the store and the disk catches a pending write as well as a flushed one.
TEST_F(GameModelTest, FirstLoadIsPreparedFromTheConfigurationAndStoresNothing) {
    const GameModel model = GameModel::Load(Defaults(100, 1));
    EXPECT_EQ(model.Cash, 100);
    EXPECT_EQ(model.Hotel, 1);
    EXPECT_THAT(model.InventoryTypes, IsEmpty());
    EXPECT_THAT(Store().Entries(), IsEmpty());
    EXPECT_THAT(OnDisk(), IsEmpty());

    // The model is const here: saving changes the store, not the model. The single quotes in the
    // expected text come from OnDisk(), which puts them around strings.
    model.Save();
    EXPECT_THAT(OnDisk(), ElementsAre(Pair("model", R"('{"Cash":100,"Hotel":1,"InventoryTypes":[]}')")));
}

TEST_F(GameModelTest, SavedModelIsCompactJsonAndLoadsBack) {
    GameModel model;
    model.Cash = 250;
    model.Hotel = 1;
    // The same item twice is a legal load. The list is stored in order with its repeats, as [1,1],
    // and must not collapse into a set.
    model.InventoryTypes = {InventoryType::ToiletPaper, InventoryType::ToiletPaper};
    model.Save();
    EXPECT_THAT(OnDisk(), ElementsAre(Pair("model", R"('{"Cash":250,"Hotel":1,"InventoryTypes":[1,1]}')")));

    // The configuration asks for hotel 3 and cash 100, so reading 1 and 250 proves that the stored
    // text wins over it.
    const GameModel loaded = GameModel::Load(Defaults(100, 3));
    EXPECT_EQ(loaded.Cash, 250);
    EXPECT_EQ(loaded.Hotel, 1);
    EXPECT_THAT(loaded.InventoryTypes, ElementsAre(InventoryType::ToiletPaper, InventoryType::ToiletPaper));

    // Remove has to flush as well as delete, since OnDisk() would otherwise still show the entry.
    loaded.Remove();
    EXPECT_THAT(OnDisk(), IsEmpty());
    EXPECT_EQ(GameModel::Load(Defaults(100, 3)).Cash, 100) << "a removed model loads as a fresh one";
}

// Save writes the model's text with its own writer (no JSON document on the frame): it must be
// the text the JSON layer writes and reads, whatever the model holds, and a shorter model saved
// after a longer one must not keep the longer one's tail.
TEST(GameModelStoredText, IsTheJsonLayersTextForEveryModel) {
    struct Case {
        int cash;
        int hotel;
        std::vector<InventoryType> carried;
    };
    // The order matters. The fourth case gives the longest text, with both integer limits and
    // three items, and the short {7, 2, {}} follows it directly, so characters left over from the
    // longer text would show up in the comparison.
    const Case cases[] = {
        {0, 0, {}},
        {250, 1, {InventoryType::ToiletPaper, InventoryType::ToiletPaper}},
        {-40, 3, {InventoryType::None}},
        {INT_MAX, INT_MIN, {InventoryType::ToiletPaper, InventoryType::None, InventoryType::ToiletPaper}},
        {7, 2, {}},
    };
    for (const Case& c : cases) {
        GameModel model;
        model.Cash = c.cash;
        model.Hotel = c.hotel;
        model.InventoryTypes = c.carried;
        // The text goes into a string of its own, so the comparison and the parse below work on
        // the same characters.
        const std::string text(model.StoredText());
        EXPECT_EQ(text, Platform::Json::ToJson(model)) << "cash " << c.cash;
        // Parsing into a new model rather than the one just written means the values checked below
        // can't be left over from the assignments above.
        GameModel read;
        Platform::Json::FromJson(text, read);
        EXPECT_EQ(read.Cash, c.cash);
        EXPECT_EQ(read.Hotel, c.hotel);
        EXPECT_EQ(read.InventoryTypes, c.carried);
    }
}

// Load prepares a model from the configuration first and then lays the stored members over it.
// With defaults of cash 100 and hotel 2, the text {"Hotel":4,"InventoryTypes":[1]} gives cash 100,
// hotel 4 and one item. An empty object and an unknown member both count as readable, so neither
// is logged as an exception or copied aside.
TEST_F(GameModelTest, MembersMissingFromTheStoredModelKeepTheirPreparedValues) {
    struct Case {
        const char* text;
        int cash;
        int hotel;
        std::size_t items;
    };
    const Case cases[] = {
        {R"({"Cash":5})", 5, 2, 0},
        {R"({"Hotel":4,"InventoryTypes":[1]})", 100, 4, 1},
        {R"({})", 100, 2, 0},
        {R"({"Cash":7,"Unknown":true})", 7, 2, 0},
    };
    for (const Case& c : cases) {
        // Overwrites the text of the case before. The store isn't emptied, so a copy set aside by
        // an earlier case would still be found by the check at the end of the loop.
        Store().SetString("model", c.text);
        LogCapture log;
        const GameModel model = GameModel::Load(Defaults(100, 2));
        EXPECT_EQ(model.Cash, c.cash) << c.text;
        EXPECT_EQ(model.Hotel, c.hotel) << c.text;
        EXPECT_EQ(model.InventoryTypes.size(), c.items) << c.text;
        EXPECT_EQ(log.Count(LogLevel::Exception), 0u) << c.text;
        EXPECT_FALSE(Store().HasKey("model.unreadable")) << c.text;
    }
}

// A stored model as deep as this crashed every start when it was walked recursively.
std::string DeepModel(std::size_t depth) {
    // The arrays sit inside the object, so the nesting is one more than depth: 40000 gives the
    // 40001 levels named in the expected problem. Cash comes before the deep part, so a half-read
    // model would show 999 instead of the configured 100.
    return R"({"Cash":999,"Deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// One bad member spoils the whole model: nothing read before the error is kept, and the result
// equals a first load. The bad value is copied to "model.unreadable" as text, while "model" itself
// stays as it was until the next save.
TEST_F(GameModelTest, UnreadableModelIsLoggedKeptAsideAndReplacedByAPreparedOne) {
    struct Case {
        // Holds an integer or a string, because a number under "model" is unreadable too.
        Platform::KeyValueStore::Value stored;
        std::string kept;    // what model.unreadable holds then
        std::string problem; // what the log line says
    };
    const std::string deep = DeepModel(40000);
    const Case cases[] = {
        {std::string("{\"Cash\":25"), "{\"Cash\":25", "malformed JSON"},
        {std::string("not json"), "not json", "malformed JSON"},
        {std::string("[1,2]"), "[1,2]", "expected an object"},
        {std::string(R"({"Cash":"lots"})"), R"({"Cash":"lots"})", "expected an integer"},
        {std::string(R"({"InventoryTypes":[1.5]})"), R"({"InventoryTypes":[1.5]})", "expected an integer"},
        {deep, deep, "40001 levels deep"},
        {42, "42", "the number 42"},
        {std::string(), "", "an empty text"},
    };
    for (const Case& c : cases) {
        // Labels the case in failure messages. The deep text runs to over 80000 characters, so the
        // label is cut to 30.
        const std::string name = c.kept.empty() ? "(empty)" : c.kept.substr(0, 30);
        if (const int* number = std::get_if<int>(&c.stored)) {
            Store().SetInt("model", *number);
        } else {
            Store().SetString("model", std::get<std::string>(c.stored));
        }
        // These neighbours of the model must come through the failed load untouched, both the
        // integers and the string.
        Store().SetInt("HotelLvl1", 3);
        Store().SetInt("IsPurchasedHotel1Room2", 1);
        Store().SetString("SoundVolume", "on");
        Store().Flush();

        LogCapture log;
        const GameModel model = GameModel::Load(Defaults(100, 1));
        EXPECT_EQ(model.Cash, 100) << name;
        EXPECT_EQ(model.Hotel, 1) << name;
        EXPECT_THAT(model.InventoryTypes, IsEmpty()) << name;
        // Exactly one exception line is allowed, so the two checks below must both match that
        // line: it has to give the problem and the key of the copy.
        EXPECT_EQ(log.Count(LogLevel::Exception), 1u) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Exception, c.problem)) << name;
        EXPECT_TRUE(log.Contains(LogLevel::Exception, "model.unreadable")) << name;

        // The original keeps its type while the copy is text: a stored 42 shows as 42 under
        // "model" and as '42' under "model.unreadable".
        const Entries kept = {
            {"HotelLvl1", "3"},
            {"IsPurchasedHotel1Room2", "1"},
            {"SoundVolume", "'on'"},
            {"model", std::holds_alternative<int>(c.stored) ? c.kept : "'" + c.kept + "'"},
            {"model.unreadable", "'" + c.kept + "'"},
        };
        // OnDisk() sees flushed data, so this also proves that Load wrote the copy to disk by
        // itself, before any save.
        EXPECT_EQ(OnDisk(), kept) << name;
        EXPECT_EQ(model.LoadLvl(), 3) << "the hotel's level is still read";

        // The next save replaces the unreadable text; the copy aside stays.
        model.Save();
        EXPECT_EQ(Store().GetString("model"), R"({"Cash":100,"Hotel":1,"InventoryTypes":[]})");
        EXPECT_EQ(Store().GetString("model.unreadable"), c.kept);
        // Empties memory and disk, so that a copy made by this case can't be mistaken for one made
        // by the next.
        Store().DeleteAll();
        Store().Flush();
    }
}

// Pairs each save with its load and the key between them. Hotel values end their key with the
// model's hotel number, place values with the id they are given.
TEST_F(GameModelTest, EverySaveWritesItsKeyAndFlushes) {
    const GameModel model = InHotel(2);
    const std::string id = "Hotel2Room3";
    struct Case {
        std::function<void()> save;
        // The flag loads are cast to int, so that one table can hold both flags and numbers.
        std::function<int()> load;
        const char* key;
        int stored;
    };
    // The lambdas refer to model and id, which outlive the table. Clearing the used flag stores a
    // 0 and doesn't remove the key, hence the two IsUsed rows.
    const Case cases[] = {
        {[&] { model.SaveLvl(4); }, [&] { return model.LoadLvl(); }, "HotelLvl2", 4},
        {[&] { model.SaveProgress(17); }, [&] { return model.LoadProgress(); }, "HotelProgress2", 17},
        {[&] { model.SavePlaceIsPurchased(id); },
         [&] { return static_cast<int>(model.LoadPlaceIsPurchased(id)); }, "IsPurchasedHotel2Room3", 1},
        {[&] { model.SavePlaceLvl(id, 2); }, [&] { return model.LoadPlaceLvl(id); }, "LvlHotel2Room3", 2},
        {[&] { model.SavePlaceIsUsed(id, true); },
         [&] { return static_cast<int>(model.LoadPlaceIsUsed(id)); }, "IsUsedHotel2Room3", 1},
        {[&] { model.SavePlaceIsUsed(id, false); },
         [&] { return static_cast<int>(model.LoadPlaceIsUsed(id)); }, "IsUsedHotel2Room3", 0},
        {[&] { model.SavePlaceVisualIndex(id, 2); }, [&] { return model.LoadPlaceVisualIndex(id); },
         "VisualIndexHotel2Room3", 2},
        {[&] { model.SavePlaceCash(id, 40); }, [&] { return model.LoadPlaceCash(id); }, "CashHotel2Room3",
         40},
        {[&] { model.SaveVisitsCount("Hotel2WC1DropInventory0", 3); },
         [&] { return model.LoadVisitsCount("Hotel2WC1DropInventory0"); },
         "VisitsCountHotel2WC1DropInventory0", 3},
    };
    for (const Case& c : cases) {
        c.save();
        // Comparing the whole map shows that the save wrote this one key and no other. No flush is
        // called here, so the value is on disk because the save flushed it.
        EXPECT_EQ(OnDisk(), (Entries{{c.key, std::to_string(c.stored)}})) << c.key;
        EXPECT_EQ(c.load(), c.stored) << c.key;
        Store().DeleteAll();
        Store().Flush();
    }
}

// An absent level reads as 1, while the other values read as 0 or false. The keys are built from
// the model's hotel at the time of the call, so changing Hotel on the same object moves it to the
// other hotel's values and back.
TEST_F(GameModelTest, MissingKeysReadAsTheirDefaults) {
    GameModel model = InHotel(1);
    model.SaveLvl(5);
    model.SaveProgress(9);
    model.Hotel = 2; // a hotel never visited
    const std::string id = "Hotel2Room3";
    EXPECT_EQ(model.LoadLvl(), 1);
    EXPECT_EQ(model.LoadProgress(), 0);
    EXPECT_FALSE(model.LoadPlaceIsPurchased(id));
    EXPECT_EQ(model.LoadPlaceLvl(id), 0);
    EXPECT_FALSE(model.LoadPlaceIsUsed(id));
    EXPECT_EQ(model.LoadPlaceVisualIndex(id), 0);
    EXPECT_EQ(model.LoadPlaceCash(id), 0);
    EXPECT_EQ(model.LoadVisitsCount(id), 0);
    model.Hotel = 1;
    EXPECT_EQ(model.LoadLvl(), 5);
    EXPECT_EQ(model.LoadProgress(), 9);
}

// A flag is true for exactly 1, not for any non-zero value, so 2 and -1 read as false. Room 3 is
// used because room 0 and area 1 of the current hotel read as bought without a stored value.
TEST_F(GameModelTest, FlagsAreTrueOnlyForAStoredOne) {
    const GameModel model = InHotel(1);
    const int stored[] = {0, 1, 2, -1};
    for (const int value : stored) {
        Store().SetInt("IsUsedHotel1Room3", value);
        Store().SetInt("IsPurchasedHotel1Room3", value);
        EXPECT_EQ(model.LoadPlaceIsUsed("Hotel1Room3"), value == 1) << value;
        EXPECT_EQ(model.LoadPlaceIsPurchased("Hotel1Room3"), value == 1) << value;
    }
}

TEST_F(GameModelTest, RoomZeroAndAreaOneOfTheCurrentHotelAreBoughtFromTheStart) {
    struct Case {
        int currentHotel;
        const char* id;
        bool stored;
        bool purchased;
    };
    // Hotel2Area1 is free while hotel 2 is the current one. Seen from hotel 1 it needs a stored 1,
    // which then counts although the hotel differs. Room 1 and area 0 show that the two free
    // numbers can't be swapped.
    const Case cases[] = {
        {2, "Hotel2Area1", false, true},  {1, "Hotel2Area1", false, false}, {1, "Hotel2Area1", true, true},
        {1, "Hotel1Room0", false, true},  {2, "Hotel1Room0", false, false}, {1, "Hotel1Area2", false, false},
        {1, "Hotel1Room1", false, false}, {1, "Hotel1Area0", false, false},
    };
    for (const Case& c : cases) {
        // Comes before the case's own entry is set, as a purchase left from an earlier case would
        // hide a missing default.
        Store().DeleteAll();
        if (c.stored) {
            Store().SetInt(std::string("IsPurchased") + c.id, 1);
        }
        EXPECT_EQ(InHotel(c.currentHotel).LoadPlaceIsPurchased(c.id), c.purchased)
            << c.id << " in hotel " << c.currentHotel;
    }
}

// A purchase is sent under its storage key, and a place's level as the id, "Lvl" and the level.
// The hotel's level and the cash of a place send nothing, so five saves give three events.
TEST_F(GameModelTest, PurchasesAndLevelsAreSentAsAnalyticsEvents) {
    // Ties the service to a scope, so a test that ends early still uninstalls it and later tests
    // start without one.
    struct Installed {
        Installed() { Platform::Analytics::Install(std::make_unique<Platform::Analytics>()); }
        ~Installed() { Platform::Analytics::Uninstall(); }
    };
    // Held by pointer so that the service can be taken away halfway through the test.
    auto analytics = std::make_unique<Installed>();
    const GameModel model = InHotel(1);
    model.SavePlaceIsPurchased("Hotel1Room3");
    model.SavePlaceLvl("Hotel1Room3", 2);
    model.SavePlaceLvl("Hotel1Reception0", 10);
    model.SaveLvl(3);
    model.SavePlaceCash("Hotel1Room3", 5);
    EXPECT_THAT(Platform::Analytics::Current().Events(),
                ElementsAre("IsPurchasedHotel1Room3", "Hotel1Room3Lvl2", "Hotel1Reception0Lvl10"));
    analytics.reset();

    // Without an analytics service the save still happens.
    model.SavePlaceIsPurchased("Hotel1Room4");
    EXPECT_EQ(OnDisk().at("IsPurchasedHotel1Room4"), "1");
}

TEST_F(GameModelTest, AFailedFlushIsLoggedAndWrittenByTheNextOne) {
    // Replaces the fixture's store with one that has its own options. TearDown uninstalls
    // whichever store is current, so this one needs no cleanup here.
    Platform::KeyValueStore::Install(std::make_unique<Platform::KeyValueStore>(
        _folder / "settings.db", Platform::StoreOptions{Platform::StoreSync::Normal, 0}));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((_folder / "settings.db").c_str(), &other), SQLITE_OK);
    // The exclusive transaction keeps other connections from writing until it ends. It is
    // asserted, because without the lock the save would succeed and the test would prove nothing.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    GameModel model = InHotel(1);
    model.Cash = 30;
    LogCapture log;
    // A failed flush must not throw into the game. It is logged as an error, and the change stays
    // pending in memory.
    EXPECT_NO_THROW(model.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Saving failed"));
    EXPECT_TRUE(Store().HasPendingChanges());

    // The lock has to go before the next save, or that flush would fail as well.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // A flush writes what is pending, not just the key at hand, so saving the level also brings
    // the earlier model text to disk.
    model.SaveLvl(2);
    EXPECT_EQ(OnDisk(),
              (Entries{{"HotelLvl1", "2"}, {"model", R"('{"Cash":30,"Hotel":1,"InventoryTypes":[]}')"}}));
}

} // namespace
