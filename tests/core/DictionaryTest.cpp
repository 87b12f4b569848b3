/*
 * Pins the enumeration order of Dictionary and HashSet: insertion order, except that a new key
 * takes the slot of the entry removed last, if one is free. Two helpers copy the keys or items
 * into a vector, so that comparisons cover order as well as content. Other cases cover lookups
 * across growth and removal, the different ways to add and read a key, and removal in the middle
 * of an enumeration.
 */
#include "core/collections/Dictionary.h"
#include "core/collections/HashSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Core::Dictionary;
using Core::HashSet;

template <class Map>
std::vector<int> Keys(const Map& map) {
    std::vector<int> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    return keys;
}

template <class T>
std::vector<T> Items(const HashSet<T>& set) {
    return std::vector<T>(set.begin(), set.end());
}

TEST(Dictionary, EnumeratesInInsertionOrderWithRemovedSlotsReusedLastFirst) {
    Dictionary<int, std::string> map;
    for (int key : {5, 1, 9, 3, 7}) {
        map.Add(key, std::to_string(key));
    }
    EXPECT_EQ(Keys(map), (std::vector<int>{5, 1, 9, 3, 7}));

    // The slots hold 5, 1, 9, 3, 7, so these removals free index 1 and then index 3.
    map.Remove(1);
    map.Remove(3);
    map.Add(20, "20"); // takes the slot of 3, the last removed
    map.Add(21, "21"); // then the slot of 1
    map.Add(22, "22"); // then the end
    EXPECT_EQ(Keys(map), (std::vector<int>{5, 21, 9, 20, 7, 22}));

    map.Set(9, "nine"); // replacing keeps the place
    EXPECT_EQ(Keys(map), (std::vector<int>{5, 21, 9, 20, 7, 22}));
    EXPECT_EQ(map.At(9), "nine");
    EXPECT_EQ(map.Count(), 6);
    map.Clear();
    map.Add(4, "4");
    EXPECT_EQ(Keys(map), (std::vector<int>{4}));
}

TEST(Dictionary, LookupsSurviveGrowthAndChurn) {
    Dictionary<int, int> map;
    std::vector<int> expected;
    for (int i = 0; i < 1000; ++i) {
        map.Add(i * 64, i); // keys that share their low bits
        expected.push_back(i * 64);
    }
    EXPECT_EQ(Keys(map), expected);
    // Takes out the even values of i and leaves 500 entries. Key 0 is gone, while key 64, which is
    // i = 1, remains with the value 1.
    for (int i = 0; i < 1000; i += 2) {
        EXPECT_TRUE(map.Remove(i * 64));
    }
    EXPECT_FALSE(map.Remove(0));
    for (int i = 0; i < 1000; ++i) {
        const int* value = map.TryGetValue(i * 64);
        ASSERT_EQ(value != nullptr, i % 2 == 1) << i;
        if (value != nullptr) {
            EXPECT_EQ(*value, i);
        }
    }
    EXPECT_EQ(map.Count(), 500);
    EXPECT_THROW(map.At(0), std::out_of_range);
    // On a key already present Add throws and TryAdd returns false; neither overwrites, so the
    // value is still 1 below.
    EXPECT_THROW(map.Add(64, 0), std::invalid_argument);
    EXPECT_FALSE(map.TryAdd(64, 0));
    EXPECT_EQ(map[64], 1);
    // Indexing an absent key inserts it with a default value, which is why 65 is found afterwards.
    EXPECT_EQ(map[65], 0);
    EXPECT_TRUE(map.ContainsKey(65));
}

TEST(Dictionary, EnumerationToleratesRemovalAndHoldsMoveOnlyValues) {
    Dictionary<int, std::unique_ptr<int>> map;
    for (int i = 0; i < 5; ++i) {
        map.Add(i, std::make_unique<int>(i));
    }
    std::vector<int> seen;
    // Binds by reference because the values cannot be copied. Key 3 is removed while key 1 is
    // visited, so it is never reached, but the walk still goes on to 4.
    for (auto& [key, value] : map) {
        seen.push_back(*value);
        if (key == 1) {
            map.Remove(3);
        }
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 4}));
}

TEST(HashSet, FollowsTheSameOrder) {
    HashSet<std::string> set;
    EXPECT_TRUE(set.Add("a"));
    EXPECT_TRUE(set.Add("b"));
    EXPECT_TRUE(set.Add("c"));
    EXPECT_FALSE(set.Add("a"));
    EXPECT_TRUE(set.Remove("a"));
    EXPECT_FALSE(set.Contains("a"));
    // Takes the first slot, freed by "a", and so comes out ahead of "b" and "c".
    EXPECT_TRUE(set.Add("d"));
    EXPECT_EQ(Items(set), (std::vector<std::string>{"d", "b", "c"}));
    EXPECT_EQ(set.Count(), 3);
}

} // namespace
