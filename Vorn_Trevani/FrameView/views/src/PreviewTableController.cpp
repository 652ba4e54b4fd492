/*
 * Puts the preview table together: an adapter holding the frame's snapshot, the grid that shows
 * it, a relay and a menu builder for requests, and, with the matching feature, a dashed border
 * around a column being inserted. The order of construction matters, as each part takes the
 * earlier ones by pointer or reference, and the destructor takes the grid down first.
 * Notifications from elsewhere can select a column or jump to a row; they are matched by frame id.
 */
#include "VornTrevani/FrameViewViews/PreviewTableController.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/FrameView/InsertedColumnModel.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

std::unique_ptr<PreviewTableController> PreviewTableController::make(DataFrame& frame, PreviewTableFeature features,
    UndoManager* undoScope, QWidget* parent)
{
    // A frame that yields no snapshot gives no controller, so the constructor can count on having
    // one.
    auto snapshot = PreviewTableSnapshot::make(frame);
    if (!snapshot)
        return nullptr;
    return std::unique_ptr<PreviewTableController>(
        new PreviewTableController(frame, std::move(*snapshot), features, undoScope, parent));
}

PreviewTableController::PreviewTableController(DataFrame& frame, PreviewTableSnapshot snapshot,
    PreviewTableFeature features, UndoManager* undoScope, QWidget* parent)
    : QWidget(parent)
    , m_features(features)
{
    m_adapter = new PreviewTableModelAdapter(frame, std::move(snapshot), features, this);
    m_grid = new TableGrid(this, nullptr, m_adapter);
    m_grid->setObjectName(QStringLiteral("PreviewTableGrid"));
    m_grid->setAccessibleName(tr("Data Preview"));
    m_grid->contentView()->setAllowEditCellValue(m_features.contains(PreviewTableFeature::editCellValues));
    // Without a document the grid is given no undo manager here.
    if (Document* document = frame.document())
        m_grid->setUndoManager(document->observableUndoManager());
    m_adapter->show(*m_grid);
    m_requests = new PreviewTableRequestRelay(*m_adapter, *m_grid, features, undoScope, this);
    m_menus = new PreviewTableMenuBuilder(*m_adapter, *m_requests, *m_grid, features, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Without this feature m_insertedColumnBorder is never created, and placeInsertedColumnBorder
    // returns at once.
    if (m_features.contains(PreviewTableFeature::customColumnPreview)) {
        m_insertedColumnBorder = new DashedBorder(palette().color(QPalette::Active, QPalette::Highlight), true, 2, this);
        m_insertedColumnBorder->setObjectName(QStringLiteral("InsertedColumnBorder"));
        m_insertedColumnBorder->hide();
        connect(m_grid, &TableGrid::columnsLayoutChanged, this, &PreviewTableController::placeInsertedColumnBorder);
        // The cells' area changes with the window and with the scroll bars.
        m_grid->viewport()->installEventFilter(this);
    }

    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(NotificationNames::goToColumn(), this, [this](const Notification& n) { goToColumn(n.userInfo); });
    center.addObserver(NotificationNames::jumpToRow(), this, [this](const Notification& n) { jumpToRow(n.userInfo); });
}

PreviewTableController::~PreviewTableController()
{
    // The grid reads its model and asks its policy while it goes: it must
    // find neither half gone.
    m_grid->setModel(nullptr);
    // Taken off before the grid goes, so that no event of its viewport reaches eventFilter during
    // the teardown. Where no filter was installed, Qt ignores the call.
    m_grid->viewport()->removeEventFilter(this);
    // Deleted by hand because Qt deletes children in the order they were added, which would take
    // the adapter before the grid.
    delete m_grid;
}

void PreviewTableController::reload(DataFrame& frame)
{
    m_adapter->reload(frame);
}

void PreviewTableController::setCellFont(const QFont& font, double columnWidth)
{
    m_adapter->setCellFont(font, columnWidth);
}

void PreviewTableController::showInsertedColumn(InsertedColumnModel* inserted)
{
    // The adapter has to know the column first: the border is placed from what the adapter
    // reports. Null leaves no column and hides the border.
    m_adapter->showInsertedColumn(inserted);
    placeInsertedColumnBorder();
}

bool PreviewTableController::eventFilter(QObject* watched, QEvent* event)
{
    // Only watches; the event still goes on to the viewport.
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        placeInsertedColumnBorder();
    return QWidget::eventFilter(watched, event);
}

void PreviewTableController::placeInsertedColumnBorder()
{
    if (!m_insertedColumnBorder)
        return;
    const InsertedColumnModel* inserted = m_adapter->insertedColumn();
    const std::optional<int64_t> column = inserted ? inserted->insertedColumn() : std::nullopt;
    // The column's strip from the top of the grid, clipped to the cells in
    // view: it starts below the titles and after the row numbers.
    const QRectF strip = column ? m_grid->rectOfColumn(*column) : QRectF();
    const QRect cells = m_grid->viewport()->geometry();
    const double left = std::max(strip.left(), double(cells.left()));
    // QRect::right() is the last pixel inside, one short of the edge that QRectF::right() gives,
    // hence the 1. Cells from 40 with a width of 300 end at 340, so a strip from 280 to 380 is
    // shown from 280 to 340.
    const double right = std::min(strip.right(), double(cells.right() + 1));
    // A column scrolled wholly out of view leaves a width of zero or less, which hides the border.
    const bool shown = column && right - left > 0;
    m_insertedColumnBorder->showDashedBorder = shown;
    m_insertedColumnBorder->setVisible(shown);
    if (!shown)
        return;
    const QRectF area(left, cells.top(), right - left, cells.height());
    // The border is a child of this widget, not of the grid, so the area is moved by the grid's
    // position. Rounding goes outward, so no part of the strip is cut off.
    m_insertedColumnBorder->setGeometry(area.translated(m_grid->pos()).toAlignedRect());
    // Being the grid's sibling, it would be hidden if the grid were stacked above it.
    m_insertedColumnBorder->raise();
}

// ----- requests from elsewhere -----

void PreviewTableController::goToColumn(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant column = userInfo.value(QStringLiteral("column"));
    // Each controller hears every such notification, and only the one whose model has the id acts.
    // The column is named by text; an index is ignored.
    if (!id || *id != model().id() || column.typeId() != QMetaType::QString)
        return;
    const auto& names = model().columnNames();
    // Where names repeat, the first match is taken.
    const auto it = std::find(names.begin(), names.end(), column.toString().toStdString());
    if (it == names.end())
        return;
    // The place in the name list serves as the column index, and the empty second set leaves no
    // rows selected.
    m_grid->restoreSelection(IndexSet {int64_t(it - names.begin())}, {});
    m_grid->setFocus();
    m_grid->scrollSelectionToVisible(HorizontalEdge::left, VerticalEdge::top);
    m_grid->setNeedsDisplayEverywhere();
}

void PreviewTableController::jumpToRow(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant row = userInfo.value(NotificationKeys::rowNumber());
    // A whole number only: a text or a fraction is another type and says
    // nothing (converted, "abc" would read as row 0 and sound the alert).
    const int type = row.typeId();
    const bool whole = type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
        || type == QMetaType::ULongLong;
    if (!id || *id != model().id() || !whole)
        return;
    const int64_t number = row.toLongLong();
    // With 100 rows, 100 still goes to the grid, while 101 is dropped here without a sign.
    if (number > model().rowCount())
        return;
    m_grid->jumpToRow(number, true, true);
    m_grid->setFocus();
    m_grid->setNeedsDisplayEverywhere();
}

} // namespace vorn
