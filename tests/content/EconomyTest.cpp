/*
 * Checks by arithmetic, without playing the game, that the hotel scenes can be bought to
 * completion. ReadEconomy flattens the views of a scene into an Economy of plain numbers, which
 * keeps no pointer into the scene. Playthrough buys its way through a copy of it,
 * EveryEarlyOrderStopsAtFive searches the orders of the first purchases, and PointsBelow adds up
 * what can be earned below a milestone. Playthrough and PointsBelow both rest on MaxProgress, the
 * total of points at which a level is complete. The tests compare the results with the build list
 * and the GameConfig.
 */
#include "ContentFixture.h"

#include "config/GameConfig.h"
#include "level/LevelView.h"
#include "level/area/AreaView.h"
#include "level/cleaner/CleanerView.h"
#include "level/creation/CreationView.h"
#include "level/elevator/ElevatorView.h"
#include "level/loader/LoaderView.h"
#include "level/reception/ReceptionView.h"
#include "level/room/RoomView.h"
#include "level/toilet/ToiletView.h"
#include "level/utility/UtilityView.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "ui/hud/GameView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using ContentTest::ContentFixture;

// What progress the places of a hotel grant and when they open, read from its scene.
struct Economy {
    // An area opens once the level reaches targetLvl, and its places are on sale from then on.
    // Area number 1 is bought from the start.
    struct Area {
        int number = 0;
        int targetLvl = 0;
        bool bought = false;
    };
    // A room, toilet block or creation: bought once, then (rooms) upgraded level by level.
    struct Place {
        std::string name;
        int area = 0;
        int target = 0;
        int reward = 0;
        int price = 0;
        std::vector<int> upgradeTargets; // of levels 1, 2, ...
        int upgradeReward = 0;
        bool bought = false;
        // The number of upgrades done, and so also the index in upgradeTargets of the next one.
        int lvl = 0;
    };

    std::vector<Area> areas;
    std::vector<Place> places;
    // Purchases that grant no progress but must open some day: staff, the utility, upgrades of
    // the reception and the staff; with their area (0 for none).
    std::vector<std::pair<std::string, int>> otherTargets;
    // Area numbers of the staff, the utility and the elevators. The list does not run parallel to
    // otherTargets: a cleaner with three levels adds four targets but one area, and the reception
    // adds no area.
    std::vector<int> otherAreas;
    int musicTracks = 0;

    // Points by area number: a place with reward 2, upgradeReward 3 and four upgrades adds 2 + 3 *
    // 4 = 14. The areas are entered with 0 first, so that one without places still has a row.
    std::map<int, int> ProgressTable() const {
        std::map<int, int> table;
        for (const Area& area : areas) {
            table[area.number] = 0;
        }
        for (const Place& place : places) {
            table[place.area] +=
                place.reward + place.upgradeReward * static_cast<int>(place.upgradeTargets.size());
        }
        return table;
    }
    // The points of the areas numbered up to lvl, which is the progress that completes that level.
    // Hotel 1 has 18, 25, 25 and 19 points in its areas, so its levels 1 to 4 are complete at 18,
    // 43, 68 and 87.
    int MaxProgress(int lvl) const {
        int sum = 0;
        for (const auto& [number, value] : ProgressTable()) {
            sum += number <= lvl ? value : 0;
        }
        return sum;
    }
    // Hotel 1, with four areas, has five levels: completing level 4 leads to a last level that
    // brings no points of its own.
    int MaxLevels() const { return static_cast<int>(areas.size()) + 1; }
    bool AreaBought(int number) const {
        return std::any_of(areas.begin(), areas.end(),
                           [&](const Area& a) { return a.number == number && a.bought; });
    }
};

Economy ReadEconomy(const std::vector<std::unique_ptr<Platform::GameObject>>& roots) {
    using namespace Game::Level;
    Economy economy;
    for (const auto& root : roots) {
        if (const auto* level = root->GetComponentInChildren<LevelView>()) {
            economy.musicTracks = static_cast<int>(level->AudioClip().size());
        }
        for (const AreaView* view : root->GetComponentsInChildren<AreaView>()) {
            const auto& c = view->Config();
            economy.areas.push_back({c.Number, c.TargetLvl, c.Number == 1});
        }
        for (const RoomView* view : root->GetComponentsInChildren<RoomView>()) {
            const auto& c = view->Config();
            // Filled by position: area, target, reward and price are neighbouring ints, so a
            // change of their order in Place would still compile and mix them up. The room
            // numbered 0 is owned from the start.
            Economy::Place room{view->gameObject().Name(), c.Area,          c.TargetPurchaseProgress,
                                c.PurchaseProgressReward,  c.PricePurchase, {},
                                c.UpdateProgressReward,    c.Number == 0,   0};
            // Level 0 is what the purchase gives, so its target is skipped: three entries in Lvls
            // mean two upgrades.
            for (std::size_t i = 1; i < c.Lvls.size(); ++i) {
                room.upgradeTargets.push_back(c.Lvls[i].TargetUpdateProgress);
            }
            economy.places.push_back(room);
        }
        for (const ToiletView* view : root->GetComponentsInChildren<ToiletView>()) {
            const auto& c = view->Config();
            // With no upgrade targets, Run counts the place as finished once it is bought.
            economy.places.push_back({view->gameObject().Name(),
                                      c.Area,
                                      c.TargetPurchaseProgress,
                                      c.PurchaseProgressReward,
                                      c.PricePurchase,
                                      {},
                                      0,
                                      false,
                                      0});
        }
        for (const CreationView* view : root->GetComponentsInChildren<CreationView>()) {
            const auto& c = view->Config();
            economy.places.push_back({view->gameObject().Name(),
                                      c.Area,
                                      c.TargetPurchaseProgress,
                                      c.PurchaseProgressReward,
                                      c.PricePurchase,
                                      {},
                                      0,
                                      false,
                                      0});
        }
        for (const CleanerView* view : root->GetComponentsInChildren<CleanerView>()) {
            const auto& c = view->Config();
            economy.otherTargets.emplace_back(view->gameObject().Name(), c.TargetPurchaseProgress);
            for (const auto& lvl : c.Lvls) {
                economy.otherTargets.emplace_back(view->gameObject().Name() + " upgrade",
                                                  lvl.TargetUpdateProgress);
            }
            economy.otherAreas.push_back(c.Area);
        }
        for (const LoaderView* view : root->GetComponentsInChildren<LoaderView>()) {
            const auto& c = view->Config();
            economy.otherTargets.emplace_back(view->gameObject().Name(), c.TargetPurchaseProgress);
            for (const auto& lvl : c.Lvls) {
                economy.otherTargets.emplace_back(view->gameObject().Name() + " upgrade",
                                                  lvl.TargetUpdateProgress);
            }
            economy.otherAreas.push_back(c.Area);
        }
        for (const UtilityView* view : root->GetComponentsInChildren<UtilityView>()) {
            economy.otherTargets.emplace_back("the utility", view->Config().TargetPurchaseProgress);
            economy.otherAreas.push_back(view->Config().Area);
        }
        for (const ReceptionView* view : root->GetComponentsInChildren<ReceptionView>()) {
            for (const auto& lvl : view->Config().Lvls) {
                economy.otherTargets.emplace_back("the reception upgrade", lvl.TargetUpdateProgress);
            }
        }
        for (const ElevatorView* view : root->GetComponentsInChildren<ElevatorView>()) {
            economy.otherAreas.push_back(view->Config().Area);
        }
    }
    return economy;
}

// Plays a hotel from a fresh save by buying whatever is open, point by point as the icons land,
// and reports what goes wrong: a level-up that finds no area to reward it, or a place that never
// opens. Opening only ever depends on progress and level, which only grow, so one order of buying
// reaches what every order reaches.
struct Playthrough {
    int lvl = 1;
    int progress = 0;
    std::vector<std::string> problems;
    std::vector<int> batchEnds;

    // Adds the points singly, because a batch may complete a level midway: in hotel 1, a batch of
    // 3 at progress 17 lifts the level to 2 at 18 and then goes on to 20. One point raises the
    // level by one at most.
    void AddPoints(const Economy& economy, int points) {
        for (int i = 0; i < points; ++i) {
            ++progress;
            if (economy.MaxProgress(lvl) > progress) {
                continue;
            }
            // Looks for the level being completed, so it has to come before lvl grows.
            const bool rewarded = std::any_of(economy.areas.begin(), economy.areas.end(),
                                              [&](const Economy::Area& a) { return a.targetLvl == lvl; });
            if (!rewarded) {
                problems.push_back("completing level " + std::to_string(lvl) +
                                   " finds no area with that target level");
            }
            if (lvl + 1 <= economy.MaxLevels()) {
                ++lvl;
            }
        }
        batchEnds.push_back(progress);
    }

    // Takes the economy by value, since it marks areas and places as bought while the caller still
    // needs the fresh state. The loop ends because bought is never taken back and the levels have
    // an upper bound, so at some point a pass changes nothing.
    void Run(Economy economy) {
        for (bool moved = true; moved;) {
            moved = false;
            for (Economy::Area& area : economy.areas) {
                if (!area.bought && lvl >= area.targetLvl) {
                    area.bought = moved = true;
                }
            }
            for (Economy::Place& place : economy.places) {
                if (!economy.AreaBought(place.area)) {
                    continue;
                }
                if (!place.bought && progress >= place.target) {
                    place.bought = moved = true;
                    AddPoints(economy, place.reward);
                }
                // Points from one upgrade can open the next: with targets {3, 4}, upgradeReward 1
                // and progress 3, the first upgrade gives 4 and the second follows at once.
                while (place.bought && place.lvl < static_cast<int>(place.upgradeTargets.size()) &&
                       progress >= place.upgradeTargets[static_cast<std::size_t>(place.lvl)]) {
                    ++place.lvl;
                    moved = true;
                    AddPoints(economy, place.upgradeReward);
                }
            }
        }
        for (const Economy::Place& place : economy.places) {
            if (!place.bought || place.lvl < static_cast<int>(place.upgradeTargets.size())) {
                problems.push_back(place.name + " never opens (or never reaches its last level)");
            }
        }
    }
};

// Every order of the first purchases passes progress 5 exactly, where the gameplay screen with the
// cash counter first appears; false with the order that jumps over it.
bool EveryEarlyOrderStopsAtFive(Economy economy, int progress, std::string& order) {
    // A depth-first search: a place on sale is bought, the remaining ones are tried from there,
    // and the purchase is taken back before the next place gets its turn.
    for (std::size_t i = 0; i < economy.places.size(); ++i) {
        Economy::Place& place = economy.places[i];
        if (place.bought || !economy.AreaBought(place.area) || progress < place.target || place.reward < 1) {
            continue;
        }
        const int next = progress + place.reward;
        const std::string step = order + " " + place.name + "(" + std::to_string(next) + ")";
        // Rewards of 3 and 3 give the order " A(3) B(6)", which fails; 3 and 2 land on 5, where
        // this branch of the search ends.
        if (next > 5) {
            order = step;
            return false;
        }
        if (next < 5) {
            place.bought = true;
            // Starts as the path so far and comes back changed only on failure, while order
            // remains the prefix shared by the places still to try.
            std::string deeper = step;
            if (!EveryEarlyOrderStopsAtFive(economy, next, deeper)) {
                order = deeper;
                return false;
            }
            place.bought = false;
        }
    }
    return true;
}

// The points that can be earned before the progress reaches `milestone`: every purchase and
// upgrade whose own target, and the targets of the steps before it (its area's level-up, the
// purchase, the lower levels), lie below the milestone. When they add up to exactly the milestone,
// no batch of icons can jump over it, whatever the order of buying, so every game ends a batch on it.
int PointsBelow(const Economy& economy, int milestone) {
    // The progress at which an area opens, which is the total that completes the level before its
    // target. In hotel 1, an area with target level 2 opens at MaxProgress(1) = 18.
    const auto opensAt = [&](int areaNumber) {
        for (const Economy::Area& area : economy.areas) {
            if (area.number == areaNumber) {
                return area.bought ? 0 : economy.MaxProgress(area.targetLvl - 1);
            }
        }
        return milestone; // in no area: never on sale
    };
    int points = 0;
    for (const Economy::Place& place : economy.places) {
        int target = std::max(place.target, opensAt(place.area));
        // A target equal to the milestone does not count, since it opens only when the milestone
        // is already reached.
        if (target < milestone) {
            points += place.bought ? 0 : place.reward;
        }
        for (const int upgrade : place.upgradeTargets) {
            // Upgrades come in order, so each waits for the highest target up to its own: with
            // targets {20, 10}, the second counts as 20.
            target = std::max(target, upgrade);
            if (target < milestone) {
                points += place.upgradeReward;
            }
        }
    }
    return points;
}

class HotelEconomy : public ContentFixture {
protected:
    // Takes a build index, where 0 is the start scene. The caller owns the roots, and pointers to
    // views inside them are valid only as long as the roots live.
    std::vector<std::unique_ptr<Platform::GameObject>> ReadHotel(int index) {
        return Platform::SceneFile::Read(Platform::SceneManager::BuildScenePath(index));
    }
};

TEST_F(HotelEconomy, EveryHotelCanBeBuiltToItsLastLevelFromAFreshSave) {
    const auto config = Game::Config::GameConfig::Load();
    for (int hotel = 1; hotel < Platform::SceneManager::BuildSceneCount(); ++hotel) {
        SCOPED_TRACE("hotel " + std::to_string(hotel));
        const auto roots = ReadHotel(hotel);
        const Economy economy = ReadEconomy(roots);
        ASSERT_GE(economy.areas.size(), 2u);

        std::set<int> numbers, targets;
        for (const auto& area : economy.areas) {
            EXPECT_TRUE(numbers.insert(area.number).second) << "two areas numbered " << area.number;
            // With as many areas as levels to complete, two areas sharing a target would leave
            // some level without an area to reward it.
            EXPECT_TRUE(targets.insert(area.targetLvl).second)
                << "two areas open at level " << area.targetLvl;
        }
        for (const auto& place : economy.places) {
            EXPECT_TRUE(numbers.count(place.area)) << place.name << " is in no area of the hotel";
        }
        for (int area : economy.otherAreas) {
            EXPECT_TRUE(numbers.count(area)) << "a place of area " << area << ", which the hotel lacks";
        }
        EXPECT_GE(economy.musicTracks, economy.MaxLevels()) << "a level without music";

        Playthrough play;
        play.Run(economy);
        EXPECT_TRUE(play.problems.empty()) << ::testing::PrintToString(play.problems);
        EXPECT_EQ(play.lvl, economy.MaxLevels())
            << "the last level, where the elevator waits, is never reached";
        for (const auto& [name, target] : economy.otherTargets) {
            EXPECT_LE(target, play.progress) << name << " never opens";
        }

        // The first purchase is affordable with the cash a new game starts with.
        int cheapest = -1;
        // The -1 means that nothing was found yet, which keeps a place priced 0 apart from no
        // place at all. The economy is still unplayed here, as Run worked on a copy.
        for (const auto& place : economy.places) {
            if (!place.bought && economy.AreaBought(place.area) && place.target == 0) {
                cheapest = cheapest < 0 ? place.price : std::min(cheapest, place.price);
            }
        }
        ASSERT_GE(cheapest, 0) << "nothing is for sale at the start";
        EXPECT_LE(cheapest, config->DefaultCash);

        std::string order;
        EXPECT_TRUE(EveryEarlyOrderStopsAtFive(economy, 0, order)) << "jumps over progress 5:" << order;
    }
}

// The tutorial steps and milestone events of hotel 1 come when a batch of icons ends exactly on
// 5, 18, 29, 56, 57 and 87; the hotel's places are numbered so that every game does.
TEST_F(HotelEconomy, EveryGameOfTheFirstHotelEndsABatchOnEachMilestone) {
    const Economy economy = ReadEconomy(ReadHotel(1));
    EXPECT_EQ(economy.MaxProgress(economy.MaxLevels()), 87) << "the hotel's whole progress";
    for (const int milestone : {5, 18, 29, 56, 57, 87}) {
        // With 6 points on sale below milestone 5, for example, a batch could go from 4 to 6.
        EXPECT_EQ(PointsBelow(economy, milestone), milestone)
            << "the points on sale below " << milestone << " let a batch jump over it";
    }
    // The split matters besides the total: a point moved from area 1 to area 2 would keep 87 but
    // complete level 1 at 17.
    EXPECT_EQ(economy.ProgressTable(), (std::map<int, int>{{1, 18}, {2, 25}, {3, 25}, {4, 19}}));
}

TEST_F(HotelEconomy, TheStartSceneHasAPlayerForEveryHotelOnTheHotelScreen) {
    const auto config = Game::Config::GameConfig::Load();
    // The roots have to stay alive to the end of the test, as view points into them.
    const auto roots = Platform::SceneFile::Read(Platform::SceneManager::BuildScenePath(0));
    const Game::UI::GameView* view = nullptr;
    for (const auto& root : roots) {
        view = view != nullptr ? view : root->GetComponentInChildren<Game::UI::GameView>();
    }
    ASSERT_NE(view, nullptr);
    // Index 0 is the start scene itself, so it is not counted, and a SceneIndex of 0 is refused
    // below.
    const int hotels = Platform::SceneManager::BuildSceneCount() - 1;
    EXPECT_GE(static_cast<int>(view->Player.size()), hotels);
    for (const auto& hotel : config->Hotels) {
        EXPECT_GE(hotel.SceneIndex, 1);
        EXPECT_LE(hotel.SceneIndex, hotels);
    }
}

} // namespace
