/*
 * Drives a state machine through switches by instance and by type, nested switches, failures and
 * disposal, and judges the result by a journal of text lines. The test states get the journal by
 * injection and write a line when they start and when they are left, so the order of the lines is
 * the order of the machine's calls. The fixture wires context, injector, machine, journal and
 * timer together and puts a virtual clock in place of real time. Retired states wait in deferred
 * deletion until a flush, which the tests call where a frame would end.
 */
#include "core/states/StateManager.h"
#include "core/injection/Context.h"
#include "core/injection/Injector.h"
#include "core/timer/Timer.h"

#include "platform/log/Log.h"
#include "platform/memory/DeferredDeletion.h"
#include "platform/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Injection::Inject;

// What the states did, in order.
struct Journal {
    std::vector<std::string> lines;
};

struct Missing {};

// Both lines go through the injected journal, so a state can only be started or left after
// injection. A derived Dispose() has to call this one, or its "dispose" line is missing from the
// journal.
class TestState : public Core::State {
public:
    void Initialize() override {
        _journal->lines.push_back("init " + Name());
        OnInitialize();
    }
    void Dispose() override { _journal->lines.push_back("dispose " + Name()); }
    virtual std::string Name() const = 0;
    Journal* CurrentJournal() const { return _journal.Get(); }

protected:
    // Runs after the "init" line is written, so whatever a nested switch writes comes later in the
    // journal.
    virtual void OnInitialize() {}
    // Filled by the injection that comes before each start. A reused state is injected again, so
    // the pointer can change during the life of the object.
    Inject<Journal> _journal{this};
};

using Machine = Core::StateManager<TestState>;

class IdleState : public TestState {
public:
    std::string Name() const override { return "idle"; }
};

class WalkState : public TestState {
public:
    std::string Name() const override { return "walk"; }
};

// Asks for a type that the fixture does not install, so its injection throws and "init needy" is
// never written.
class NeedyState : public TestState {
public:
    std::string Name() const override { return "needy"; }

private:
    Inject<Missing> _missing{this};
};

// Switches on from inside its own Initialize(), then goes on using its members.
class PassingState : public TestState {
public:
    std::string Name() const override { return "passing"; }

protected:
    void OnInitialize() override {
        // This disposes the current object while its own Initialize() is still on the stack. The
        // next line reads a member, which works only because a retired state is kept until the
        // flush.
        _machine->SwitchToState(std::make_unique<WalkState>());
        _journal->lines.push_back("passing still running");
    }
    Inject<Machine> _machine{this};
};

// Ends itself from inside its tick handler, then finishes the handler.
class TickingState : public TestState {
public:
    std::string Name() const override { return "ticking"; }
    void Dispose() override {
        // The delegate must name the same method and object as the one added in OnInitialize(). If
        // it stayed in the list, a tick after the flush would call into a freed state.
        _timer->TICK.Remove(Core::Delegate<void()>::Bind<&TickingState::OnTick>(this));
        TestState::Dispose();
    }

protected:
    void OnInitialize() override {
        _timer->TICK.Add(Core::Delegate<void()>::Bind<&TickingState::OnTick>(this));
    }

private:
    void OnTick() {
        // Runs Dispose() on this object, so the handler takes itself out of TICK while TICK is
        // being raised.
        _machine->SwitchToState<IdleState>();
        // Writes to a member after the switch, so the test depends on the retired object's memory
        // still being there.
        ++_ticks;
        _journal->lines.push_back("tick handled " + std::to_string(_ticks));
    }
    Inject<Machine> _machine{this};
    Inject<Core::Timer> _timer{this};
    int _ticks = 0;
};

// Listens to the tick while it is current.
class ListeningState : public TestState {
public:
    std::string Name() const override { return "listening"; }
    void Dispose() override {
        _timer->TICK.Remove(Core::Delegate<void()>::Bind<&ListeningState::OnTick>(this));
        TestState::Dispose();
    }

protected:
    void OnInitialize() override {
        _timer->TICK.Add(Core::Delegate<void()>::Bind<&ListeningState::OnTick>(this));
    }

private:
    // One line for each listener that is still registered, so a state left behind in TICK shows up
    // as an extra line.
    void OnTick() { _journal->lines.push_back("tick listening"); }
    Inject<Core::Timer> _timer{this};
};

// Switches on from inside its own Dispose(), as a state that raises an event on leaving may.
class HandingOverState : public TestState {
public:
    std::string Name() const override { return "handing over"; }
    void Dispose() override {
        TestState::Dispose();
        // By now the "dispose" line is written and the machine is in the middle of leaving this
        // state. The nested switch runs to its end, including "init listening", before "handed
        // over" is added.
        _machine->SwitchToState(std::make_unique<ListeningState>());
        _journal->lines.push_back("handed over");
    }

private:
    Inject<Machine> _machine{this};
};

// Fails to leave the first time.
class StubbornState : public TestState {
public:
    std::string Name() const override { return "stubborn"; }
    void Dispose() override {
        TestState::Dispose();
        // The base has already written its line, so the failed attempt is in the journal too. The
        // flag is cleared before the throw, which lets the second attempt succeed.
        if (_fail) {
            _fail = false;
            throw std::runtime_error("cannot leave");
        }
    }

private:
    bool _fail = true;
};

class StateManagerTest : public ::testing::Test {
protected:
    StateManagerTest() {
        // The clock is replaced before the timer is built, so the timer never sees real time.
        Platform::Time::UseClock(clock);
        timer = std::make_unique<Core::Timer>();
        // The context receives addresses of fixture members, not ownership. The machine is among
        // them, which is how states such as PassingState get it injected.
        context.Install(&injector, &machine, &journal, timer.get());
        context.ApplyInstall();
        machine.CHANGE_STATE.Add(Core::Delegate<void(TestState*)>::Bind<&StateManagerTest::OnChange>(this));
    }
    ~StateManagerTest() override {
        // Members are destroyed in reverse order, so the journal goes before the machine.
        // Disposing here lets the last state write its line and leave TICK while journal and timer
        // exist, and the flush frees retired states before either is gone.
        machine.Dispose();
        Platform::DeferredDeletion::Flush();
        Platform::Time::UseClock(nullptr);
    }
    void OnChange(TestState* state) { changes.push_back(state); }
    std::vector<std::string>& Lines() { return journal.lines; }

    std::shared_ptr<Platform::VirtualClock> clock = std::make_shared<Platform::VirtualClock>(1.0);
    std::unique_ptr<Core::Timer> timer;
    Injection::Context context;
    Injection::Injector injector{context};
    Machine machine;
    Journal journal;
    // Not installed at the start; the reuse test installs it later to tell a second injection from
    // the first.
    Journal otherJournal;
    // Compared by address only, so an entry may outlive the state it points to.
    std::vector<TestState*> changes;
};

TEST_F(StateManagerTest, TheFirstSwitchDisposesNothing) {
    EXPECT_EQ(machine.Current(), nullptr);
    machine.SwitchToState(std::make_unique<IdleState>());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init idle"}));
    EXPECT_EQ(machine.Current()->Name(), "idle");
    EXPECT_EQ(changes, (std::vector<TestState*>{machine.Current()}));

    machine.SwitchToState(std::make_unique<WalkState>());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init idle", "dispose idle", "init walk"}));
}

TEST_F(StateManagerTest, ASwitchByTypeReusesOneInstanceAndInjectsItAgain) {
    machine.SwitchToState<IdleState>();
    TestState* first = machine.Current();

    // Injection comes first, so the reused state already sees the new journal when disposed.
    context.Install(&otherJournal);
    machine.SwitchToState<IdleState>();
    EXPECT_EQ(machine.Current(), first);
    EXPECT_EQ(first->CurrentJournal(), &otherJournal);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init idle"}));
    EXPECT_EQ(otherJournal.lines, (std::vector<std::string>{"dispose idle", "init idle"}));
    // Switching to the instance that is already current still counts as a change, hence two
    // entries for one object.
    EXPECT_EQ(changes.size(), 2u);
}

TEST_F(StateManagerTest, DisposeEmptiesTheCache) {
    machine.Dispose(); // no current state: only the cache is emptied
    EXPECT_TRUE(Lines().empty());

    machine.SwitchToState<IdleState>();
    TestState* first = machine.Current();
    machine.Dispose();
    EXPECT_EQ(machine.Current(), nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init idle", "dispose idle"}));

    // The old instance is still alive in deferred deletion, so a new one cannot share its address.
    machine.SwitchToState<IdleState>();
    EXPECT_NE(machine.Current(), first);
    // Two switches gave two entries, so Dispose() raised no CHANGE_STATE of its own.
    EXPECT_EQ(changes.size(), 2u) << "CHANGE_STATE listeners survive Dispose";
}

TEST_F(StateManagerTest, ANestedSwitchDisposesTheFirstStateBeforeTheSecondStarts) {
    machine.SwitchToState(std::make_unique<PassingState>());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init passing", "dispose passing", "init walk",
                                                 "passing still running"}));
    ASSERT_NE(machine.Current(), nullptr);
    EXPECT_EQ(machine.Current()->Name(), "walk");
    // The inner switch reports walk, and the outer one, resuming after Initialize() returns,
    // reports the state that is current by then. Both entries are therefore walk, and passing is
    // never announced.
    EXPECT_EQ(changes, (std::vector<TestState*>{machine.Current(), machine.Current()}));
}

TEST_F(StateManagerTest, AFailedInjectionLeavesTheOldStateCurrent) {
    machine.SwitchToState<IdleState>();
    TestState* idle = machine.Current();
    // Injection fails before the old state is touched, both for a given instance and for one made
    // by type, so idle gets no "dispose" line.
    EXPECT_THROW(machine.SwitchToState(std::make_unique<NeedyState>()), Injection::TypeNotFoundError);
    EXPECT_THROW(machine.SwitchToState<NeedyState>(), Injection::TypeNotFoundError);
    EXPECT_EQ(machine.Current(), idle);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init idle"}));

    // This machine was never injected, so it has nothing to inject a state with and refuses the
    // switch.
    Machine uninjected;
    EXPECT_THROW(uninjected.SwitchToState<IdleState>(), std::logic_error);
}

TEST_F(StateManagerTest, AStateEndedInsideItsOwnTickFinishesTheHandler) {
    machine.SwitchToState(std::make_unique<TickingState>());
    clock->Advance(0.1);
    timer->Update();
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"init ticking", "dispose ticking", "init idle", "tick handled 1"}));
    EXPECT_EQ(machine.Current()->Name(), "idle");
    EXPECT_GT(Platform::DeferredDeletion::Pending(), 0u)
        << "the retired state waits for the end of the frame";
    // The ticking state is freed here. A delegate left in TICK would be called by the next update;
    // the count staying at four shows there is none.
    Platform::DeferredDeletion::Flush();
    timer->Update();
    EXPECT_EQ(Lines().size(), 4u);
}

TEST_F(StateManagerTest, StateChangesAreLoggedWhenAsked) {
    Platform::LogCapture capture;
    machine.SwitchToState<IdleState>();
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Info, "Change state "));
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Info, "IdleState"));
    capture.Clear();
    machine.SetIsSendLogs(false);
    machine.SwitchToState<WalkState>();
    EXPECT_TRUE(capture.Lines().empty());
}

// One way of leaving a HandingOverState, with the whole journal expected after the flush and one
// more tick.
struct HandOverCase {
    const char* what;
    bool byDispose; // the machine's Dispose() rather than a switch leaves the state
    std::vector<std::string> lines;
};

// Every state that was initialized is disposed once; the one the caller asked for is current and
// the only one listening, also after the retired states are freed.
TEST_F(StateManagerTest, ASwitchFromInsideDisposeLeavesTheMachineConsistent) {
    // In the first row the nested ListeningState starts while the old state is being left, so the
    // outer switch has to dispose it before it starts the one the caller asked for. That gives two
    // "init listening" lines but one "tick listening". In the second row nothing remains to hear
    // the tick.
    const std::vector<HandOverCase> cases = {
        {"a switch leaves it",
         false,
         {"init handing over", "dispose handing over", "init listening", "handed over", "dispose listening",
          "init listening", "tick listening"}},
        {"the machine's Dispose() leaves it",
         true,
         {"init handing over", "dispose handing over", "init listening", "handed over", "dispose listening"}},
    };
    for (const HandOverCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Leaves the state of the previous row; the line this writes is dropped by the clear that
        // follows.
        machine.Dispose();
        Lines().clear();
        machine.SwitchToState(std::make_unique<HandingOverState>());
        if (c.byDispose) {
            machine.Dispose();
            EXPECT_EQ(machine.Current(), nullptr);
        } else {
            auto asked = std::make_unique<ListeningState>();
            // Both listening states have the same name, so only the address tells the requested
            // one from the nested one. It is taken before ownership moves to the machine.
            TestState* const expected = asked.get();
            machine.SwitchToState(std::move(asked));
            EXPECT_EQ(machine.Current(), expected);
        }
        Platform::DeferredDeletion::Flush();
        clock->Advance(0.1);
        timer->Update();
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(StateManagerTest, AStateWhoseDisposeThrowsStaysCurrent) {
    machine.SwitchToState(std::make_unique<StubbornState>());
    TestState* const stubborn = machine.Current();
    EXPECT_THROW(machine.SwitchToState(std::make_unique<IdleState>()), std::runtime_error);
    EXPECT_EQ(machine.Current(), stubborn);
    // Had the failed switch retired the state, it would be freed here, and the next switch would
    // dispose a dead object.
    Platform::DeferredDeletion::Flush();
    machine.SwitchToState(std::make_unique<IdleState>());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"init stubborn", "dispose stubborn", "dispose stubborn",
                                                 "init idle"}));
}

} // namespace
