#pragma once
// The tab strip: the scrolling row of tab views in the strip's own order
// (that of the manager's tabs, running ahead of it only while a tab is
// dragged), neighbours overlapping by one point. It keeps the selected tab in
// view (when it is selected, 300 ms after the tabs change, and when the strip
// is resized), shows an overflow shadow at an edge beyond which tabs are
// hidden, and reorders tabs by dragging (TabDragReorder; the new order goes
// to the manager 0.4 s after the drag ends). It also accepts change-history
// nodes dropped on it: a copy of the dragged frame opens in a tab.
//
// Main thread only.

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/Tabs/TabDragReorder.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QPointer>

#include <functional>
#include <map>

namespace vorn {

class Document;
class DocumentTabBarManager;
class EditorTabView;

class EditorTabs : public TrackableScrollArea {
    Q_OBJECT

public:
    static constexpr int scrollDelayMs = 300;
    static constexpr int clearDraggingDelayMs = 250;
    static constexpr int commitDelayMs = 400;
    // The pasteboard type of a node dragged out of a change history.
    static constexpr const char* changeHistoryNodeType = "com.vorntrevani.changeHistoryNode";

    EditorTabs(Document& document, DocumentTabBarManager& manager, std::function<void(const Uuid&)> rename,
               QWidget* parent = nullptr);

    // The tab views in the strip's order.
    [[nodiscard]] QList<EditorTabView*> tabViews() const;
    [[nodiscard]] EditorTabView* tabView(const Uuid& id) const;
    [[nodiscard]] const TabDragReorder& reorder() const noexcept { return m_reorder; }

    // A shadow at each edge beyond which tabs are hidden (the row scrolled
    // from its start, or reaching past the visible area's end).
    [[nodiscard]] bool showsLeadingShadow() const { return contentOffset() < 0; }
    [[nodiscard]] bool showsTrailingShadow() const { return contentTrailingOffset() > 0; }

    // Scrolls the least amount that shows the selected tab whole.
    void scrollSelectedTabIntoView();

    // The drop of a change-history node's data (a frame's JSON).
    bool dropChangeHistoryNode(const FlowDataFramePtr& copy);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void tabsDidChange();
    void syncTabViews();
    void layoutRow();
    void dragMoved(const Uuid& id, double startX, double x);
    void dragReleased(const Uuid& id);
    void measure();
    void updateShadows();

    QPointer<Document> m_document;
    QPointer<DocumentTabBarManager> m_manager;
    std::function<void(const Uuid&)> m_rename;
    QWidget* m_row = nullptr;
    QWidget* m_leadingShadow = nullptr;
    QWidget* m_trailingShadow = nullptr;
    std::map<Uuid, EditorTabView*> m_views;
    TabDragReorder m_reorder;
    qsizetype m_lastTabCount = 0;
};

} // namespace vorn
