// The cash module on the fixture hotel: rooms 0 and 1 with piles, a pool of notes and a player
// without a state, moved by hand. Piles follow their rooms' cash, the player collects a whole
// pile within the strict radius, pay-in portions send notes to zones at a limited rate, and the
// end of the module ends every note wherever it is.

#include "level/cash/CashModule.h"
#include "level/cash/CashStates.h"
#include "level/player/PlayerController.h"
#include "level/player/PlayerView.h"
#include "level/room/RoomFixture.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/resources/ContentError.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Game::Level::CashController;
using Game::Level::CashModule;
using Game::Level::CashPileView;

// One tick at 60 frames a second. The recurring 40 ticks make about 0.667 s, just longer than a
// note's 0.6 s flight onto a pile.
constexpr double Frame = 1.0 / 60.0;

// Replaces the first occurrence only. A missing text throws, so a change in the shared fixture
// text cannot leave a test running on an unedited scene.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) {
        throw std::logic_error("no " + from + " in the fixture text");
    }
    return text.replace(at, from.size(), to);
}

// Room n of the room fixture with a pile view on its Pile object (at the room's origin).
std::string RoomWithPile(int n) {
    // The id prefix of the room, "r0_" for room 0, which turns the ids below into r0_pile and
    // r0_pileView.
    const std::string r = "r" + std::to_string(n) + "_";
    std::string text = RoomTest::RoomText(n, 1);
    // The match includes the closing quote of the id, and the field is written back in front of
    // the new one, so the item view's reference survives next to the added pile view's reference.
    text = Replaced(text, R"("_itemCashPileView": ")" + r + R"(pile")",
                    R"("_itemCashPileView": ")" + r + R"(pile", "_cashPileView": ")" + r + R"(pileView")");
    // Puts the CashPileView on the same object as the pile's ItemView, under the id that the field
    // added above refers to.
    return Replaced(text, R"({ "type": "ItemView", "fields": { "_type": "CashPile" } })",
                    R"({ "type": "ItemView", "fields": { "_type": "CashPile" } },
                       { "type": "CashPileView", "id": ")" +
                        r + R"(pileView" })");
}

// The pool of notes: two made in advance, more on demand.
constexpr const char* NotesText = R"(
    { "name": "Notes", "id": "notesContent", "components": [ { "type": "CashModuleView", "id": "notes",
        "fields": { "_template": "noteTemplate", "_count": 2, "_content": "notesContent" } } ] },
    { "name": "NoteTemplate", "id": "noteTemplate", "active": false, "components": [ { "type": "CashView" } ] })";

// False for a null note and also for a note without a current state, since a dynamic_cast of null
// gives null. The match includes classes derived from S.
template <class S>
bool NoteIn(const CashController* cash) {
    return cash != nullptr && dynamic_cast<const S*>(cash->CurrentState()) != nullptr;
}

// The distance must be strictly below the tolerance. Use it for computed positions; where a
// position must be taken over unchanged, the tests compare with EXPECT_EQ instead.
testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f) {
    if (glm::distance(actual, expected) < tolerance) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "at (" << actual.x << ", " << actual.y << ", " << actual.z << "), not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Owns the player and the cash module, which the room fixture does not know. Both use its context
// and scene, so they must be ended before its own teardown runs.
class CashModuleTest : public RoomTest::RoomFixture {
protected:
    // About 70 units from room 0's pile and 64 from room 1's, far beyond the collecting radius of
    // 1, so nothing is collected until a test moves the player.
    static constexpr glm::vec3 Away{50.0f, 0.0f, 50.0f};

    // Loads areas 1 with rooms 0 (pile at the origin) and 1 (pile at (0, 0, 10)), a player far
    // away, and starts the cash module after the entity module. `prepare` runs before the rooms
    // are made (to seed the saved data).
    void StartCash(const std::function<void()>& prepare = {}, const std::string& notes = NotesText) {
        // Ends a module and player from an earlier start; on the first call both pointers are null
        // and nothing happens.
        StopCash();
        config.CashPileRadius = 1.0f;
        Start(AreaTest::AreasInARow(1) + ", " + RoomWithPile(0) + ", " + RoomWithPile(1) + ", " + notes, "",
              [this, prepare] {
                  Platform::GameObject& object = Platform::GameObject::Create("Player");
                  object.transform().SetPosition(Away);
                  // The fixture owns the player and the manager gets only a raw pointer, which
                  // StopCash has to clear again.
                  player = std::make_unique<Game::Level::PlayerController>(
                      object.AddComponent<Game::Level::PlayerView>(), *context);
                  manager->Player = player.get();
                  if (prepare) {
                      prepare();
                  }
              });
        // Created only now because the Notes object exists once the scene has been started.
        // Injection has to come before Initialize, which may already need what it supplies.
        cash = std::make_unique<CashModule>(*Object("Notes").GetComponent<Game::Level::CashModuleView>());
        Injection::Injector(*context).Inject(*cash);
        cash->Initialize();
    }
    void TearDown() override {
        // The module and the player go first, while the scene and the manager that they refer to
        // still exist.
        StopCash();
        RoomFixture::TearDown();
    }
    // Ends the module before the player its notes fly to. Both are handed to deferred deletion
    // instead of being destroyed on the spot.
    void StopCash() {
        if (cash) {
            cash->Dispose();
            Platform::DeferDelete(std::move(cash));
        }
        if (player) {
            // Cleared before the player is disposed, so the manager never points to a player that
            // has ended.
            manager->Player = nullptr;
            player->Dispose();
            Platform::DeferDelete(std::move(player));
        }
    }

    // Dereferences the view's pile without a check, so it works only for rooms whose text came
    // from RoomWithPile.
    CashPileView& Pile(int room) const { return *Room(room).View().CashPile(); }
    std::vector<CashController*>& Notes(int room) const { return Pile(room).Cashes(); }
    // Writing the amount alone notifies nobody; SetChanged is the step that makes the pile adjust
    // its notes.
    void SetCash(int room, int amount) const {
        Room(room).Model().Cash = amount;
        Room(room).Model().SetChanged();
    }
    void PlacePlayer(const glm::vec3& position) const { player->View().transform().SetPosition(position); }
    // Counts the pool's notes in use across piles, flights to the player and flights to zones
    // together, so a note that was dropped from a list without being returned would show up here.
    int InUse() const {
        return Object("Notes").GetComponent<Game::Level::CashModuleView>()->CountInstances();
    }
    // True for an empty list as well, so the tests assert the number of notes beside it.
    template <class S>
    static bool AllIn(const std::vector<CashController*>& notes) {
        return std::all_of(notes.begin(), notes.end(),
                           [](const CashController* note) { return NoteIn<S>(note); });
    }
    // Steps frames until the room's pile is collected; the frames it took, or -1.
    int FramesUntilCollected(int room, int maxFrames) {
        // Ticks before it looks, so a success is at least 1 and the callers' check for more than 0
        // rejects only the -1.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            Tick(Frame);
            if (Room(room).Model().Cash == 0) {
                return frame;
            }
        }
        return -1;
    }

    std::unique_ptr<Game::Level::PlayerController> player;
    std::unique_ptr<CashModule> cash;
};

TEST_F(CashModuleTest, APileShowsOneNotePerWholeTwentyGrowsByTheNotesItLacksAndIgnoresAnUnchangedCash) {
    StartCash();
    ASSERT_TRUE(Notes(0).empty());
    // 45 / 20 gives 2 whole notes with 5 left over. Below, 65 gives 3, and 79 still gives 3.
    SetCash(0, 45);
    ASSERT_EQ(Notes(0).size(), 2u) << "the 5 left over shows no note";
    // A copy of the pointers, so that the growth can be shown to keep the same two note objects in
    // the same places.
    const std::vector<CashController*> first = Notes(0);
    // Lets the first two notes land, so the check for the idle state below can tell them from the
    // newly made third one.
    Tick(Frame, 40);

    SetCash(0, 65);
    ASSERT_EQ(Notes(0).size(), 3u);
    EXPECT_EQ(Notes(0)[0], first[0]);
    EXPECT_EQ(Notes(0)[1], first[1]);
    EXPECT_TRUE(NoteIn<Game::Level::CashIdleState>(Notes(0)[1])) << "the lying notes stay put";
    CashController* added = Notes(0)[2];
    ASSERT_TRUE(NoteIn<Game::Level::CashFlyToPileState>(added));
    EXPECT_TRUE(Near(added->Transform().Position(), glm::vec3(0.0f, 3.0f, 0.0f))) << "made 3 above the pile";
    EXPECT_TRUE(
        Near(static_cast<const Game::Level::CashFlyToPileState*>(added->CurrentState())->EndPosition(),
             Pile(0).PackPositions()[2]));
    EXPECT_EQ(InUse(), 3);

    // Told again with the same cash, or with cash that is no whole note more, nothing moves.
    Room(0).Model().SetChanged();
    SetCash(0, 79);
    EXPECT_EQ(Notes(0).size(), 3u);
    EXPECT_EQ(InUse(), 3);
    EXPECT_TRUE(Notes(1).empty()) << "the other room's pile";
}

TEST_F(CashModuleTest, SlotsLieInASerpentineFromTheCornerAndTheTwentyFifthStartsALayerAbove) {
    StartCash();
    // 26 notes fill one layer of 24 slots and put two in the next.
    SetCash(1, 26 * 20);
    const std::vector<glm::vec3>& slots = Pile(1).PackPositions();
    ASSERT_EQ(slots.size(), 26u);
    // The pile lies at (0, 0, 10), so the corner is offset by (-0.6, 0.1, -0.5). A row has 4 slots
    // 0.4 apart in x, a layer has 6 rows 0.2 apart in z, and layers are 0.2 apart in height. Slot
    // 23 ends the sixth row, which runs back, so it is at the corner's x again and 5 * 0.2 = 1.0
    // further in z.
    const glm::vec3 corner(-0.6f, 0.1f, 9.5f);
    EXPECT_TRUE(Near(slots[0], corner));
    EXPECT_TRUE(Near(slots[3], corner + glm::vec3(1.2f, 0.0f, 0.0f)));
    EXPECT_TRUE(Near(slots[4], corner + glm::vec3(1.2f, 0.0f, 0.2f))) << "the second row runs back";
    EXPECT_TRUE(Near(slots[7], corner + glm::vec3(0.0f, 0.0f, 0.2f)));
    EXPECT_TRUE(Near(slots[23], corner + glm::vec3(0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(Near(slots[24], corner + glm::vec3(0.0f, 0.2f, 0.0f))) << "above the corner";
    EXPECT_TRUE(Near(slots[25], corner + glm::vec3(0.4f, 0.2f, 0.0f)));
    ASSERT_EQ(Notes(1).size(), 26u);
    // The unchecked cast holds because no frame has passed since SetCash, so the note is still in
    // its flight.
    EXPECT_TRUE(
        Near(static_cast<const Game::Level::CashFlyToPileState*>(Notes(1)[24]->CurrentState())->EndPosition(),
             slots[24]));
}

TEST_F(CashModuleTest, ASavedPileFillsAtLevelStartWithNotesThatLandOnTheirSlotsAfterTheFlight) {
    // Saved before the rooms are made, so the module meets a room that already has 100 in cash and
    // must lay 100 / 20 = 5 notes without any change being reported.
    StartCash([this] { Store().SetInt("CashHotel1Room0", 100); });
    ASSERT_EQ(Notes(0).size(), 5u);
    EXPECT_TRUE(AllIn<Game::Level::CashFlyToPileState>(Notes(0)));
    for (const CashController* note : Notes(0)) {
        EXPECT_TRUE(Near(note->Transform().Position(), glm::vec3(0.0f, 3.0f, 0.0f)));
    }
    Tick(Frame, 30);
    EXPECT_TRUE(AllIn<Game::Level::CashFlyToPileState>(Notes(0))) << "half a second into the flight";
    EXPECT_GT(Notes(0)[0]->Transform().Position().y, 1.0f) << "high on the arc";
    // 30 + 8 frames make about 0.633 s, a little past the 0.6 s flight, while the 30 frames before
    // were 0.5 s and still inside it.
    Tick(Frame, 8);
    ASSERT_TRUE(AllIn<Game::Level::CashIdleState>(Notes(0))) << "landed once the 0.6 s are over";
    for (std::size_t i = 0; i < Notes(0).size(); ++i) {
        // Compared exactly: landing must put the note on the slot itself, not leave it where the
        // last step of the arc came close.
        EXPECT_EQ(Notes(0)[i]->Transform().Position(), Pile(0).PackPositions()[i]) << "note " << i;
    }
    EXPECT_EQ(Room(0).Model().Cash, 100);
}

TEST_F(CashModuleTest, CollectingMovesTheWholeAmountAtOnceInOneSaveAndSendsTheNotesTopFirst) {
    // 480 / 20 = 24 notes, which is exactly one full layer.
    StartCash([this] { Store().SetInt("CashHotel1Room0", 480); });
    // A starting amount other than zero shows that the pile is added to the player's cash and does
    // not replace it: 7 + 480 = 487.
    manager->Model.Cash = 7;
    Tick(Frame, 40);
    ASSERT_EQ(Notes(0).size(), 24u);
    const std::vector<CashController*> laid = Notes(0);

    PlacePlayer({0.0f, 0.0f, 0.5f});
    // The radius is checked about every tenth of a second, or 6 frames, so the player may have to
    // wait; 7 frames leave one to spare.
    ASSERT_GT(FramesUntilCollected(0, 7), 0);
    EXPECT_EQ(manager->Model.Cash, 487) << "all at once, before any note arrives";
    // Checked before the disk is read: the emptied room and the richer player must have been
    // written together, so that no state with the cash in both or in neither is left on disk.
    EXPECT_FALSE(Store().HasPendingChanges());
    const auto disk = OnDisk();
    EXPECT_EQ(disk.at("CashHotel1Room0"), "0");
    EXPECT_EQ(disk.at("model"), R"('{"Cash":487,"Hotel":1,"InventoryTypes":[]}')");
    EXPECT_TRUE(Notes(0).empty());
    ASSERT_EQ(cash->TempCashes().size(), 24u);
    // The copy is compared from its end, so laid[23] has to be the first in the list and laid[0]
    // the last.
    EXPECT_TRUE(std::equal(cash->TempCashes().begin(), cash->TempCashes().end(), laid.rbegin()))
        << "the last laid leaves first";
    EXPECT_TRUE(AllIn<Game::Level::CashFlyToPlayerState>(cash->TempCashes()));

    // The notes follow the player, and every one lands and goes back to the pool.
    PlacePlayer({3.0f, 0.0f, 0.5f});
    Tick(Frame, 40);
    EXPECT_TRUE(cash->TempCashes().empty());
    EXPECT_EQ(InUse(), 0);
    EXPECT_EQ(manager->Model.Cash, 487);

    // An empty pile gives nothing, and the one on the other room is not reached.
    SetCash(1, 40);
    Tick(Frame, 10);
    EXPECT_EQ(manager->Model.Cash, 487);
    EXPECT_EQ(Room(1).Model().Cash, 40);
}

TEST_F(CashModuleTest, ThePlayerAtExactlyThePileRadiusCollectsNothingAndJustInsideAtTheNextCheck) {
    StartCash();
    SetCash(0, 40);
    PlacePlayer({1.0f, 0.0f, 0.0f});
    // A full second spans about ten checks, so the result does not come from looking between two
    // of them.
    Tick(Frame, 60);
    EXPECT_EQ(Room(0).Model().Cash, 40) << "at the radius is not within it";
    EXPECT_EQ(manager->Model.Cash, 0);

    PlacePlayer({0.99f, 0.0f, 0.0f});
    const int first = FramesUntilCollected(0, 7);
    ASSERT_GT(first, 0) << "within a tenth of a second";
    EXPECT_EQ(manager->Model.Cash, 40);

    // Standing there, a fee that arrives now waits for the next check, a tenth of a second on.
    SetCash(0, 40);
    // The previous collection has just happened, so this measures one whole interval.
    const int next = FramesUntilCollected(0, 8);
    // A tenth of a second is 6 frames of 1/60 s; one frame either way allows for rounding in the
    // summed frame times.
    EXPECT_GE(next, 5);
    EXPECT_LE(next, 7);
    EXPECT_EQ(manager->Model.Cash, 80);
}

// One setting of frame length, raises in each frame and number of frames, with the number of notes
// that must have left by the end.
struct RateCase {
    float frameTime;
    int raisesPerFrame;
    int frames;
    std::size_t notes;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its output, in
// place of the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.raisesPerFrame << " a frame of " << c.frameTime << " s for " << c.frames << " frames";
}

class CashPayInRate : public CashModuleTest, public testing::WithParamInterface<RateCase> {};

TEST_P(CashPayInRate, PayInNotesLeaveAtMostOncePerTenthOfASecondOfFrameTime) {
    const RateCase c = GetParam();
    StartCash();
    // About 7 units from both piles, so no collecting mixes with the pay-in notes.
    PlacePlayer({5.0f, 0.0f, 5.0f});
    const glm::vec3 label(8.0f, 2.0f, 5.0f);
    for (int frame = 0; frame < c.frames; ++frame) {
        // The tick comes before the raises, so that each raise sees the length of the current
        // frame.
        Tick(c.frameTime);
        for (int i = 0; i < c.raisesPerFrame; ++i) {
            manager->FireFlyToRemoveCash(label);
        }
    }
    ASSERT_EQ(cash->RemoveCashes().size(), c.notes);
    const CashController* note = cash->RemoveCashes().front();
    EXPECT_TRUE(NoteIn<Game::Level::CashFlyToRemoveState>(note));
    EXPECT_EQ(static_cast<const Game::Level::CashFlyToRemoveState*>(note->CurrentState())->EndPosition(),
              label);
    // One second in frames, 16 for a frame of 1/16 s, which is longer than the 0.6 s flight.
    // Nothing is raised meanwhile, so the list can only empty.
    Tick(c.frameTime, static_cast<int>(1.0f / c.frameTime));
    EXPECT_TRUE(cash->RemoveCashes().empty()) << "each note reaches the zone and goes";
    EXPECT_EQ(InUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rates, CashPayInRate,
                         testing::Values(RateCase{1.0f / 16.0f, 1, 4, 2}, RateCase{1.0f / 8.0f, 1, 4, 4},
                                         RateCase{1.0f / 16.0f, 2, 4, 4}, RateCase{1.0f / 32.0f, 1, 8, 2}));

TEST_F(CashModuleTest, APayInNoteStartsAboveThePlayerAndLandsOnTheZone) {
    StartCash();
    PlacePlayer({5.0f, 0.0f, 5.0f});
    // A single frame longer than a tenth of a second, so the one raise that follows gets past the
    // rate limit.
    Tick(0.125);
    manager->FireFlyToRemoveCash({8.0f, 2.0f, 5.0f});
    ASSERT_EQ(cash->RemoveCashes().size(), 1u);
    CashController* note = cash->RemoveCashes().front();
    EXPECT_TRUE(Near(note->Transform().Position(), glm::vec3(5.0f, 1.5f, 5.0f)));
    // The 19th tick places it at 0.3 s of the 0.6 s.
    Tick(Frame, 19);
    // The x is the mean of 5 and 8. The straight line between the ends would be at height 1.75
    // here, so 3.0 shows the arc. The tolerance is wider because many frame times have been
    // summed.
    EXPECT_TRUE(Near(note->Transform().Position(), glm::vec3(6.5f, 3.0f, 5.0f), 1e-3f))
        << "halfway across, at the top of the arc over the floor";
}

// A note whose journey ended is taken again for a later one (no new note object), starting
// afresh: at the new start, in the new flight, with the new end.
TEST_F(CashModuleTest, ANoteThatReachedItsZoneFliesAgainFromTheNextFrameOn) {
    StartCash();
    PlacePlayer({5.0f, 0.0f, 5.0f});
    Tick(0.125);
    manager->FireFlyToRemoveCash({8.0f, 2.0f, 5.0f});
    ASSERT_EQ(cash->RemoveCashes().size(), 1u);
    // Kept only to compare identities; it is not dereferenced after the note has ended.
    const CashController* first = cash->RemoveCashes().front();
    Tick(Frame, 60);
    ASSERT_TRUE(cash->RemoveCashes().empty()) << "the note reached the zone and ended";

    PlacePlayer({2.0f, 0.0f, 3.0f});
    // The rate limit applies to the second journey too, so it needs another frame longer than a
    // tenth of a second.
    Tick(0.125);
    manager->FireFlyToRemoveCash({4.0f, 2.0f, 3.0f});
    ASSERT_EQ(cash->RemoveCashes().size(), 1u);
    CashController* again = cash->RemoveCashes().front();
    EXPECT_EQ(again, first) << "the ended note is flown again";
    EXPECT_TRUE(NoteIn<Game::Level::CashFlyToRemoveState>(again));
    EXPECT_EQ(static_cast<const Game::Level::CashFlyToRemoveState*>(again->CurrentState())->EndPosition(),
              glm::vec3(4.0f, 2.0f, 3.0f));
    EXPECT_TRUE(Near(again->Transform().Position(), glm::vec3(2.0f, 1.5f, 3.0f)));
    Tick(Frame, 60);
    EXPECT_TRUE(cash->RemoveCashes().empty()) << "and ends again at its new zone";
}

TEST_F(CashModuleTest, TheEndOfTheModuleEndsNotesOnPilesAndOnTheirWayToThePlayerAndToAZone) {
    StartCash([this] { Store().SetInt("CashHotel1Room0", 100); });
    // Room 1 starts with 60 / 20 = 3 notes, which land together with room 0's five in the 40
    // frames below.
    SetCash(1, 60);
    Tick(Frame, 40);
    SetCash(1, 100); // two more on their way onto room 1's pile
    PlacePlayer({0.0f, 0.0f, 0.5f});
    ASSERT_GT(FramesUntilCollected(0, 7), 0);
    // Collecting took at most 7 frames, so with this tick less than a quarter of a second has
    // passed and the earlier flights are still under way.
    Tick(0.125);
    manager->FireFlyToRemoveCash({8.0f, 2.0f, 5.0f});
    ASSERT_EQ(cash->TempCashes().size(), 5u);
    ASSERT_EQ(cash->RemoveCashes().size(), 1u);
    ASSERT_EQ(Notes(1).size(), 5u);
    // 5 to the player, 1 to the zone and 5 on or above room 1's pile.
    ASSERT_EQ(InUse(), 11);

    // Gathered while the notes are still in use, so that their objects can be watched after the
    // module has given them back.
    std::vector<Platform::GameObject*> views;
    for (Platform::GameObject* object :
         Object("Notes").GetComponent<Game::Level::CashModuleView>()->Instances()) {
        views.push_back(object);
    }
    StopCash();
    EXPECT_EQ(InUse(), 0) << "every view is back in the pool";
    EXPECT_TRUE(Notes(1).empty());
    EXPECT_FALSE(IsOfferedItem(*Room(0).ItemCashPile())) << "the spots are withdrawn";
    // Taken after the stop, since giving a note back may itself move it; only movement in later
    // frames counts.
    std::vector<glm::vec3> resting;
    for (const Platform::GameObject* view : views) {
        resting.push_back(view->transform().Position());
    }
    Tick(Frame, 40);
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->transform().Position(), resting[i]) << "no note moves after the end";
    }
    // 200 would be ten notes if the pile still listened.
    SetCash(1, 200);
    EXPECT_EQ(InUse(), 0) << "the pile no longer follows the room";
}

TEST_F(CashModuleTest, APoolWhoseNoteHasNoCashViewStopsTheHotelWithAMessageNamingTheField) {
    // FAIL is reached only when nothing is thrown. An exception of another type is not caught here
    // and fails the test as well.
    try {
        StartCash({},
                  Replaced(NotesText, R"("components": [ { "type": "CashView" } ])", R"("components": [])"));
        FAIL() << "the module started";
    } catch (const Platform::ContentError& error) {
        // Exactly one problem, so the missing component is not reported once for each of the two
        // notes made in advance.
        ASSERT_EQ(error.Problems().size(), 1u);
        EXPECT_THAT(error.Problems()[0], testing::HasSubstr("Hotel/Notes: CashModuleView._template: "
                                                            "the cash note has no CashView"));
    }
}

} // namespace
