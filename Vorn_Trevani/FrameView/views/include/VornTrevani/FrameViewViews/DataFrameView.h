#pragma once
// The one view through which a frame is shown: in a document tab, on the
// canvas, in the change history's detail pane and its timeline-edit preview
// (the ContainerType). Its header (56 pixels on the canvas, two lines; 28
// elsewhere) lies above a vertical split: the frame's body above, its footer
// as the divider, and below, collapsible, the query-editor area. The area
// always starts collapsed and is made when it first opens; opening or
// closing it writes the frame's showEditor and moves the keyboard focus
// into the editor or back to the body. The split answers
// "toggleCollapsibleView" for its own id only:
// "<FRAME UUID>-utilityArea-<Container>", so a frame in a tab and on the
// canvas has two independent editor areas.
//
// Main thread only. The frame (owned by the document) must outlive the view.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/FrameView/ContainerType.h"
#include "VornTrevani/FrameView/PreviewTableFeature.h"
#include "VornTrevani/FrameViewViews/DataFrameBody.h"
#include "VornTrevani/FrameViewViews/DataFrameHeaderView.h"

#include "VornEditor/Views/PillTextView.h"

#include <QPointer>

#include <functional>

namespace vorn {

class ActivityNotificationOverlay;
class CollapsibleSplitView;
class DataFrameCollapsableArea;
class DataFrameEditorBody;
class DataFrameFooterView;
class DocumentActivityCenterManager;
class TableGrid;
class UndoManager;

class DataFrameView : public DataFrameWidget {
    Q_OBJECT

public:
    // `undoScope` takes the steps of the frame's table: a page with an undo
    // stack of its own (the change history's) passes its stack; none: the
    // document's.
    DataFrameView(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, bool autoFocus = true,
        QWidget* parent = nullptr, UndoManager* undoScope = nullptr);
    DataFrameView(DataFrame& frame, ContainerType containerType, PreviewTableFeature features, QWidget* parent)
        : DataFrameView(frame, containerType, features, true, parent)
    {
    }

    [[nodiscard]] static QString splitIdentifier(const DataFrame& frame, ContainerType containerType);
    [[nodiscard]] static int headerHeight(ContainerType containerType);

    [[nodiscard]] ContainerType containerType() const noexcept { return m_containerType; }
    [[nodiscard]] const QString& splitId() const noexcept { return m_splitId; }
    [[nodiscard]] DataFrameHeaderView* header() const noexcept { return m_header; }
    [[nodiscard]] DataFrameBody* body() const noexcept { return m_body; }
    [[nodiscard]] DataFrameFooterView* footer() const noexcept { return m_footer; }
    // The query-editor area and its text: null until the area first opens.
    [[nodiscard]] DataFrameCollapsableArea* editorArea() const noexcept { return m_editorArea; }
    [[nodiscard]] CollapsibleSplitView* splitView() const noexcept { return m_splitView; }
    [[nodiscard]] editor::PillTextView* editorTextView() const noexcept { return m_editorTextView; }
    // Runs `setup` on the query editor's body, now if the area is made,
    // else once it is (a host that runs the queries its own way).
    void setEditorBodySetup(std::function<void(DataFrameEditorBody&)> setup);
    // The card of the document's checkpoints; it shows tasks only once a
    // host feeds it (observeActivity).
    [[nodiscard]] ActivityNotificationOverlay* activityOverlay() const noexcept { return m_activityOverlay; }

    // The grid of the frame's rows while the body shows them (not the
    // spinner nor the distributions): where the page's edit commands go.
    [[nodiscard]] TableGrid* shownTableGrid() const;

    // The tab host feeds the overlay from the document's activity centre.
    void observeActivity();
    bool becomeFirstResponder();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void makeEditorArea();
    void editorAreaDidCollapse(bool isCollapsed);

    ContainerType m_containerType;
    QString m_splitId;
    DataFrameHeaderView* m_header = nullptr;
    DataFrameBody* m_body = nullptr;
    DataFrameFooterView* m_footer = nullptr;
    DataFrameCollapsableArea* m_editorArea = nullptr;
    CollapsibleSplitView* m_splitView = nullptr;
    QPointer<editor::PillTextView> m_editorTextView;
    std::function<void(DataFrameEditorBody&)> m_editorBodySetup;
    ActivityNotificationOverlay* m_activityOverlay = nullptr;
};

} // namespace vorn
