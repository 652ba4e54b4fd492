#include "VornTrevani/FrameViewViews/PreviewTableController.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

std::unique_ptr<PreviewTableController> PreviewTableController::make(DataFrame& frame, PreviewTableFeature features,
    UndoManager* undoScope, QWidget* parent)
{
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
    if (Document* document = frame.document())
        m_grid->setUndoManager(document->observableUndoManager());
    m_adapter->show(*m_grid);
    m_requests = new PreviewTableRequestRelay(*m_adapter, *m_grid, features, undoScope, this);
    m_menus = new PreviewTableMenuBuilder(*m_adapter, *m_requests, *m_grid, features, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(NotificationNames::goToColumn(), this, [this](const Notification& n) { goToColumn(n.userInfo); });
    center.addObserver(NotificationNames::jumpToRow(), this, [this](const Notification& n) { jumpToRow(n.userInfo); });
}

PreviewTableController::~PreviewTableController()
{
    // The grid reads its model and asks its policy while it goes: it must
    // find neither half gone.
    m_grid->setModel(nullptr);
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
    m_adapter->showInsertedColumn(inserted);
}

// ----- requests from elsewhere -----

void PreviewTableController::goToColumn(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant column = userInfo.value(QStringLiteral("column"));
    if (!id || *id != model().id() || column.typeId() != QMetaType::QString)
        return;
    const auto& names = model().columnNames();
    const auto it = std::find(names.begin(), names.end(), column.toString().toStdString());
    if (it == names.end())
        return;
    m_grid->restoreSelection(IndexSet {int64_t(it - names.begin())}, {});
    m_grid->setFocus();
    m_grid->scrollSelectionToVisible(HorizontalEdge::left, VerticalEdge::top);
    m_grid->setNeedsDisplayEverywhere();
}

void PreviewTableController::jumpToRow(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant row = userInfo.value(NotificationKeys::rowNumber());
    if (!id || *id != model().id() || !row.canConvert<qint64>())
        return;
    const int64_t number = row.toLongLong();
    if (number > model().rowCount())
        return;
    m_grid->jumpToRow(number, true, true);
    m_grid->setFocus();
    m_grid->setNeedsDisplayEverywhere();
}

} // namespace vorn
