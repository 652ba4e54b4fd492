/*
 * Opens the column and row panels over the active window and turns their answers into posted
 * requests for a frame. Each panel is created on the heap and deletes itself once hidden, so
 * nothing here keeps a pointer to it.
 */
#include "VornTrevani/SearchViews/SearchPanels.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentActions/ItemTabs.h"
#include "VornTrevani/SearchViews/GoToColumnPanel.h"
#include "VornTrevani/SearchViews/JumpToRowPanel.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace vorn {

void showGoToColumnPanel(Document& document, std::vector<FrameColumn> columns)
{
    auto* panel = new GoToColumnPanel(std::move(columns), SearchPanelConfiguration {}, QApplication::activeWindow());
    // The document is held weakly, as it may close while the panel is open.
    panel->onColumnSelected = [document = QPointer<Document>(&document)](const FrameColumn& column) {
        if (!document)
            return;
        if (DocumentItemPtr item = document->item(column.frameId))
            openItemsInTabs(*document, {item}, false);
        // Posted from the event loop's next turn, after the tab has been opened. The id and name
        // are copied because the column reference may be gone by then.
        QTimer::singleShot(0, [frameId = column.frameId, name = QString::fromStdString(column.column.name)] {
            postGoToColumn(frameId, name);
        });
    };
    QObject::connect(panel, &AbstractSearchPanel::panelDidHide, panel, &QObject::deleteLater);
    panel->showPanel();
}

void showJumpToRowPanel(Document&, DataFrame& frame)
{
    auto* panel = new JumpToRowPanel(SearchPanelConfiguration {}, QApplication::activeWindow());
    // Captures the id, not the frame, so the callback doesn't depend on the frame's lifetime.
    panel->onLineProvided = [frameId = frame.id()](int64_t row) { postJumpToRow(frameId, row); };
    QObject::connect(panel, &AbstractSearchPanel::panelDidHide, panel, &QObject::deleteLater);
    panel->showPanel();
}

} // namespace vorn
