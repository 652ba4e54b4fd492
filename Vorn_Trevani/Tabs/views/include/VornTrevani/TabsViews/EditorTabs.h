#pragma once
// The tab strip: the scrolling row of tab views in the strip's own order
// (that of the manager's tabs, running ahead of it only while a tab is
// dragged), neighbours overlapping by one point. It keeps the selected tab in
// view (when it is selected, 300 ms after the tabs change, and when the strip
// is resized; scrolled in an animation, at once when the strip first shows),
// shows an overflow shadow at an edge beyond which tabs are hidden, and
// reorders tabs by dragging (TabDragReorder; the new order goes to the
// manager 0.4 s after the drag ends). It also accepts change-history nodes
// dropped on it, also over a tab: a copy of the dragged frame opens in a tab.
//
// The row moves in animations: when a tab opens or closes (0.2 s, easing
// out: an opened tab slides in from 14 points to its left while fading in,
// a closed one fades out, the others move to their new places), when a
// dragged tab passes a neighbour (the neighbour moves over) and when a drag
// ends (the dragged tab glides into its place in 0.25 s). The selected tab
// draws above its neighbours, a dragged one above all, a pressed one above
// the idle ones.
//
// When it scrolls a tab into view, the row stops with a whole tab at its
// leading edge, beside the canvas button: a tab cut there read as covered by
// that button. Where the row's end would keep it from stopping there, the
// row reaches on past its last tab by the room it needs.
//
// Main thread only.

#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/Tabs/TabDragReorder.h"

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QEasingCurve>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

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
    ~EditorTabs() override;

    // The tab views in the strip's order.
    [[nodiscard]] QList<EditorTabView*> tabViews() const;
    [[nodiscard]] EditorTabView* tabView(const Uuid& id) const;
    [[nodiscard]] const TabDragReorder& reorder() const noexcept { return m_reorder; }

    // A shadow at each edge beyond which tabs are hidden (the row scrolled
    // from its start, or reaching past the visible area's end).
    [[nodiscard]] bool showsLeadingShadow() const { return contentOffset() < 0; }
    [[nodiscard]] bool showsTrailingShadow() const { return contentTrailingOffset() > 0; }

    // The drop of a change-history node's data (a frame's JSON).
    bool dropChangeHistoryNode(const FlowDataFramePtr& copy);

    // A movement of the row: how long it takes and its easing.
    struct RowMotion {
        int durationMs;
        QEasingCurve::Type easing;
    };
    static constexpr RowMotion openOrClose{200, QEasingCurve::OutQuad};
    static constexpr RowMotion exchange{250, QEasingCurve::InOutQuad};
    static constexpr RowMotion dragEnd{250, QEasingCurve::InOutQuad};
    static constexpr RowMotion scrolling{250, QEasingCurve::InOutQuad};
    // How far to its left an opened tab starts its slide.
    static constexpr int insertionDistance = 14;

    // Whether a tab view is still moving or fading to its place.
    [[nodiscard]] bool isMoving(const EditorTabView* view) const;
    // The place of a tab in the row (without a drag offset), in the row's
    // coordinates; where it moves to.
    [[nodiscard]] QRect placeOf(const Uuid& id) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Motion;

    void tabsDidChange();
    void syncTabViews(const std::optional<RowMotion>& motion = std::nullopt);
    // `atOnce`: the tab that takes its place without moving (the dragged
    // one, which stays under the pointer while it passes a neighbour).
    void layoutRow(const std::optional<RowMotion>& motion = std::nullopt,
                   const std::optional<Uuid>& atOnce = std::nullopt);
    void moveTab(EditorTabView* view, const QRect& target, const std::optional<RowMotion>& motion);
    void fadeOut(EditorTabView* view);
    void restack();
    // Scrolls the least amount that shows the selected tab whole and leaves
    // no tab cut at the leading edge.
    void scrollSelectedTabIntoView(bool animated);
    // From an offset that shows `selected` whole: the start of the tab that
    // the offset would cut at the leading edge, when `selected` stays whole
    // there too; else the offset itself.
    [[nodiscard]] int wholeTabOffset(int offset, const QRect& selected) const;
    // The row as wide as its tabs, or as the room a scroll to `offset` needs.
    void fitRow(int offset);
    void dragMoved(const Uuid& id, double startX, double x);
    void dragReleased(const Uuid& id);
    void measure();
    void updateShadows();

    QPointer<Document> m_document;
    QPointer<DocumentTabBarManager> m_manager;
    std::function<void(const Uuid&)> m_rename;
    QWidget* m_row = nullptr;
    int m_rowExtent = 0; // of the tabs, without the room past them
    QWidget* m_leadingShadow = nullptr;
    QWidget* m_trailingShadow = nullptr;
    std::map<Uuid, EditorTabView*> m_views;
    std::map<Uuid, QRect> m_places;
    // The tab views moving or fading now, and the closed ones fading out.
    std::map<EditorTabView*, std::unique_ptr<Motion>> m_motions;
    std::set<EditorTabView*> m_entering; // opened, sliding in at the next layout
    std::optional<Uuid> m_shownSelection;
    QVariantAnimation* m_scroll = nullptr;
    TabDragReorder m_reorder;
    qsizetype m_lastTabCount = 0;
};

} // namespace vorn
