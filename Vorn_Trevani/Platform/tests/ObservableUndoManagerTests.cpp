#include "VornTrevani/TestSupport/TestSupport.h"

#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;
using test::SignalRecorder;

namespace {

// A value whose changes register their inverse, as model edits do.
struct Counter {
    int value = 0;
    void add(int delta, ObservableUndoManager& undo)
    {
        value += delta;
        undo.registerUndo(this, [this, delta, &undo] { add(-delta, undo); });
    }
};

} // namespace

TEST(ObservableUndoManager, PublishesAvailabilityAndNamesAsTheyChange)
{
    ObservableUndoManager undo;
    Counter counter;
    SignalRecorder<bool> canUndo(&undo, &ObservableUndoManager::canUndoChanged);
    SignalRecorder<bool> canRedo(&undo, &ObservableUndoManager::canRedoChanged);
    SignalRecorder<QString> undoName(&undo, &ObservableUndoManager::undoActionNameChanged);
    SignalRecorder<QString> redoName(&undo, &ObservableUndoManager::redoActionNameChanged);

    counter.add(3, undo);
    undo.setActionName("Add Three");
    ASSERT_EQ(canUndo.count(), 1);
    EXPECT_TRUE(std::get<0>(canUndo.last()));
    ASSERT_EQ(undoName.count(), 1);
    EXPECT_EQ(std::get<0>(undoName.last()), "Add Three");
    EXPECT_EQ(undo.undoMenuItemTitle(), "Undo Add Three");
    EXPECT_EQ(undo.redoMenuItemTitle(), "Redo");

    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(canUndo.count(), 2);
    EXPECT_EQ(canRedo.count(), 1);
    EXPECT_EQ(undo.redoActionName(), "Add Three") << "the redo action keeps the undone action's name";
    EXPECT_EQ(redoName.count(), 1);

    undo.redo();
    EXPECT_EQ(counter.value, 3);
    EXPECT_EQ(undo.undoActionName(), "Add Three");
    EXPECT_EQ(canRedo.count(), 2);
    EXPECT_FALSE(std::get<0>(canRedo.last()));
}

TEST(ObservableUndoManager, RegistrationsMadeOnTheCoreManagerAreObserved)
{
    ObservableUndoManager undo;
    SignalRecorder<bool> canUndo(&undo, &ObservableUndoManager::canUndoChanged);
    SignalRecorder<> recorded(&undo, &ObservableUndoManager::actionRecorded);
    SignalRecorder<> didUndo(&undo, &ObservableUndoManager::didUndo);
    SignalRecorder<> didRedo(&undo, &ObservableUndoManager::didRedo);
    Counter counter;
    // Core editing operations take the core manager directly.
    undo.core().registerUndo(&counter, [&counter, &undo] { counter.add(1, undo); });
    EXPECT_EQ(canUndo.count(), 1);
    EXPECT_TRUE(undo.canUndo());
    EXPECT_EQ(recorded.count(), 1);

    // An undo or redo run on the core manager is announced like one run here.
    undo.core().undo();
    undo.core().redo();
    EXPECT_EQ(didUndo.count(), 1);
    EXPECT_EQ(didRedo.count(), 1);
    EXPECT_EQ(recorded.count(), 1) << "the registrations of undo and redo record no new action";
    undo.setActionName("Named");
    EXPECT_EQ(recorded.count(), 1);
}

TEST(ObservableUndoManager, GroupIsOneUndoAndSignalsOnlyWhenClosed)
{
    ObservableUndoManager undo;
    Counter counter;
    SignalRecorder<bool> canUndo(&undo, &ObservableUndoManager::canUndoChanged);
    SignalRecorder<> didUndo(&undo, &ObservableUndoManager::didUndo);

    undo.beginUndoGrouping();
    counter.add(1, undo);
    counter.add(10, undo);
    EXPECT_EQ(canUndo.count(), 0);
    undo.endUndoGrouping();
    EXPECT_EQ(canUndo.count(), 1);

    undo.undo();
    EXPECT_EQ(counter.value, 0);
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(didUndo.count(), 1);

    undo.undo(); // nothing left: no action, no signal
    EXPECT_EQ(didUndo.count(), 1);
}

TEST(ObservableUndoManager, ActionsOfADestroyedTargetAreRemoved)
{
    ObservableUndoManager undo;
    auto target = std::make_unique<QObject>();
    bool ran = false;
    undo.registerUndo(target.get(), [&ran] { ran = true; });
    SignalRecorder<bool> canUndo(&undo, &ObservableUndoManager::canUndoChanged);

    target.reset();
    EXPECT_FALSE(undo.canUndo());
    EXPECT_EQ(canUndo.count(), 1);
    undo.undo();
    EXPECT_FALSE(ran);
}

TEST(ObservableUndoManager, EachScopeHasItsOwnManagerOwnedByTheScope)
{
    auto document = std::make_unique<QObject>();
    QObject chart;
    ObservableUndoManager* documentUndo = ObservableUndoManager::forScope(document.get());
    ASSERT_NE(documentUndo, nullptr);
    EXPECT_EQ(ObservableUndoManager::forScope(document.get()), documentUndo);
    EXPECT_NE(ObservableUndoManager::forScope(&chart), documentUndo);
    EXPECT_EQ(ObservableUndoManager::forScope(nullptr), nullptr);

    SignalRecorder<QObject*> destroyed(documentUndo, &QObject::destroyed);
    document.reset();
    EXPECT_EQ(destroyed.count(), 1);
}
