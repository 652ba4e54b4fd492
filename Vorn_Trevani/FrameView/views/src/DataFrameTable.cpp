#include "VornTrevani/FrameViewViews/DataFrameTable.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameNotifications.h"
#include "VornTrevani/FrameView/FrameViewNotifications.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

std::optional<QFont> cellFont(const DataFrameSettings& settings)
{
    // Qt sizes fonts in points of 1/72 inch; the settings give them at 96 dpi.
    const double pointSize = settings.fontSize * 0.75;
    QFont font;
    switch (settings.font) {
    case FontType::mono: font = QFontDatabase::systemFont(QFontDatabase::FixedFont); break;
    case FontType::system: font = QApplication::font(); break;
    case FontType::timesNewRoman:
    case FontType::calibri: {
        const QString family = settings.font == FontType::calibri ? QStringLiteral("Calibri") : QStringLiteral("Times New Roman");
        if (!QFontDatabase::hasFamily(family))
            return std::nullopt;
        font = QFont(family);
        break;
    }
    }
    if (pointSize > 0)
        font.setPointSizeF(pointSize);
    return font;
}

DataFrameTable::DataFrameTable(DataFrame& frame, PreviewTableFeature features, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_features(features)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new QWidget(this);
    layout->addWidget(m_placeholder);
    m_loadingOverlay = new LoadingOverlayView(this);
    applySettings(dataFrame().settings);
    refresh();

    subscribeToFrame(FrameControllerNotifications::dataFramePreviewDidUpdate(),
        [this](const Notification&) { refresh(); });
    subscribeToFrame(FrameViewNotifications::dataFrameSettingsDidChange(),
        [this](const Notification& notification) {
            if (const auto settings = notification.value<DataFrameSettings>(QStringLiteral("settings")))
                applySettings(*settings);
            refresh();
        });
    subscribeToFrame(FrameControllerNotifications::dataFrameLoadingDidChange(),
        [this](const Notification& notification) {
            const bool loading = notification.value<bool>(QStringLiteral("isLoadingPreview")).value_or(false);
            m_loadingOverlay->setVisible(loading);
            if (loading)
                m_loadingOverlay->raise();
        });
}

DataFrameTable::~DataFrameTable() = default;

UndoManager* DataFrameTable::undoManager() const
{
    Document* document = dataFrame().document();
    return document ? &document->undoManager() : nullptr;
}

void DataFrameTable::applySettings(const DataFrameSettings& settings)
{
    const auto font = cellFont(settings);
    // A font the system lacks keeps the table as it is.
    if (!font)
        return;
    m_font = std::make_pair(*font, settings.columnsWidth);
    if (m_controller)
        m_controller->setCellFont(*font, settings.columnsWidth);
}

void DataFrameTable::refresh()
{
    if (m_controller) {
        m_controller->reload(dataFrame());
        return;
    }
    m_controller = PreviewTableController::make(dataFrame(), m_features, this);
    if (!m_controller)
        return;
    m_controller->delegate = this;
    layout()->replaceWidget(m_placeholder, m_controller.get());
    m_placeholder->hide();
    m_loadingOverlay->raise();
    if (m_font)
        m_controller->setCellFont(m_font->first, m_font->second);
}

void DataFrameTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_loadingOverlay->setGeometry(rect());
}

bool DataFrameTable::accepts(const PreviewTableController& controller, const Uuid& frameId)
{
    if (&controller == m_controller.get() && frameId == dataFrame().id())
        return true;
    previewTableBeep();
    return false;
}

void DataFrameTable::withSelectionUndo(const std::function<void(UndoManager*)>& change)
{
    UndoManager* undo = undoManager();
    if (!undo || !m_controller) {
        change(undo);
        return;
    }
    // One entry: undo takes the step back, then the selection shown before it.
    undo->beginUndoGrouping();
    registerSelectionUndo(*undo, m_controller->viewState().current);
    change(undo);
    undo->endUndoGrouping();
}

void DataFrameTable::registerSelectionUndo(UndoManager& undoManager, PreviewTableState state)
{
    QPointer<DataFrameTable> self(this);
    undoManager.registerUndo(this, [self, &undoManager, state] {
        if (!self || !self->m_controller)
            return;
        TableGrid& grid = *self->m_controller->tableGrid();
        const PreviewTableState now {{}, self->m_controller->selectedColumns(grid), self->m_controller->selectedRows(grid)};
        self->m_controller->setSelectedColumns(grid, state.selectedColumns);
        self->m_controller->setSelectedRows(grid, state.selectedRows);
        grid.setNeedsDisplayEverywhere();
        self->registerSelectionUndo(undoManager, now);
    });
}

void DataFrameTable::previewTableRenameColumn(PreviewTableController& controller, const Uuid& frameId,
    const std::string& oldName, const std::string& newName)
{
    if (accepts(controller, frameId))
        withSelectionUndo([&](UndoManager* undo) { renameColumn(dataFrame(), oldName, newName, undo); });
}

void DataFrameTable::previewTableDeleteColumns(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names)
{
    if (accepts(controller, frameId))
        withSelectionUndo([&](UndoManager* undo) { deleteColumns(dataFrame(), names, undo); });
}

void DataFrameTable::previewTableReorderColumns(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names)
{
    if (!accepts(controller, frameId))
        return;
    withSelectionUndo([&](UndoManager* undo) {
        dataFrame().prioritizeColumns(names);
        addTransforms(dataFrame(), {AnyTransform(ReorderColumnsTransform(names))}, undo);
    });
}

void DataFrameTable::previewTableCastColumns(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names, const CastableType& type)
{
    if (accepts(controller, frameId))
        withSelectionUndo([&](UndoManager* undo) { castColumns(dataFrame(), names, type, undo); });
}

void DataFrameTable::previewTableChangeText(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names, TextChange change)
{
    if (!accepts(controller, frameId))
        return;
    withSelectionUndo([&](UndoManager* undo) {
        switch (change) {
        case TextChange::trim: trimValues(dataFrame(), names, {}, undo); break;
        case TextChange::uppercase: uppercaseValues(dataFrame(), names, {}, undo); break;
        case TextChange::lowercase: lowercaseValues(dataFrame(), names, {}, undo); break;
        }
    });
}

void DataFrameTable::previewTableDuplicateColumns(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names)
{
    if (!accepts(controller, frameId))
        return;
    if (!dataFrame().schema) {
        previewTableBeep();
        return;
    }
    withSelectionUndo([&](UndoManager* undo) { duplicateColumns(dataFrame(), names, undo); });
}

void DataFrameTable::previewTableSplitColumn(PreviewTableController& controller, const Uuid& frameId, const std::string& name)
{
    Document* document = dataFrame().document();
    if (!accepts(controller, frameId) || !document)
        return;
    SplitColumnItem item;
    item.frameId = frameId;
    item.column = name;
    document->sheetsManager()->setSheetSplitColumnItem(item);
}

void DataFrameTable::previewTableInsertColumn(PreviewTableController& controller, const Uuid& frameId, int64_t)
{
    // Writing a new column comes with the column editor; until then the
    // request is refused audibly rather than silently.
    if (accepts(controller, frameId))
        previewTableBeep();
}

void DataFrameTable::previewTableSortColumns(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names, std::optional<SortOrder> order)
{
    Document* document = dataFrame().document();
    if (!accepts(controller, frameId))
        return;
    if (!order) {
        if (!document)
            return;
        SortByItem item;
        item.frameId = dataFrame().id();
        item.columns = names;
        document->sheetsManager()->setSheetSortByItem(item);
        return;
    }
    std::vector<FrameSortDescriptor> descriptors;
    for (const std::string& name : names)
        descriptors.emplace_back(name, *order);
    withSelectionUndo([&](UndoManager* undo) { addSort(dataFrame(), descriptors, undo); });
}

void DataFrameTable::previewTableGroupBy(PreviewTableController&, const std::vector<std::string>& names)
{
    if (Document* document = dataFrame().document()) {
        GroupByItem item;
        item.frameId = dataFrame().id();
        item.columns = names;
        document->sheetsManager()->setSheetGroupByItem(item);
    }
}

void DataFrameTable::previewTableDropDuplicates(PreviewTableController& controller, const Uuid& frameId,
    const std::vector<std::string>& names, DropDuplicatesKeepOption keep)
{
    if (accepts(controller, frameId))
        withSelectionUndo([&](UndoManager* undo) { dropDuplicates(dataFrame(), names, keep, undo); });
}

void DataFrameTable::previewTableBeep()
{
    if (Document* document = dataFrame().document())
        if (document->services().beep)
            document->services().beep();
}

} // namespace vorn
