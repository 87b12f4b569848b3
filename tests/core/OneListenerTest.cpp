/*
 * Exercises a list that holds each callback at most once and may be changed while it is being
 * invoked. Removal only empties a slot and a new listener goes to the end, so positions stay valid
 * for a running invocation. That invocation covers the slots present when it began, skips the
 * emptied ones, and packs the list afterwards if it met any. Count gives the live listeners and
 * SlotCount includes the empty slots, so comparing them shows when packing took place. Named
 * probes log their calls into one vector.
 */
#include "core/listeners/OneListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Core::OneListener;

struct Probe {
    std::vector<std::string>* calls;
    std::string name;
    std::function<void()> onCall;
    // Logged before the hook runs, so a listener that throws still appears in the calls.
    void Call() {
        calls->push_back(name);
        if (onCall) {
            onCall();
        }
    }
};

class OneListenerTest : public ::testing::Test {
public:
    // An unknown name throws, so a misspelt name in a case table fails the test instead of going
    // unnoticed.
    Probe& P(const std::string& name) {
        for (Probe& p : probes) {
            if (p.name == name) {
                return p;
            }
        }
        throw std::out_of_range(name);
    }
    // Each call builds a new callback, equal to the earlier ones for the same probe, so it serves
    // for Add, Remove and Contains alike.
    OneListener<>::Callback D(const std::string& name) {
        return OneListener<>::Callback::Bind<&Probe::Call>(&P(name));
    }
    void Add(const std::vector<std::string>& names) {
        for (const auto& n : names) {
            list.Add(D(n));
        }
    }
    // Returns the calls of this invocation alone. If a listener throws, nothing is returned, but
    // the member still holds the calls made up to then.
    std::vector<std::string> Invoke() {
        calls.clear();
        list.Invoke();
        return calls;
    }

    std::vector<std::string> calls;
    // Must not be resized once callbacks exist, since they hold the addresses of its elements.
    std::vector<Probe> probes{{&calls, "A", {}}, {&calls, "B", {}}, {&calls, "C", {}}, {&calls, "D", {}}};
    OneListener<> list;
};

// The slots are those expected before any invocation, with the emptied ones included.
struct AddCase {
    std::vector<std::string> adds;
    std::vector<std::string> order;
    int count;
    std::size_t slots;
};

// Adding A, B, A empties the first slot and appends A, which leaves two listeners in three slots.
// A listener that is alone is already last, so A, A keeps its single slot.
TEST_F(OneListenerTest, AddingAnExistingListenerMovesItUnlessItIsAlone) {
    const std::vector<AddCase> cases = {
        {{"A", "A"}, {"A"}, 1, 1},
        {{"A", "B", "A"}, {"B", "A"}, 2, 3},
        {{"A", "B", "C", "B"}, {"A", "C", "B"}, 3, 4},
        {{"A", "B", "A", "B"}, {"A", "B"}, 2, 4},
    };
    for (const AddCase& c : cases) {
        // Each case starts from no slots, which the expected slot counts depend on.
        list.RemoveAll();
        Add(c.adds);
        EXPECT_EQ(list.Count(), c.count);
        EXPECT_EQ(list.SlotCount(), c.slots);
        EXPECT_EQ(Invoke(), c.order);
        EXPECT_EQ(list.SlotCount(), c.order.size()) << "compacted after the out-of-step invocation";
    }
}

// The named changer applies the change when it is called in the first invocation; the two lists
// are the calls expected in that invocation and in the next.
struct ChangeCase {
    const char* what;
    const char* changer;
    std::function<void(OneListenerTest&)> change;
    std::vector<std::string> first;
    std::vector<std::string> second;
};

TEST_F(OneListenerTest, ChangesDuringAnInvocation) {
    auto self = this;
    const std::vector<ChangeCase> cases = {
        {"remove the next listener",
         "A",
         [](OneListenerTest& t) { t.list.Remove(t.D("B")); },
         {"A", "C"},
         {"A", "C"}},
        {"remove itself",
         "B",
         [](OneListenerTest& t) { t.list.Remove(t.D("B")); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"remove an earlier one",
         "C",
         [](OneListenerTest& t) { t.list.Remove(t.D("A")); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"add a new one",
         "A",
         [](OneListenerTest& t) { t.list.Add(t.D("D")); },
         {"A", "B", "C"},
         {"A", "B", "C", "D"}},
        {"re-add one not yet called",
         "A",
         [](OneListenerTest& t) { t.list.Add(t.D("C")); },
         {"A", "B"},
         {"A", "B", "C"}},
        {"re-add itself",
         "A",
         [](OneListenerTest& t) { t.list.Add(t.D("A")); },
         {"A", "B", "C"},
         {"B", "C", "A"}},
        {"remove all", "A", [](OneListenerTest& t) { t.list.RemoveAll(); }, {"A"}, {}},
        {"remove all, then add",
         "A",
         [](OneListenerTest& t) {
             t.list.RemoveAll();
             t.list.Add(t.D("D"));
             // C was in the list when the invocation began, but this is a new entry, so like D it
             // has to wait for the next invocation.
             t.list.Add(t.D("C"));
         },
         {"A"},
         {"D", "C"}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        list.RemoveAll();
        // The hook of the previous case refers to a flag that no longer exists, so it is taken
        // away before a probe can be called again.
        for (Probe& p : probes) {
            p.onCall = nullptr;
        }
        Add({"A", "B", "C"});
        bool done = false;
        P(c.changer).onCall = [self, &c, &done] {
            // Applies the change once only. Otherwise the second invocation would change the list
            // again instead of showing the result of the first change.
            if (!done) {
                done = true;
                c.change(*self);
            }
        };
        EXPECT_EQ(Invoke(), c.first);
        EXPECT_EQ(Invoke(), c.second);
    }
}

TEST_F(OneListenerTest, CompactsOnlyAfterAnInvocationThatFindsEmptySlots) {
    Add({"A", "B", "C"});
    list.Remove(D("B"));
    EXPECT_FALSE(list.Contains(D("B")));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.SlotCount(), 3u) << "removal only clears the slot";
    // Meets the empty slot of B and packs the list down to A, C.
    EXPECT_EQ(Invoke(), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(list.SlotCount(), 2u);

    // With no live listener the invocation returns at once and the empty slots stay.
    list.Remove(D("A"));
    list.Remove(D("C"));
    // C is already gone, and a repeated removal must not lower the count a second time.
    list.Remove(D("C"));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(Invoke().empty());
    EXPECT_EQ(list.SlotCount(), 2u);
    list.Add(D("D"));
    // With a live listener again the invocation runs through, and the leftover empty slots are
    // packed away.
    EXPECT_EQ(Invoke(), (std::vector<std::string>{"D"}));
    EXPECT_EQ(list.SlotCount(), 1u);
}

// A zone nobody stands on is listened to by each state that passes: added and removed again and
// again, never invoked. Its slots must not pile up, and the live ones keep their order.
TEST_F(OneListenerTest, AddingAndRemovingWithoutAnInvocationDoesNotGrowTheList) {
    Add({"A", "B"});
    // If each Add took a new slot and nothing but an invocation packed the list, this loop would
    // end with 1002 slots.
    for (int i = 0; i < 1000; ++i) {
        list.Add(D("C"));
        list.Remove(D("C"));
    }
    // An upper bound, so that the exact moment of packing stays open.
    EXPECT_LE(list.SlotCount(), 8u);
    list.Add(D("D"));
    EXPECT_EQ(Invoke(), (std::vector<std::string>{"A", "B", "D"}));
}

TEST_F(OneListenerTest, AThrowingListenerStopsTheRestWithoutCompaction) {
    Add({"A", "B", "C", "D"});
    bool fail = true;
    // Leaves an empty slot behind in the very invocation that B then breaks off, so there is
    // something to pack when the exception passes.
    P("A").onCall = [this] { list.Remove(D("D")); };
    P("B").onCall = [&fail] {
        if (fail) {
            throw std::runtime_error("listener failed");
        }
    };
    EXPECT_THROW(Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(list.SlotCount(), 4u);

    fail = false;
    P("A").onCall = nullptr;
    // The exception must not leave the list as if still being invoked: this run is complete and
    // packs the slot of D away.
    EXPECT_EQ(Invoke(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.SlotCount(), 3u);
}

TEST_F(OneListenerTest, ANestedInvocationDoesNotShiftTheOuterOne) {
    Add({"A", "B", "C"});
    P("A").onCall = [this] {
        P("A").onCall = nullptr;
        list.Remove(D("A"));
        // Calls B and C while the outer invocation is still at the first slot. Packing here would
        // move B into that slot, and the outer one would go on with C and miss B, so packing waits
        // until the outer one ends.
        list.Invoke();
    };
    EXPECT_EQ(Invoke(), (std::vector<std::string>{"A", "B", "C", "B", "C"}));
    EXPECT_EQ(list.SlotCount(), 2u);
}

TEST(OneListenerArguments, PassesTheSameArgumentsToEveryListener) {
    struct Sum {
        int total = 0;
        void Add(int a, int b, int c, int d) { total += a + b + c + d; }
    };
    Sum first;
    Sum second;
    OneListener<int, int, int, int> list;
    list.Add(decltype(list)::Callback::Bind<&Sum::Add>(&first));
    // The same method on another object is a different listener, so both are kept and each
    // receives 1 + 2 + 3 + 4 = 10.
    list.Add(decltype(list)::Callback::Bind<&Sum::Add>(&second));
    list.Add(decltype(list)::Callback());
    EXPECT_EQ(list.Count(), 2) << "an empty callback is not a listener";
    list.Invoke(1, 2, 3, 4);
    EXPECT_EQ(first.total, 10);
    EXPECT_EQ(second.total, 10);
}

} // namespace
