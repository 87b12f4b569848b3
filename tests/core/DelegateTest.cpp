#include "core/Delegate.h"

#include <gtest/gtest.h>

namespace {

using Core::Delegate;

struct Counter {
    int calls = 0;
    int last = 0;
    void First() { ++calls; }
    // Same body as First: the two must still be different callbacks.
    void Second() { ++calls; }
    void Take(int value) { last = value; }
    int Twice(int value) const { return 2 * value; }
};

// A virtual hook reached through a non-virtual handler, as handlers must be.
struct Base {
    virtual ~Base() = default;
    int OnName() const { return Name(); }
    virtual int Name() const { return 1; }
};
struct Derived : Base {
    int Name() const override { return 2; }
};

int Square(int value) {
    return value * value;
}

Delegate<void()> CountingLambda(Counter* owner) {
    return Delegate<void()>::BindLambda(owner, [owner] { ++owner->calls; });
}

TEST(Delegate, IdentityIsObjectAndMethod) {
    Counter a;
    Counter b;
    const auto aFirst = Delegate<void()>::Bind<&Counter::First>(&a);
    EXPECT_EQ(aFirst, Delegate<void()>::Bind<&Counter::First>(&a));
    EXPECT_NE(aFirst, Delegate<void()>::Bind<&Counter::First>(&b));
    EXPECT_NE(aFirst, Delegate<void()>::Bind<&Counter::Second>(&a));
    EXPECT_NE(aFirst, Delegate<void()>());
    EXPECT_EQ(Delegate<void()>(), Delegate<void()>(nullptr));

    // The same lambda expression under the same owner is the same callback.
    EXPECT_EQ(CountingLambda(&a), CountingLambda(&a));
    EXPECT_NE(CountingLambda(&a), CountingLambda(&b));
    EXPECT_NE(CountingLambda(&a), aFirst);
}

TEST(Delegate, CallsWithArgumentsAndResults) {
    Counter c;
    Delegate<void(int)>::Bind<&Counter::Take> (&c)(7);
    EXPECT_EQ(c.last, 7);
    EXPECT_EQ(Delegate<int(int)>::Bind<&Counter::Twice>(&c)(4), 8);
    EXPECT_EQ(Delegate<int(int)>::Bind<&Square>()(5), 25);
    CountingLambda (&c)();
    EXPECT_EQ(c.calls, 1);

    const auto local = 40;
    const auto captured =
        Delegate<int(int)>::BindLambda(&c, [local, &c](int v) { return local + v + c.last; });
    EXPECT_EQ(captured(2), 49);
    EXPECT_FALSE(Delegate<void()>());
    EXPECT_TRUE(CountingLambda(&c));
}

TEST(Delegate, AHandlerBoundFromBaseAndDerivedCodeIsOneCallback) {
    Derived d;
    const auto fromBase = Delegate<int()>::Bind<&Base::OnName>(&d);
    const auto fromDerived = Delegate<int()>::Bind<&Derived::OnName>(&d);
    EXPECT_EQ(fromBase, fromDerived);
    EXPECT_EQ(fromBase(), 2) << "the hook dispatches on the object";
    EXPECT_EQ(fromBase.Target(), static_cast<const Base*>(&d));
}

// &Base::Name and &Derived::Name would be two callbacks calling one function, so that a Remove
// through the one would miss an Add through the other: neither may be bound.
TEST(DelegateDeathTest, AVirtualHandlerIsRefused) {
    Derived d;
    EXPECT_DEATH(Delegate<int()>::Bind<&Base::Name>(&d), "virtual method");
    EXPECT_DEATH(Delegate<int()>::Bind<&Derived::Name>(&d), "virtual method");
}

} // namespace
