// What the dump shows of a loader: its `staff` entry, and its zone among the `items` with the
// loader as owner.

#include "level/loader/LoaderFixture.h"
#include "sim/HotelProbeRegistries.h"

#include <gtest/gtest.h>

namespace {

class LoaderDump : public LoaderTest::LoaderFixture {};

TEST_F(LoaderDump, ALoaderIsListedAsStaffAndOwnsItsZone) {
    SaveAreaBought(2);
    SaveBought();
    SaveProgress(8);
    StartHotel();
    loader->Inventories = 1;
    // No frame runs between this call and the dump, so the state has already changed while the
    // position is still at z 6, not at the target's 2.
    loader->WalkToItem(glm::vec3(0.0f, 0.0f, 2.0f));

    const Sim::Json entry = Sim::Registries::LoaderEntry(*loader);
    EXPECT_EQ(entry["id"], "Hotel1Loader1");
    EXPECT_EQ(entry["type"], "Loader");
    EXPECT_EQ(entry["state"], "LoaderWalkToItemState");
    EXPECT_EQ(entry["position"], Sim::Json::array({0.0, 0.0, 6.0}));
    EXPECT_EQ(entry["carried"], 1);
    EXPECT_EQ(entry["model"]["IsPurchased"], true);
    EXPECT_EQ(entry["model"]["PriceUpdate"], 30);
    EXPECT_EQ(entry["model"]["Speed"], 2.0);
    EXPECT_EQ(entry["view"]["label"]["active"], true);
    EXPECT_EQ(entry["view"]["label"]["face"], "ReadyToUpdate");
    EXPECT_EQ(entry["view"]["shown"], true);
    // The order counts as well as the set: it is not alphabetical, so the JSON type has to keep
    // keys as they were inserted.
    std::vector<std::string> keys;
    for (const auto& [key, value] : entry.items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys,
              (std::vector<std::string>{"id", "type", "state", "position", "carried", "model", "view"}));

    // Counting makes a missing zone fail, as the loop alone would pass over an empty list, and a
    // zone listed twice fails too. The other branch catches the zone under a different owner.
    int owned = 0;
    for (const Sim::Json& item : Sim::Registries::ItemsSection(*manager)) {
        if (item["owner"] == "Hotel1Loader1") {
            ++owned;
            EXPECT_EQ(item["type"], "BuyUpdate");
            EXPECT_EQ(item["position"], Sim::Json::array({1.5, 0.0, 6.0}));
        } else {
            EXPECT_NE(item["position"], Sim::Json::array({1.5, 0.0, 6.0}))
                << "the zone's owner is the loader";
        }
    }
    EXPECT_EQ(owned, 1);
}

} // namespace
