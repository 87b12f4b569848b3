/*
 * Shows what a raise of Event does when subscribers change the list while it runs. The subscribers
 * write their name and the argument into one shared list, so "A1" is A called with 1, and an
 * optional hook lets a test add, remove, raise again or throw from inside the call. A raise keeps
 * to the list it began with, and changes count from the next raise on, even one nested inside it.
 * SafeInvoke is covered as well: it passes over a missing callback or an event without
 * subscribers, and can hand an exception to an action.
 */
#include "core/listeners/Event.h"
#include "core/listeners/ActionExtentions.h"
#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Core::ActionExtentions;
using Core::Delegate;
using Core::Event;

struct Subscriber {
    std::vector<std::string>* calls;
    std::string name;
    std::function<void()> onCall;
    // The entry is written before the hook runs, so it stands ahead of whatever the hook causes
    // and is there even when the hook throws.
    void Call(int value) {
        calls->push_back(name + std::to_string(value));
        if (onCall) {
            onCall();
        }
    }
    // Callbacks compare by object and method, so a new one made here equals the one added earlier
    // and Remove finds it without the test keeping it.
    Event<int>::Callback Callback() { return Event<int>::Callback::Bind<&Subscriber::Call>(this); }
};

class EventTest : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    Subscriber a{&calls, "A", {}};
    Subscriber b{&calls, "B", {}};
    Subscriber c{&calls, "C", {}};
    Event<int> event;
};

TEST_F(EventTest, ARaiseCallsTheSubscribersItBeganWith) {
    event.Add(a.Callback());
    event.Add(b.Callback());
    a.onCall = [this] {
        event.Remove(b.Callback());
        event.Add(c.Callback());
    };
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1"})) << "B was removed during the raise, C added";
    // Left in place, the hook would subscribe C a second time during the next raise.
    a.onCall = nullptr;
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "A2", "C2"}));
}

TEST_F(EventTest, SubscriptionsAfterARemoveAllDuringARaiseWaitForTheNextRaise) {
    event.Add(a.Callback());
    event.Add(b.Callback());
    a.onCall = [this] {
        a.onCall = nullptr;
        event.RemoveAll();
        event.Add(c.Callback());
        event.Add(a.Callback());
    };
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1"}))
        << "the raise keeps the subscribers it began with";
    // The list was rebuilt as C, A during the first raise, and that order now shows.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1", "C2", "A2"}));
}

TEST_F(EventTest, ARaiseInsideARaiseSeesTheChangesMadeBeforeIt) {
    event.Add(a.Callback());
    event.Add(b.Callback());
    bool nested = false;
    // The inner raise calls A again and so re-enters this hook; the flag ends it there, or the
    // raises would nest without end.
    a.onCall = [this, &nested] {
        if (nested) {
            return;
        }
        nested = true;
        event.Remove(b.Callback());
        event.Add(c.Callback());
        // The list is A, C at this moment, which gives A2 and C2. The two calls after it put B
        // back in place of C, and the outer raise goes on to B from its own list.
        event.Invoke(2);
        event.Remove(c.Callback());
        event.Add(b.Callback());
    };
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "A2", "C2", "B1"}))
        << "the inner raise runs on the changed list, the outer one on the list it began with";
    calls.clear();
    event.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A3", "B3"}));
}

TEST_F(EventTest, SubscribingAndRaisingAllocateNothingOnceTheListsHaveGrown) {
    if (!TestAllocations::Counted()) {
        GTEST_SKIP() << "allocations are counted in the plain build";
    }
    // Changes both between raises and during one, which moves the raise's list aside.
    a.onCall = [this] {
        event.Remove(b.Callback());
        event.Add(b.Callback());
    };
    // Ends with an empty event, so rounds can be repeated without the list growing. The hook moves
    // B behind C during the raise, and the removals afterwards take out all three.
    const auto round = [this] {
        event.Add(a.Callback());
        event.Add(b.Callback());
        event.Add(c.Callback());
        event.Invoke(1);
        event.Remove(c.Callback());
        event.Remove(a.Callback());
        event.Remove(b.Callback());
    };
    // Two rounds bring the lists to their full size before the counting begins.
    round();
    round();
    // A round records three calls, so the two rounds above and the five counted ones make 21
    // entries. Reserving 64 keeps the log's own growth out of the count.
    calls.reserve(64);
    EXPECT_EQ(TestAllocations::During([&] {
                  for (int i = 0; i < 5; ++i) {
                      round();
                  }
              }),
              0);
    EXPECT_TRUE(event.IsEmpty());
}

TEST_F(EventTest, DuplicateSubscriptionsAreCalledEachAndRemovedOneAtATime) {
    event.Add(a.Callback());
    event.Add(b.Callback());
    event.Add(a.Callback());
    // Turns A, B, A into A, B. Had the first subscription gone instead, the calls would be B1, A1.
    event.Remove(a.Callback());
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1", "B1"})) << "the latest subscription went";
    event.Remove(a.Callback());
    // No subscription of A is left by now, and removing an absent one does nothing.
    event.Remove(a.Callback());
    event.Remove(b.Callback());
    EXPECT_TRUE(event.IsEmpty());
    event.Invoke(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(EventTest, AThrowingSubscriberEndsTheRaise) {
    event.Add(a.Callback());
    event.Add(b.Callback());
    a.onCall = [] { throw std::runtime_error("subscriber failed"); };
    EXPECT_THROW(event.Invoke(1), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A1"}));
}

TEST_F(EventTest, SafeInvokeGuardsOnlyAgainstAMissingCallback) {
    const Event<int>::Callback none;
    // Neither an empty callback nor an event without subscribers counts as an error; both calls
    // simply do nothing.
    ActionExtentions::SafeInvoke(none, 1);
    ActionExtentions::SafeInvoke(event, 1);
    EXPECT_TRUE(calls.empty());

    ActionExtentions::SafeInvoke(a.Callback(), 2);
    event.Add(b.Callback());
    ActionExtentions::SafeInvoke(event, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"A2", "B3"}));

    b.onCall = [] { throw std::runtime_error("subscriber failed"); };
    // Despite the name, this form lets a subscriber's exception through to the caller.
    EXPECT_THROW(ActionExtentions::SafeInvoke(event, 4), std::runtime_error);

    // The forms with an exception action hand the exception over instead.
    std::string caught;
    auto onException =
        ActionExtentions::ExceptionAction::BindLambda(&caught, [&caught](std::exception_ptr e) {
            // An exception_ptr gives no direct access to the exception, so it is thrown again here
            // to read its text.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                caught = ex.what();
            }
        });
    ActionExtentions::SafeInvoke(event, 5, onException);
    EXPECT_EQ(caught, "subscriber failed");
    // Emptied so that the next check cannot pass on the text left by the previous one.
    caught.clear();
    ActionExtentions::SafeInvoke(b.Callback(), 6, onException);
    EXPECT_EQ(caught, "subscriber failed");
    // Without an exception action to take it, the exception is not swallowed.
    EXPECT_THROW(ActionExtentions::SafeInvoke(event, 7, ActionExtentions::ExceptionAction()),
                 std::runtime_error);
}

TEST(SafeInvoke, PassesZeroToFourArguments) {
    struct Sink {
        int total = 0;
        void Zero() { total += 1; }
        void Two(int x, int y) { total += x + y; }
        void Four(int w, int x, int y, int z) { total += w + x + y + z; }
    } sink;
    Event<> zero;
    zero.Add(Delegate<void()>::Bind<&Sink::Zero>(&sink));
    ActionExtentions::SafeInvoke(zero);
    // An empty exception action does not keep the subscriber from being called.
    ActionExtentions::SafeInvoke(zero, ActionExtentions::ExceptionAction());
    ActionExtentions::SafeInvoke(Delegate<void(int, int)>::Bind<&Sink::Two>(&sink), 10, 20);
    ActionExtentions::SafeInvoke(Delegate<void(int, int, int, int)>::Bind<&Sink::Four>(&sink), 100, 200, 300,
                                 400);
    // The forms add to different decimal places, so a lost call or argument shows: 2 from the two
    // calls without arguments, 30 from 10 + 20, and 1000 from 100 + 200 + 300 + 400.
    EXPECT_EQ(sink.total, 1032);
}

} // namespace
