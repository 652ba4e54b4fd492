/*
 * Drives the undo manager, the published value and the signal through small in-memory scenarios
 * and checks what a caller can observe. Most undo cases go through a counter whose inverse is
 * again an increment, so one code path fills the undo stack, then the redo stack, then the undo
 * stack again. Other cases register bare lambdas to look at ordering or at handlers without an
 * inverse. Handlers hold raw pointers or references to locals, so every undo or redo call has to
 * happen while those locals are alive.
 */
#include "VornCore/Foundation/Signal.h"
#include "VornCore/Foundation/UndoManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace vorn;

namespace {

// A counter whose increments register their own inverse, as model edits do.
struct Counter {
    int value = 0;
    // With delta 5 the handler calls add(-5, undo), and that call registers add(5, undo) in turn,
    // which the manager keeps as the redo. A null undo changes the value and records nothing. Both
    // captured pointers must still be valid when the handler runs.
    void add(int delta, UndoManager* undo)
    {
        value += delta;
        if (undo)
            undo->registerUndo(this, [this, delta, undo] { add(-delta, undo); });
    }
};

} // namespace

TEST(UndoManager, RegistrationDuringUndoBecomesRedoAndBack)
{
    UndoManager undo;
    Counter counter;
    counter.add(5, &undo);
    counter.add(2, &undo);
    EXPECT_EQ(counter.value, 7);
    // The newest action goes first: 7 - 2 = 5, and the next undo gives 5 - 5 = 0.
    undo.undo();
    EXPECT_EQ(counter.value, 5);
    EXPECT_TRUE(undo.canRedo());
    undo.undo();
    EXPECT_EQ(counter.value, 0);
    undo.redo();
    EXPECT_EQ(counter.value, 5);
    undo.redo();
    EXPECT_EQ(counter.value, 7);
    EXPECT_FALSE(undo.canRedo());
    // The redo ran add(2) again, which registered add(-2) as an ordinary undo, so the round trip
    // can go on from 7 to 5.
    undo.undo();
    EXPECT_EQ(counter.value, 5);
}

TEST(UndoManager, ActionThatRegistersNothingLeavesNothingToRedo)
{
    UndoManager undo;
    std::string name = "new";
    // The handler assigns directly and registers no inverse, so running it empties the undo stack
    // without filling the redo stack.
    undo.registerUndo(&name, [&] { name = "old"; });
    undo.undo();
    EXPECT_EQ(name, "old");
    EXPECT_FALSE(undo.canRedo());
    EXPECT_FALSE(undo.canUndo());
}

TEST(UndoManager, NewRegistrationClearsRedo)
{
    UndoManager undo;
    Counter counter;
    counter.add(1, &undo);
    undo.undo();
    ASSERT_TRUE(undo.canRedo());
    // A registration made outside an undo or redo starts a new line of history, so the undone
    // add(1) can no longer be redone.
    counter.add(3, &undo);
    EXPECT_FALSE(undo.canRedo());
}

TEST(UndoManager, GroupIsOneActionUndoneInReverseOrder)
{
    UndoManager undo;
    std::vector<int> order;
    undo.beginUndoGrouping();
    undo.registerUndo(nullptr, [&] { order.push_back(1); });
    undo.registerUndo(nullptr, [&] { order.push_back(2); });
    undo.setActionName("Add Steps");
    undo.endUndoGrouping();
    EXPECT_EQ(undo.undoCount(), 1u);
    EXPECT_EQ(undo.undoActionName(), "Add Steps");
    undo.undo();
    // The handler registered last runs first, so each one finds the state that its own edit left
    // behind.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST(UndoManager, RedoOfAGroupRestoresTheOriginalState)
{
    UndoManager undo;
    Counter a, b;
    undo.beginUndoGrouping();
    a.add(1, &undo);
    b.add(10, &undo);
    undo.endUndoGrouping();
    // This runs b.add(-10) and then a.add(-1). Their inverses are collected as one redo action, so
    // a single redo brings back both 1 and 10.
    undo.undo();
    EXPECT_EQ(a.value + b.value, 0);
    undo.redo();
    EXPECT_EQ(a.value, 1);
    EXPECT_EQ(b.value, 10);
    undo.undo();
    EXPECT_EQ(a.value + b.value, 0);
}

TEST(UndoManager, DisabledRegistrationAndRemovalByTarget)
{
    UndoManager undo;
    Counter a, b;
    undo.disableUndoRegistration();
    // Only the recording is switched off; the value still becomes 1.
    a.add(1, &undo);
    undo.enableUndoRegistration();
    EXPECT_FALSE(undo.canUndo());
    a.add(1, &undo);
    b.add(1, &undo);
    undo.removeAllActions(&a);
    EXPECT_EQ(undo.undoCount(), 1u);
    undo.undo();
    // Neither increment of a can be undone, the first because it was never recorded and the second
    // because it was removed by target. The one undo therefore reaches b alone.
    EXPECT_EQ(a.value, 2);
    EXPECT_EQ(b.value, 0);
}

TEST(UndoManager, ChangeHandlerRunsWhenTheStacksChangeButNotWhileCollecting)
{
    UndoManager undo;
    Counter counter;
    int changes = 0;
    undo.setChangeHandler([&] { ++changes; });

    counter.add(1, &undo);
    EXPECT_EQ(changes, 1);

    undo.beginUndoGrouping();
    counter.add(1, &undo);
    counter.add(1, &undo);
    EXPECT_EQ(changes, 1) << "registrations inside an open group are only collected";
    // Naming an open group is silent too; the name shows up with the single change told when the
    // group closes.
    undo.setActionName("Add Twice");
    EXPECT_EQ(changes, 1);
    undo.endUndoGrouping();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(undo.undoActionName(), "Add Twice");

    undo.undo(); // its handlers register the redo: one change, at the end
    EXPECT_EQ(changes, 3);
    EXPECT_TRUE(undo.canRedo());

    // With no group open, a rename is told at once. The first add is still on the undo stack here,
    // as only the group was undone.
    undo.setActionName("Renamed");
    EXPECT_EQ(changes, 4);
    undo.removeAllActions();
    EXPECT_EQ(changes, 5);
    undo.undo(); // nothing to undo: no change
    EXPECT_EQ(changes, 5);
}

TEST(UndoManager, ChangeHandlerIsToldWhetherAnActionWasRecordedUndoneOrRedone)
{
    using Change = UndoManager::Change;
    UndoManager undo;
    Counter counter;
    std::vector<Change> told;
    // The handler asks for the kind of change while it is being called, so the manager has to set
    // it before calling.
    undo.setChangeHandler([&] { told.push_back(undo.lastChange()); });

    counter.add(1, &undo);
    undo.beginUndoGrouping();
    counter.add(1, &undo);
    counter.add(1, &undo);
    undo.endUndoGrouping();
    undo.beginUndoGrouping();
    undo.endUndoGrouping(); // an empty group records nothing and tells nothing
    undo.setActionName("Add");
    undo.undo(); // the redo its handler registers is part of the undo
    undo.redo();
    undo.removeAllActions(&counter);
    // In order: the single add, the closed group, the rename, the undo, the redo and the removal
    // by target. Rename and removal both count as other.
    EXPECT_EQ(told, (std::vector<Change>{Change::recorded, Change::recorded, Change::other, Change::undone,
                        Change::redone, Change::other}));
}

TEST(Signal, PublishedDeliversCurrentThenNewValuesUntilDisconnected)
{
    Published<int> value(1);
    std::vector<int> seen;
    int willChange = 0;
    // Subscribing delivers the current value 1 at once, which is why it comes first in the list; 3
    // is set after the disconnect and never arrives.
    auto connection = value.subscribe([&](const int& v) { seen.push_back(v); });
    value.set(2, [&] { ++willChange; });
    connection.reset();
    value.set(3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(willChange, 1);
}

TEST(Signal, SlotMayDisconnectItselfWhileEmitting)
{
    Signal<> signal;
    int calls = 0;
    // Declared before connecting so that the slot can capture it by reference and drop its own
    // connection in the middle of an emission.
    Connection connection;
    connection = signal.connect([&] {
        ++calls;
        connection.reset();
    });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 1);
}

TEST(UndoManager, ALimitOfLevelsDropsTheOldestActions)
{
    UndoManager undo;
    Counter counter;
    // The third add pushes out the first, so two undos take 3 down to 1 and the third undo finds
    // nothing to run.
    undo.setLevelsOfUndo(2);
    for (int i = 0; i < 3; ++i)
        counter.add(1, &undo);
    EXPECT_EQ(undo.undoCount(), 2u);
    undo.undo();
    undo.undo();
    undo.undo();
    EXPECT_EQ(counter.value, 1) << "the first change is no longer undone";
    undo.redo();
    EXPECT_EQ(undo.undoCount(), 1u);
}
