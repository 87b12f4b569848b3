/*
 * Counts the heap allocations of state switches, with info lines off and on, and with fresh states
 * in place of reused ones. The states have empty handlers, so what is counted belongs to the
 * switch itself.
 */
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/states/StateManager.h"
#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "support/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace {

class QuietState : public Core::State {
public:
    void Initialize() override {}
    void Dispose() override {}
};
class StandingState : public QuietState {};
class RunningState : public QuietState {};

class StateSwitchCostTest : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        // A skip in SetUp() returns at once and the test body does not run, but the destructor
        // still does, so it has to cope with a machine that was never injected.
        GTEST_SKIP() << "allocations are counted in the plain build";
#endif
        context.Install(&injector);
        injector.Inject(machine);
        // Both states exist from here on, so a switch reuses them.
        machine.SwitchToState<StandingState>();
        machine.SwitchToState<RunningState>();
    }
    ~StateSwitchCostTest() override {
        machine.Dispose();
        Platform::DeferredDeletion::Flush();
    }

    // The allocations of a round of switches between the two states.
    long SwitchAllocations() {
        // Running is current before and after a round, so both switches really change the state.
        return TestAllocations::During([&] {
            machine.SwitchToState<StandingState>();
            machine.SwitchToState<RunningState>();
        });
    }

    Injection::Context context;
    Injection::Injector injector{context};
    Core::StateManager<Core::State> machine;
};

TEST_F(StateSwitchCostTest, AStateChangeLineIsComposedOnlyWhenItIsWritten) {
    ASSERT_FALSE(Platform::Log::IsInfoWritten()) << "info lines are off by default";
    EXPECT_EQ(SwitchAllocations(), 0) << "no name demangled, no line built";

    Platform::LogCapture capture;
    // While the capture exists info lines are written, so the same round now pays for building
    // them.
    EXPECT_GT(SwitchAllocations(), 0);
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Info, "Change state "));
}

// The payload makes it larger than the cached states, so their memory cannot stand in for a block
// of its size.
class FreshState : public QuietState {
    int _payload[5] = {};
};

TEST_F(StateSwitchCostTest, AFreshStateReusesTheMemoryOfARetiredOneOfItsSize) {
    // The first fresh state of its size, retired after the frame, leaves its memory for the next.
    machine.SwitchToState(std::make_unique<FreshState>());
    machine.SwitchToState<StandingState>();
    Platform::DeferredDeletion::Flush();
    const long made = TestAllocations::During([this] {
        for (int i = 0; i < 10; ++i) {
            machine.SwitchToState(std::make_unique<FreshState>());
            machine.SwitchToState<StandingState>();
            // Flushing inside the loop returns the block before the next pass needs it; without
            // it, retired states would pile up.
            Platform::DeferredDeletion::Flush();
        }
    });
    EXPECT_EQ(made, 0);
}

} // namespace
