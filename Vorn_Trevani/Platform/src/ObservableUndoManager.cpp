/*
 * Wraps an undo manager core and turns its changes into Qt signals. Registrations, undo and redo
 * are passed to m_core, whose change handler calls publishChanges to compare the current state
 * with the cached one and emit what differs.
 */
#include "VornTrevani/Platform/ObservableUndoManager.h"

namespace vorn {

namespace {

const QString scopedManagerName = QStringLiteral("scopedUndoManager");

} // namespace

ObservableUndoManager::ObservableUndoManager(QObject* parent)
    : QObject(parent)
{
    m_core.setChangeHandler([this] { publishChanges(); });
}

ObservableUndoManager::~ObservableUndoManager() = default;

ObservableUndoManager* ObservableUndoManager::forScope(QObject* scope)
{
    if (!scope)
        return nullptr;
    // Only direct children are searched, so the manager of a nested scope is not mistaken for this
    // one's. The object name sets it apart from other undo managers the scope may own.
    if (auto* existing = scope->findChild<ObservableUndoManager*>(scopedManagerName, Qt::FindDirectChildrenOnly))
        return existing;
    auto* made = new ObservableUndoManager(scope);
    made->setObjectName(scopedManagerName);
    return made;
}

void ObservableUndoManager::registerUndo(const void* target, Handler handler)
{
    m_core.registerUndo(target, std::move(handler));
}

void ObservableUndoManager::registerUndo(QObject* target, Handler handler)
{
    // One destroyed() connection per target is enough, because it drops all of that target's
    // actions. The address must leave the set at that moment, or a new object allocated at the
    // same place would go unwatched.
    if (target && !m_watchedTargets.contains(target)) {
        m_watchedTargets.insert(target);
        connect(target, &QObject::destroyed, this, [this, target] {
            m_watchedTargets.remove(target);
            m_core.removeAllActions(target);
        });
    }
    m_core.registerUndo(target, std::move(handler));
}

QString ObservableUndoManager::undoMenuItemTitle() const
{
    const QString name = undoActionName();
    return name.isEmpty() ? tr("Undo") : tr("Undo %1").arg(name);
}

QString ObservableUndoManager::redoMenuItemTitle() const
{
    const QString name = redoActionName();
    return name.isEmpty() ? tr("Redo") : tr("Redo %1").arg(name);
}

void ObservableUndoManager::undo()
{
    // A call made while an undo or redo is running is ignored, so a handler cannot start a nested
    // one.
    if (!canUndo() || isUndoing() || isRedoing())
        return;
    m_core.undo();
}

void ObservableUndoManager::redo()
{
    if (!canRedo() || isUndoing() || isRedoing())
        return;
    m_core.redo();
}

void ObservableUndoManager::publishChanges()
{
    // Every property is compared with what observers last saw, so each
    // signal fires only for a real change.
    const bool undoable = canUndo();
    const bool redoable = canRedo();
    const QString undoName = undoActionName();
    const QString redoName = redoActionName();
    // The cache is updated before the signal, so a slot that causes another change is compared
    // with the new state. When canUndo goes from false to true this fires once, and further
    // recorded actions leave it silent.
    if (undoable != m_canUndo) {
        m_canUndo = undoable;
        emit canUndoChanged(undoable);
    }
    if (redoable != m_canRedo) {
        m_canRedo = redoable;
        emit canRedoChanged(redoable);
    }
    if (undoName != m_undoActionName) {
        m_undoActionName = undoName;
        emit undoActionNameChanged(undoName);
    }
    if (redoName != m_redoActionName) {
        m_redoActionName = redoName;
        emit redoActionNameChanged(redoName);
    }
    // These events come after the property signals, so their slots find the cached values updated.
    // They fire even when no property differs.
    switch (m_core.lastChange()) {
    case UndoManager::Change::recorded: emit actionRecorded(); break;
    case UndoManager::Change::undone: emit didUndo(); break;
    case UndoManager::Change::redone: emit didRedo(); break;
    case UndoManager::Change::other: break;
    }
}

} // namespace vorn
