#include "VornTrevani/FrameViewViews/DataFrameView.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"
#include "VornTrevani/FrameViewViews/DataFrameFooterView.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/PreviewTableController.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/PipelineViews/ActivityNotificationOverlay.h"

#include "VornEditor/Views/PillTextView.h"

#include <QPointer>
#include <QVBoxLayout>

#include <functional>

namespace vorn {

QString DataFrameView::splitIdentifier(const DataFrame& frame, ContainerType containerType)
{
    return QString::fromStdString(frame.id().toString()).toUpper() + QStringLiteral("-utilityArea-")
        + containerTypeName(containerType);
}

int DataFrameView::headerHeight(ContainerType containerType)
{
    return containerType == ContainerType::Canvas ? 56 : 28;
}

DataFrameView::DataFrameView(DataFrame& frame, ContainerType containerType, PreviewTableFeature features,
    bool autoFocus, QWidget* parent, UndoManager* undoScope)
    : DataFrameWidget(frame, parent)
    , m_containerType(containerType)
    , m_splitId(splitIdentifier(frame, containerType))
{
    setObjectName(QStringLiteral("DataFrameView"));
    m_header = new DataFrameHeaderView(frame, containerType, this);
    m_header->setFixedHeight(headerHeight(containerType));
    m_body = new DataFrameBody(frame, containerType, features, autoFocus,
        undoScope ? *undoScope : document().undoManager(), this);
    m_footer = new DataFrameFooterView(frame, m_splitId, this);
    connect(m_footer, &DataFrameFooterView::rowLimitChanged, this, [this] {
        if (const auto controller = DataFrameController::existing(document(), dataFrame().id()))
            controller->computeFrame(true);
    });

    CollapsibleSplitViewOptions options;
    options.id = m_splitId;
    options.side = CollapsableSide::bottom;
    options.dividerSize = 28;
    options.minimumMainThickness = 100;
    options.minimumCollapsibleThickness = 100;
    options.canCollapseDragging = true;
    options.showDividerOnCollapse = true;
    options.defaultHeightRatio = 0.3;
    options.initiallyCollapsed = true;
    QPointer<DataFrameView> self(this);
    options.onCollapse = [self](bool isCollapsed) {
        if (self)
            self->editorAreaDidCollapse(isCollapsed);
    };
    // Most frames are never queried by hand, and the area was a quarter of
    // making a view: it is made when it first opens.
    options.beforeExpanding = [self] {
        if (self)
            self->makeEditorArea();
    };
    m_splitView = new CollapsibleSplitView(std::move(options), m_body, nullptr, m_footer, this);
    // The area starts collapsed whatever the footer's switch remembers; a
    // switch showing "on" over a closed editor would need two clicks to open it.
    m_footer->editorSwitch()->setActive(!m_splitView->isCollapsed());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(m_splitView, 1);

    setFocusProxy(m_body);
}

void DataFrameView::makeEditorArea()
{
    if (m_editorArea)
        return;
    m_editorArea = new DataFrameCollapsableArea(dataFrame());
    m_splitView->setCollapsibleView(m_editorArea);
    m_editorTextView = m_editorArea->findChild<editor::PillTextView*>();
    if (m_editorBodySetup)
        m_editorBodySetup(*m_editorArea->editorBody());
}

void DataFrameView::setEditorBodySetup(std::function<void(DataFrameEditorBody&)> setup)
{
    m_editorBodySetup = std::move(setup);
    if (m_editorArea && m_editorBodySetup)
        m_editorBodySetup(*m_editorArea->editorBody());
}

void DataFrameView::observeActivity()
{
    // The overlay follows the document's activity centre from its making;
    // only the tab host asks for one, so no other container shows tasks.
    if (!m_activityOverlay)
        m_activityOverlay = new ActivityNotificationOverlay(document(), this);
}

TableGrid* DataFrameView::shownTableGrid() const
{
    DataFrameTable* table = m_body->table();
    if (!table || m_body->shownContent() != table || !table->previewTableController())
        return nullptr;
    return table->previewTableController()->tableGrid();
}

bool DataFrameView::becomeFirstResponder()
{
    if (!window())
        return false;
    return m_body->becomeFirstResponder();
}

void DataFrameView::showEvent(QShowEvent* event)
{
    // The frame remembers one editor state for all its views, and a view is
    // made with its area shut (a page made again after an undo, another
    // host of the frame): the view in sight says what the menu toggles.
    dataFrame().showEditor = !m_splitView->isCollapsed();
    DataFrameWidget::showEvent(event);
}

void DataFrameView::editorAreaDidCollapse(bool isCollapsed)
{
    dataFrame().showEditor = !isCollapsed;
    if (isCollapsed) {
        m_body->becomeFirstResponder();
        document().services().track(QStringLiteral("Close VornSQL Editor Panel"));
        return;
    }
    if (m_editorTextView && window())
        m_editorTextView->setFocus(Qt::OtherFocusReason);
    document().services().track(QStringLiteral("Open VornSQL Editor Panel"));
}

} // namespace vorn
