#pragma once
// The undo manager of the Qt layer: the core's vorn::UndoManager, with its
// semantics unchanged (a registration during undo becomes the redo action and
// during redo an undo action again; groups undo as one action in reverse
// order; named actions), published as properties with change signals so
// menus and buttons follow it.
//
// Core editing operations take the core manager (core()); registrations made
// there are observed too, and so are undo and redo run on the core manager:
// actionRecorded(), didUndo() and didRedo() follow every change of the
// stacks, whichever object it went through (a document counts its unsaved
// changes from them).
//
// Scopes: every document and every editor with an undo stack of its own owns
// one manager; forScope() finds or makes the manager of a scope object, which
// owns it (it is destroyed with the scope).
//
// Main thread only.

#include <VornCore/Foundation/UndoManager.h>

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace vorn {

class ObservableUndoManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(bool canRedo READ canRedo NOTIFY canRedoChanged)
    Q_PROPERTY(QString undoActionName READ undoActionName NOTIFY undoActionNameChanged)
    Q_PROPERTY(QString redoActionName READ redoActionName NOTIFY redoActionNameChanged)

public:
    using Handler = std::function<void()>;

    explicit ObservableUndoManager(QObject* parent = nullptr);
    ~ObservableUndoManager() override;

    // The manager of `scope`, made on first request as a child of the scope.
    static ObservableUndoManager* forScope(QObject* scope);

    [[nodiscard]] UndoManager& core() noexcept { return m_core; }

    // `target` identifies the action's owner for removeAllActions(target).
    void registerUndo(const void* target, Handler handler);
    // As above; the target's actions are removed when it is destroyed, so a
    // handler never runs for a target that is gone.
    void registerUndo(QObject* target, Handler handler);

    void beginUndoGrouping() { m_core.beginUndoGrouping(); }
    void endUndoGrouping() { m_core.endUndoGrouping(); }
    [[nodiscard]] int groupingLevel() const noexcept { return m_core.groupingLevel(); }

    void setActionName(const QString& name) { m_core.setActionName(name.toStdString()); }

    [[nodiscard]] bool canUndo() const noexcept { return m_core.canUndo(); }
    [[nodiscard]] bool canRedo() const noexcept { return m_core.canRedo(); }
    [[nodiscard]] QString undoActionName() const { return QString::fromStdString(m_core.undoActionName()); }
    [[nodiscard]] QString redoActionName() const { return QString::fromStdString(m_core.redoActionName()); }
    // "Undo" or "Undo <name>"; likewise for redo. Menu titles of Edit.
    [[nodiscard]] QString undoMenuItemTitle() const;
    [[nodiscard]] QString redoMenuItemTitle() const;

    [[nodiscard]] bool isUndoing() const noexcept { return m_core.isUndoing(); }
    [[nodiscard]] bool isRedoing() const noexcept { return m_core.isRedoing(); }

    void undo();
    void redo();

    void disableUndoRegistration() { m_core.disableUndoRegistration(); }
    void enableUndoRegistration() { m_core.enableUndoRegistration(); }
    [[nodiscard]] bool isUndoRegistrationEnabled() const noexcept { return m_core.isUndoRegistrationEnabled(); }

    void removeAllActions() { m_core.removeAllActions(); }
    void removeAllActions(const void* target) { m_core.removeAllActions(target); }

signals:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void undoActionNameChanged(const QString& name);
    void redoActionNameChanged(const QString& name);
    // A new undo action was recorded: a registration outside undo, redo and
    // open groups, or a group closed with registrations in it.
    void actionRecorded();
    // After an undo (redo) was performed.
    void didUndo();
    void didRedo();

private:
    void publishChanges();

    UndoManager m_core;
    QSet<const QObject*> m_watchedTargets;
    bool m_canUndo = false;
    bool m_canRedo = false;
    QString m_undoActionName;
    QString m_redoActionName;
};

} // namespace vorn
