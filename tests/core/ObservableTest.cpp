/*
 * Checks how a model notifies its observers and how a ModelRef lets go of a model that is
 * destroyed. SetChanged raises the changed flag and calls the observers at once in list order;
 * Commit lowers the flag. Watchers log their name and the value they read, so "a2" means that a
 * saw 2, and a hook lets them alter the list in mid-notification. A notification skips observers
 * removed while it runs and leaves those added meanwhile to the next one.
 */
#include "core/observable/Observable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CountModel : public Core::Observable {
public:
    int Value = 0;
    std::vector<int> observerCounts;

protected:
    // Keeps every reported count, so a test can also see that an operation reported nothing.
    void OnObserversChanged(int count) override { observerCounts.push_back(count); }
};

struct Watcher : Core::IObserver {
    Watcher(std::vector<std::string>* calls, std::string label) : log(calls), name(std::move(label)) {}
    // The downcast needs no check because the watchers are only ever added to a CountModel here.
    void OnObjectChanged(Core::IObservable& observable) override {
        log->push_back(name + std::to_string(static_cast<CountModel&>(observable).Value));
        if (onChanged) {
            onChanged();
        }
    }
    std::vector<std::string>* log;
    std::string name;
    std::function<void()> onChanged;
};

class ObservableTest : public ::testing::Test {
protected:
    void Change(int value) {
        model.Value = value;
        model.SetChanged();
    }
    std::vector<std::string> log;
    CountModel model;
    Watcher a{&log, "a"};
    Watcher b{&log, "b"};
    Watcher c{&log, "c"};
};

TEST_F(ObservableTest, SetChangedTellsEveryObserverInOrder) {
    Change(1);
    EXPECT_TRUE(model.IsChanged());
    EXPECT_TRUE(log.empty());
    model.Commit();
    EXPECT_FALSE(model.IsChanged());

    model.AddObserver(&a);
    model.AddObserver(&a);
    model.AddObserver(&b);
    EXPECT_EQ(model.observerCounts, (std::vector<int>{1, 2}))
        << "a second add of the same observer is no change";
    model.Value = 2;
    // The combined call tells each observer once and leaves the flag down.
    model.SetChangedAndCommit();
    EXPECT_FALSE(model.IsChanged());
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));

    // The list becomes b, a. Its length is still 2, so no count is reported, as the final check of
    // the counts shows.
    model.AddObserver(&a); // among others: moves to the end
    Change(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "b3", "a3"}));
    // Never added, so its removal changes nothing and reports nothing.
    model.RemoveObserver(&c);
    model.Clear();
    EXPECT_EQ(model.observerCounts, (std::vector<int>{1, 2, 0}));
}

TEST_F(ObservableTest, ObserversMayChangeTheListDuringANotification) {
    model.AddObserver(&a);
    model.AddObserver(&b);
    model.AddObserver(&c);
    // Turns a, b, c into c, b while a is being called. The old place of b is empty and its new one
    // lies beyond the range of this notification, so only c is still called.
    a.onChanged = [this] {
        model.RemoveObserver(&a);
        model.RemoveObserver(&b);
        model.AddObserver(&b);
    };
    Change(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1"})) << "a removed itself, b was moved past the end";
    Change(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c1", "c2", "b2"}));
}

TEST_F(ObservableTest, ObserversAddedAfterAClearDuringANotificationWaitForTheNextOne) {
    model.AddObserver(&a);
    model.AddObserver(&b);
    a.onChanged = [this] {
        a.onChanged = nullptr;
        // Drops b before its turn. Adding it again does not bring it back into the running
        // notification.
        model.Clear();
        model.AddObserver(&c);
        model.AddObserver(&b);
    };
    Change(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(model.ObserversCount(), 2);
    Change(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "c2", "b2"}));
}

TEST_F(ObservableTest, ACopyOfAModelHasNoObservers) {
    model.AddObserver(&a);
    model.Value = 5;
    // Copying takes the data and not the registrations, so changing the copy tells none of the
    // original's observers.
    CountModel copy = model;
    EXPECT_EQ(copy.Value, 5);
    EXPECT_EQ(copy.ObserversCount(), 0);
    copy.SetChanged();
    EXPECT_TRUE(log.empty());
    copy = model;
    EXPECT_EQ(model.ObserversCount(), 1);
}

TEST(ModelRef, ReadsNullOnceItsModelIsDestroyed) {
    auto model = std::make_unique<CountModel>();
    Core::ModelRef<CountModel> a(model.get());
    Core::ModelRef<CountModel> b(model.get());
    // A copied reference is tied to the model by itself and not through b, so it still points
    // there after b is set to null.
    Core::ModelRef<CountModel> c = b;
    {
        Core::ModelRef<CountModel> leaves(model.get()); // unlinks itself from the middle of the list
    }
    EXPECT_EQ(c.Get(), model.get());
    // Lets go before the model ends. Destroying the model must then still reach a and c, although
    // two references have been unlinked from the list.
    b = nullptr;
    model.reset();
    EXPECT_FALSE(a);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(c.Get(), nullptr);
}

TEST(ModelRef, ReferencesStayWithTheModelTheyWereGiven) {
    CountModel original;
    Core::ModelRef<CountModel> toOriginal(&original);
    {
        auto copy = std::make_unique<CountModel>(original);
        Core::ModelRef<CountModel> toCopy(copy.get());
        *copy = original;
        // Assigns in both directions while each model has a reference to it. If references moved
        // along with the data, destroying the copy would clear the wrong one.
        original = *copy;
        copy.reset();
        EXPECT_EQ(toCopy.Get(), nullptr);
    }
    EXPECT_EQ(toOriginal.Get(), &original) << "neither copying nor assigning moves references";
}

} // namespace
