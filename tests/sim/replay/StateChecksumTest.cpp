/*
 * Pins down what the state checksum sees and what it ignores, working on a small hand-written dump
 * instead of a running simulation. OfDump turns a dump into one hash per section, entry hashes for
 * the listed sections and a total; the tests edit a fresh copy and compare it with the untouched
 * one. The last tests cover the hex text that carries these hashes, where reading must undo
 * writing and refuse anything malformed.
 */
#include "sim/replay/StateChecksum.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Sim::Json;
using Sim::Replay::StateChecksum;

// Builds a new dump on each call, so edits in one test cannot reach another. The model inside the
// store is a string, separate from the model section.
Json Dump() {
    return Json::parse(R"({"frame": 60, "time": 1.0, "seed": 7, "gameState": "GamePlayState",
        "model": {"Cash": 250, "Hotel": 1, "InventoryTypes": [1]},
        "player": {"state": "PlayerIdleState", "position": [1.25, 0.0, -3.5]},
        "store": {"HotelLvl1": 1, "model": "{\"Cash\":250}"}})");
}

TEST(StateChecksum, EachSectionHasItsHashInTheDumpsOrderAndTheHeaderIsLeftOut) {
    const Sim::Replay::Checksum sum = StateChecksum::OfDump(Dump());
    // Seven top-level keys give four sections: frame, time and seed are left out.
    ASSERT_EQ(sum.sections.size(), 4u);
    EXPECT_EQ(sum.sections[0].name, "gameState");
    EXPECT_EQ(sum.sections[1].name, "model");
    EXPECT_EQ(sum.sections[2].name, "player");
    EXPECT_EQ(sum.sections[3].name, "store");

    Json later = Dump();
    later["frame"] = 120;
    later["time"] = 2.0;
    EXPECT_EQ(StateChecksum::OfDump(later), sum) << "frame and time are not state";
}

// A change shows in its own section and in the total, and nowhere else.
TEST(StateChecksum, AChangeShowsInItsSectionOnly) {
    const Sim::Replay::Checksum before = StateChecksum::OfDump(Dump());
    // Applies one edit to a fresh dump, then expects the hash of a section to be equal exactly
    // when it is not the edited one. Edits must stay inside existing sections, because Find is
    // dereferenced for each name.
    const auto changed = [&](const char* section, auto edit) {
        Json dump = Dump();
        edit(dump);
        const Sim::Replay::Checksum after = StateChecksum::OfDump(dump);
        EXPECT_NE(after.total, before.total) << section;
        for (const auto& s : after.sections) {
            EXPECT_EQ(s.hash == before.Find(s.name)->hash, s.name != section) << section << " vs " << s.name;
        }
    };
    changed("model", [](Json& d) { d["model"]["Cash"] = 251; });
    changed("model", [](Json& d) { d["model"]["InventoryTypes"] = Json::array({1, 2}); });
    changed("player", [](Json& d) { d["player"]["position"][0] = 1.2501; });
    changed("store", [](Json& d) { d["store"]["HotelLvl1"] = "1"; }); // a string, not the number
    changed("store", [](Json& d) { d["store"]["HotelLvl2"] = 0; });
    changed("gameState", [](Json& d) { d["gameState"] = "GameLoadingState"; });
}

// Float noise below the dump's 4 decimals, and the sign of zero, do not flip it.
TEST(StateChecksum, FloatsCountAsTheDumpRoundsThem) {
    const std::uint64_t base = StateChecksum::Hash(Json::array({1.25, 0.0, -3.5}));
    // At four decimals 1.2500004 becomes 1.2500 and -3.50000001 becomes -3.5000, while 1.2506
    // below stays different.
    EXPECT_EQ(StateChecksum::Hash(Json::array({1.2500004, -0.0, -3.50000001})), base);
    EXPECT_NE(StateChecksum::Hash(Json::array({1.2506, 0.0, -3.5})), base);
    EXPECT_NE(StateChecksum::Hash(Json::array({1, 0, -3.5})),
              StateChecksum::Hash(Json::array({1.0, 0.0, -3.5})))
        << "an integer is not a float";
    EXPECT_NE(StateChecksum::Hash(Json::parse(R"({"a": 1, "b": 2})")),
              StateChecksum::Hash(Json::parse(R"({"b": 2, "a": 1})")))
        << "the order of keys is part of the state";
    // Both arrays join to the same letters, abc, so the hash has to take in where each string
    // ends.
    EXPECT_NE(StateChecksum::Hash(Json::parse(R"(["ab", "c"])")),
              StateChecksum::Hash(Json::parse(R"(["a", "bc"])")));
}

// Each entry of a listed section has its hash, so a difference can be traced to its key.
TEST(StateChecksum, AnEntryChangedChangesThatEntrysHashOnly) {
    const Sim::Replay::Checksum before = StateChecksum::OfDump(Dump());
    Json dump = Dump();
    dump["model"]["Hotel"] = 2;
    const Sim::Replay::Checksum after = StateChecksum::OfDump(dump);
    const auto& was = before.Find("model")->entries;
    const auto& now = after.Find("model")->entries;
    ASSERT_EQ(was.size(), 3u);
    ASSERT_EQ(now.size(), 3u);
    // The entries follow the order of the keys: Cash is 0, Hotel 1 and InventoryTypes 2, so only
    // index 1 may change.
    EXPECT_EQ(now[0], was[0]);
    EXPECT_NE(now[1], was[1]);
    EXPECT_EQ(now[2], was[2]);
    EXPECT_TRUE(before.Find("gameState")->entries.empty()) << "a plain value has no entries";

    std::vector<std::uint32_t> read;
    EXPECT_TRUE(StateChecksum::ReadEntries(StateChecksum::EntriesText(was), read));
    EXPECT_EQ(read, was);
    // An entry is a 32-bit hash written as eight hex digits; seven digits, or eight characters
    // with one that is not hex, are refused.
    EXPECT_FALSE(StateChecksum::ReadEntries("0123456", read));
    EXPECT_FALSE(StateChecksum::ReadEntries("0123456z", read));
}

TEST(StateChecksum, HexReadsBackWhatItWrites) {
    std::uint64_t value = 0;
    EXPECT_EQ(StateChecksum::Hex(0x00ab00000000cd01ull), "00ab00000000cd01");
    EXPECT_TRUE(StateChecksum::ReadHex("00ab00000000cd01", value));
    EXPECT_EQ(value, 0x00ab00000000cd01ull);
    // Exactly 16 hex digits are accepted, so short, long and empty text fail. The last case has
    // the right length but starts with a sign, which a general number parser such as strtoull
    // would let through.
    for (const char* bad : {"", "abc", "00ab00000000cd0g", "00ab00000000cd011", "-0ab00000000cd01"}) {
        EXPECT_FALSE(StateChecksum::ReadHex(bad, value)) << bad;
    }
}

} // namespace
