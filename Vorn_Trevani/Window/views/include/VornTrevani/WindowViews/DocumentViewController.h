#pragma once
// The content of a document window: three panes side by side, the project
// sidebar (250–400 points, collapsed at first), the body (the tab bar over
// the page of the selected tab) and the inspector (250–400 points, collapsed
// at first). The panes' widths and collapsed states are kept per document in
// the user's settings under "DocumentViewController" + the document id
// (not when the program was started with "-ApplePersistenceIgnoreState").
//
// It also publishes the schemas of the document's frames to the code editors
// ("updateVornEditorSchemas", this controller as object), 0.1 s after the
// last name, preview or dictionary change of a frame (Document::frameStateChanged).
//
// Main thread only. Created by the window controller.

#include "VornTrevani/Document/DocumentItem.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <VornCore/Foundation/Uuid.h>

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <set>

class QSplitter;
class QVariantAnimation;

namespace vorn {

class Document;
class DocumentBodyView;
class DocumentInspectorViewController;
class DocumentWindowHost;
class SplitViewItem;

class DocumentViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int paneMinimumWidth = 250;
    static constexpr int paneMaximumWidth = 400;
    static constexpr int schemaDelayMs = 100;

    DocumentViewController(Document& document, DocumentWindowHost* host, QWidget* parent = nullptr);
    ~DocumentViewController() override;

    [[nodiscard]] Document* document() const;
    [[nodiscard]] DocumentBodyView* bodyView() const noexcept { return m_body; }
    [[nodiscard]] SplitViewItem* sidebarItem() const noexcept { return m_sidebarItem; }
    [[nodiscard]] SplitViewItem* inspectorItem() const noexcept { return m_inspectorItem; }
    // The inspector pane (its default content the frame inspector).
    [[nodiscard]] DocumentInspectorViewController* inspector() const noexcept { return m_inspector; }
    [[nodiscard]] QSplitter* splitter() const noexcept { return m_splitter; }

    // The settings key of the pane layout; empty when layout is not kept.
    [[nodiscard]] QString autosaveName() const;

    // Publishes the editor schemas now (the timer's action).
    void publishEditorSchemas();

private:
    void scheduleSchemaUpdate();
    void saveLayout();

    QPointer<Document> m_document;
    QSplitter* m_splitter = nullptr;
    DocumentBodyView* m_body = nullptr;
    SplitViewItem* m_sidebarItem = nullptr;
    SplitViewItem* m_inspectorItem = nullptr;
    DocumentInspectorViewController* m_inspector = nullptr;
    QTimer m_updateSchemasTimer;
};

// One collapsible side pane of the window's split view; the layout manager
// and the menus reach it weakly (DocumentLayoutManager::sidebarItem, …).
// While shut the pane is disabled, so that the keyboard never stops in it.
class SplitViewItem : public CollapsiblePane {
    Q_OBJECT
    Q_PROPERTY(bool isCollapsed READ isCollapsed WRITE setCollapsed NOTIFY collapsedChanged)

public:
    SplitViewItem(QSplitter& splitter, QWidget& pane, int preferredWidth, QObject* parent = nullptr);

    // While an animation runs, the state it is heading for.
    [[nodiscard]] bool isCollapsed() const override;
    void setCollapsed(bool collapsed) { setCollapsed(collapsed, false); }
    void setCollapsed(bool collapsed, bool animated) override;
    void toggle() { setCollapsed(!isCollapsed()); }
    [[nodiscard]] QWidget* pane() const noexcept { return m_pane; }
    // The pane's controls are enabled while it has a width, disabled (out
    // of the Tab chain and of what is read out) while it is shut.
    void followWidth();

signals:
    void collapsedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPaneWidth(int width);

    QPointer<QSplitter> m_splitter;
    QPointer<QWidget> m_pane;
    int m_preferredWidth = 0;
    QVariantAnimation* m_animation = nullptr;
    bool m_animatingToCollapsed = false;
    int m_paneMinimumWidth = 0;
};

} // namespace vorn
