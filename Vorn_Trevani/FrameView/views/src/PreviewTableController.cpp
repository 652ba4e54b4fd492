#include "VornTrevani/FrameViewViews/PreviewTableController.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/FrameView/TypedCellEditing.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/TableGrid/TypedCellEntry.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/TableGridViews/TableGridContentView.h"
#include "VornTrevani/TableGridViews/TableGridHeaderView.h"

#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vorn {

std::unique_ptr<PreviewTableController> PreviewTableController::make(DataFrame& frame, PreviewTableFeature features,
    QWidget* parent)
{
    auto model = PreviewTableModel::make(frame);
    if (!model)
        return nullptr;
    return std::unique_ptr<PreviewTableController>(new PreviewTableController(frame, std::move(*model), features, parent));
}

PreviewTableController::PreviewTableController(DataFrame& frame, PreviewTableModel model, PreviewTableFeature features,
    QWidget* parent)
    : QWidget(parent)
    , m_frame(&frame)
    , m_model(std::move(model))
    , m_features(features)
{
    m_cellFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_cellFont.setPointSizeF(12 * 0.75);
    m_grid = new TableGrid(this);
    m_grid->setObjectName(QStringLiteral("PreviewTableGrid"));
    m_grid->setAccessibleName(tr("Data Preview"));
    m_grid->setDelegate(this);
    m_grid->setDataSource(this);
    m_grid->contentView()->setAllowEditCellValue(m_features.contains(PreviewTableFeature::editCellValues));
    if (Document* document = frame.document())
        m_grid->setUndoManager(document->observableUndoManager());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    m_grid->reloadData();

    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(NotificationNames::goToColumn(), this, [this](const Notification& n) { goToColumn(n.userInfo); });
    center.addObserver(NotificationNames::jumpToRow(), this, [this](const Notification& n) { jumpToRow(n.userInfo); });
}

PreviewTableController::~PreviewTableController()
{
    // The grid asks its data source while it goes; it must not find us half gone.
    m_grid->setDataSource(nullptr);
    m_grid->setDelegate(nullptr);
}

void PreviewTableController::reload(DataFrame& frame)
{
    auto model = PreviewTableModel::make(frame);
    if (!model)
        return;
    m_frame = &frame;
    if (model->id() == m_model.id())
        m_state.carry(m_model.transforms().size(), m_model.columnNames(), model->transforms());
    else
        m_state.reset();
    if (!model->showsSameData(m_model)) {
        if (m_grid->contentView()->pendingValueReplacement()) {
            m_grid->contentView()->setPendingValueReplacement(std::nullopt);
            m_grid->contentView()->update();
        }
        m_pendingHeaderRenames.clear();
    }
    m_model = std::move(*model);
    m_grid->reloadData();
    m_grid->updateContentWidth();
}

void PreviewTableController::setCellFont(const QFont& font, double columnWidth)
{
    QPointer<PreviewTableController> self(this);
    // Later on the main loop, so a call made while the grid draws is safe.
    QTimer::singleShot(0, this, [self, font, columnWidth] {
        if (!self)
            return;
        self->m_cellFont = font;
        self->m_state.columnWidth = columnWidth;
        if (int64_t(self->m_state.current.columnWidths.size()) != self->m_model.columnCount())
            self->m_state.current.columnWidths.assign(size_t(self->m_model.columnCount()), columnWidth);
        self->m_grid->updateContentWidth();
        self->m_grid->setNeedsDisplayEverywhere();
    });
}

// ----- data source -----

Uuid PreviewTableController::dataSourceId(const TableGrid&) const
{
    return m_model.id();
}

QObject* PreviewTableController::document() const
{
    return m_frame ? m_frame->document() : nullptr;
}

int64_t PreviewTableController::numberOfRows(const TableGrid&) const
{
    return m_model.rowCount();
}

int64_t PreviewTableController::numberOfColumns(const TableGrid&) const
{
    return m_model.columnCount();
}

QVariant PreviewTableController::objectValue(const TableGrid&, int64_t column, int64_t row) const
{
    const auto text = m_model.text(column, row);
    return text ? QVariant(*text) : QVariant();
}

std::optional<TableGridCell> PreviewTableController::cell(const TableGrid&, int64_t column, int64_t row) const
{
    return TableGridCell(m_model.text(column, row), m_cellFont);
}

bool PreviewTableController::canSetObjectValue() const
{
    return m_features.contains(PreviewTableFeature::editCellValues);
}

void PreviewTableController::setObjectValue(TableGrid&, const QVariant& value, const IndexSet& columns, const IndexSet& rows)
{
    if (!canSetObjectValue() || columns.count() != 1 || rows.count() != 1)
        return;
    const int64_t column = columns.positions().front();
    const int64_t row = rows.positions().front();
    const auto names = m_model.columnNames();
    const auto types = m_model.columnTypes();
    if (column < 0 || column >= int64_t(names.size()) || column >= int64_t(types.size()))
        return;
    Document* owner = m_frame->document();
    UndoManager* undoManager = owner ? &owner->undoManager() : nullptr;
    const CastableType& type = types[size_t(column)];
    const std::optional<QString> current = m_model.text(column, row);
    if (value.typeId() != QMetaType::QString) {
        // The grid sends no value for "clear cell": the cell becomes NULL.
        convertCellToNull(column, row);
        return;
    }
    const QString text = value.toString();
    if (text == current.value_or(QString()))
        return;
    if (!applyTypedCellEdit(*m_frame, names[size_t(column)], type, cellValue(current, type), text, undoManager))
        discardPendingReplacement();
}

TableGridDateInputMode PreviewTableController::dateInputMode(const TableGrid&, int64_t column) const
{
    const auto types = m_model.columnTypes();
    if (column < 0 || column >= int64_t(types.size()))
        return TableGridDateInputMode::none;
    switch (types[size_t(column)].id) {
    case CastableTypeId::Date: return TableGridDateInputMode::date;
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return TableGridDateInputMode::timestamp;
    case CastableTypeId::Time: return TableGridDateInputMode::time;
    case CastableTypeId::TimeTZ: return TableGridDateInputMode::timeWithOffset;
    default: return TableGridDateInputMode::none;
    }
}

void PreviewTableController::setWidth(TableGrid&, double width, int64_t column)
{
    auto& widths = m_state.current.columnWidths;
    if (column >= 0 && column < int64_t(widths.size()))
        widths[size_t(column)] = width;
}

std::optional<double> PreviewTableController::width(const TableGrid&, int64_t column) const
{
    const auto& widths = m_state.current.columnWidths;
    if (column >= 0 && column < int64_t(widths.size()))
        return widths[size_t(column)];
    return m_state.columnWidth;
}

std::optional<QString> PreviewTableController::headerString(const TableGrid&, int64_t column) const
{
    if (const auto it = m_pendingHeaderRenames.find(column); it != m_pendingHeaderRenames.end())
        return it->second;
    const auto names = m_model.columnNames();
    if (column < 0 || column >= int64_t(names.size()))
        return std::nullopt;
    return QString::fromStdString(names[size_t(column)]);
}

std::optional<bool> PreviewTableController::canMoveColumns(const TableGrid&, const IndexSet&, int64_t) const
{
    return m_features.contains(PreviewTableFeature::moveColumns);
}

std::optional<bool> PreviewTableController::moveColumns(TableGrid&, const IndexSet& columns, int64_t to)
{
    if (!m_features.contains(PreviewTableFeature::moveColumns) || !delegate)
        return false;
    const auto names = m_model.columnNames();
    std::vector<std::string> moved;
    std::vector<std::string> rest;
    int64_t insertAt = 0;
    for (int64_t i = 0; i < int64_t(names.size()); ++i) {
        if (columns.contains(i)) {
            moved.push_back(names[size_t(i)]);
        } else {
            if (i < to)
                ++insertAt;
            rest.push_back(names[size_t(i)]);
        }
    }
    rest.insert(rest.begin() + insertAt, moved.begin(), moved.end());
    if (rest == names)
        return false;
    delegate->previewTableReorderColumns(*this, m_model.id(), rest);
    return true;
}

// ----- delegate -----

IndexSet PreviewTableController::selectedColumns(const TableGrid&) const
{
    return m_state.current.selectedColumns;
}

void PreviewTableController::setSelectedColumns(TableGrid&, const IndexSet& columns)
{
    m_state.current.selectedColumns = columns;
}

IndexSet PreviewTableController::selectedRows(const TableGrid&) const
{
    return m_state.current.selectedRows;
}

void PreviewTableController::setSelectedRows(TableGrid&, const IndexSet& rows)
{
    m_state.current.selectedRows = rows;
}

void PreviewTableController::selectionDidChange(TableGrid& grid)
{
    QObject* owner = document();
    const IndexSet columns = grid.selectedColumnIndexes();
    const IndexSet rows = grid.selectedRowIndexes();
    if (columns.count() == 1 && rows.count() == 1) {
        const QVariant value = grid.objectValue(columns.positions().front(), rows.positions().front());
        NotificationCenter::shared().post(NotificationNames::selectedCellChanged(), owner, {{QStringLiteral("cell_value"), value}});
    } else {
        NotificationCenter::shared().post(NotificationNames::selectedCellDeselected(), owner);
    }
}

void PreviewTableController::firstVisibleRowDidChange(TableGrid&, int64_t row)
{
    if (!m_frame)
        return;
    m_frame->customColumnFirstVisibleRow = row;
    m_frame->updateCustomColumnPages();
}

bool PreviewTableController::didDoubleClickColumn(TableGrid& grid, int64_t column)
{
    if (!m_features.contains(PreviewTableFeature::renameColumns))
        return false;
    grid.setHeaderEditIndex(column);
    return true;
}

bool PreviewTableController::shouldEditCell(const TableGrid&, int64_t column, int64_t)
{
    const auto types = m_model.columnTypes();
    if (!m_features.contains(PreviewTableFeature::editCellValues) || column < 0 || column >= int64_t(types.size()))
        return false;
    const CastableTypeId id = types[size_t(column)].id;
    return id != CastableTypeId::Array && id != CastableTypeId::List;
}

bool PreviewTableController::deleteColumns(TableGrid&, const IndexSet& columns)
{
    if (!m_features.contains(PreviewTableFeature::deleteColumns) || !delegate)
        return false;
    delegate->previewTableDeleteColumns(*this, m_model.id(), namesOf(columns));
    return true;
}

bool PreviewTableController::supportsColumnRename() const
{
    return m_features.contains(PreviewTableFeature::renameColumns);
}

void PreviewTableController::renameColumn(TableGrid& grid, int64_t column, const QString& name)
{
    if (!m_features.contains(PreviewTableFeature::renameColumns) || !delegate)
        return;
    const auto names = m_model.columnNames();
    if (column < 0 || column >= int64_t(names.size())) {
        delegate->previewTableBeep();
        return;
    }
    const std::string oldName = names[size_t(column)];
    m_pendingHeaderRenames[column] = name;
    grid.columnHeaderView()->update();
    delegate->previewTableRenameColumn(*this, m_model.id(), oldName, name.toStdString());
    // A refused rename shows the old title again on the next turn; an
    // accepted one keeps the new title until the recomputed preview comes.
    QPointer<PreviewTableController> self(this);
    QTimer::singleShot(0, this, [self, column, name, oldName] {
        if (!self || !self->m_frame)
            return;
        const auto it = self->m_pendingHeaderRenames.find(column);
        if (it == self->m_pendingHeaderRenames.end() || it->second != name)
            return;
        const auto& steps = self->m_frame->flowDataFrame()->transforms();
        const auto* rename = steps.empty() ? nullptr : steps.back().as<RenameColumnTransform>();
        if (rename && rename->oldName == oldName && rename->newName == name.toStdString())
            return;
        self->m_pendingHeaderRenames.erase(it);
        self->m_grid->columnHeaderView()->update();
    });
}

std::unique_ptr<QMenu> PreviewTableController::menuForColumnHeader(TableGrid&, int64_t column)
{
    return makeColumnMenu(column);
}

std::unique_ptr<QMenu> PreviewTableController::menuForRowHeader(TableGrid&, int64_t row)
{
    const IndexSet& selectedRows = m_state.current.selectedRows;
    const IndexSet rows = selectedRows.contains(row) && m_state.current.selectedColumns.isEmpty() ? selectedRows : IndexSet {row};
    auto menu = std::make_unique<QMenu>(tr("Row Menu"));
    const QString title = rows.count() > 1 ? tr("Copy rows values") : tr("Copy row values");
    // Copies what the grid has selected, as its Copy command does.
    connect(menu->addAction(title), &QAction::triggered, m_grid, [grid = m_grid] { grid->performAction(TableGridAction::copy); });
    return menu;
}

std::unique_ptr<QMenu> PreviewTableController::menuForCell(TableGrid& grid, int64_t column, int64_t row)
{
    const IndexSet& selectedColumns = m_state.current.selectedColumns;
    const IndexSet& selectedRows = m_state.current.selectedRows;
    const bool inSelection = (selectedColumns.isEmpty() || selectedColumns.contains(column))
        && (selectedRows.isEmpty() || selectedRows.contains(row));
    const IndexSet columns = inSelection ? selectedColumns : IndexSet {column};
    const IndexSet rows = inSelection ? selectedRows : IndexSet {row};

    auto menu = std::make_unique<QMenu>(tr("Preview Table Menu"));
    const bool one = columns.count() == 1 && rows.count() == 1;
    connect(menu->addAction(one ? tr("Copy value") : tr("Copy values")), &QAction::triggered, m_grid,
        [grid = m_grid] { grid->performAction(TableGridAction::copy); });

    if (!m_features.contains(PreviewTableFeature::editCellValues) || !shouldEditCell(grid, column, row))
        return menu;
    const QVariant cell = QVariantList {QVariant::fromValue<qint64>(column), QVariant::fromValue<qint64>(row)};
    menu->addSeparator();
    QAction* change = menu->addAction(tr("Change value"));
    change->setData(cell);
    connect(change, &QAction::triggered, this, [this, change] { changeCellValueMenuAction(change); });
    if (column < m_model.columnCount() && m_model.text(column, row)) {
        QAction* toNull = menu->addAction(tr("Convert to NULL"));
        toNull->setData(cell);
        toNull->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
        connect(toNull, &QAction::triggered, this, [this, toNull] { convertCellToNullMenuAction(toNull); });
    }
    return menu;
}

std::optional<std::pair<int64_t, int64_t>> PreviewTableController::representedCell(const QAction* item)
{
    if (!item || item->data().typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList cell = item->data().toList();
    if (cell.size() != 2)
        return std::nullopt;
    const auto integer = [](const QVariant& value) {
        const int type = value.typeId();
        return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong;
    };
    if (!integer(cell[0]) || !integer(cell[1]))
        return std::nullopt;
    return std::pair {cell[0].toLongLong(), cell[1].toLongLong()};
}

void PreviewTableController::changeCellValueMenuAction(const QAction* item)
{
    const auto cell = representedCell(item);
    if (!cell)
        return;
    m_grid->selectColumns(IndexSet {cell->first}, true);
    m_grid->selectRows(IndexSet {cell->second}, true);
    m_grid->contentView()->editSelectedCell();
}

void PreviewTableController::convertCellToNullMenuAction(const QAction* item)
{
    if (const auto cell = representedCell(item))
        convertCellToNull(cell->first, cell->second);
}

void PreviewTableController::convertCellToNull(int64_t column, int64_t row)
{
    const auto names = m_model.columnNames();
    const auto types = m_model.columnTypes();
    if (!m_features.contains(PreviewTableFeature::editCellValues) || column < 0 || column >= int64_t(names.size())
        || column >= int64_t(types.size()))
        return;
    // A cell the preview cannot read counts as the empty text, not as NULL.
    const std::optional<QString> text = m_model.text(column, row);
    if (!text)
        return;
    const OptionalDatabaseValue from = cellValue(text, types[size_t(column)]);
    m_grid->contentView()->setPendingValueReplacement(
        TableGridContentView::PendingValueReplacement {column, *text, std::nullopt, true});
    Document* owner = m_frame->document();
    replaceValues(*m_frame, names[size_t(column)], {ReplaceValuesMap(from, std::nullopt)}, owner ? &owner->undoManager() : nullptr);
}

std::unique_ptr<PreviewTableColumnMenu> PreviewTableController::makeColumnMenu(int64_t column)
{
    const IndexSet& selected = m_state.current.selectedColumns;
    const IndexSet target = selected.contains(column) && m_state.current.selectedRows.isEmpty() ? selected : IndexSet {column};
    const auto types = m_model.columnTypes();
    std::vector<CastableType> distinct;
    for (int64_t position : target.clampedTo(int64_t(types.size())).positions())
        if (std::find(distinct.begin(), distinct.end(), types[size_t(position)]) == distinct.end())
            distinct.push_back(types[size_t(position)]);
    const Document* owner = m_frame ? m_frame->document() : nullptr;
    auto menu = std::make_unique<PreviewTableColumnMenu>(
        column, target, distinct, m_features.rawValue, owner ? owner->sheetsManager() : nullptr);
    menu->menuDelegate = this;
    menu->beep = [this] {
        if (delegate)
            delegate->previewTableBeep();
    };
    return menu;
}

// ----- column menu -----

std::vector<std::string> PreviewTableController::namesOf(const IndexSet& columns) const
{
    const auto names = m_model.columnNames();
    std::vector<std::string> out;
    for (int64_t position : columns.clampedTo(int64_t(names.size())).positions())
        out.push_back(names[size_t(position)]);
    return out;
}

void PreviewTableController::withOwner(const std::function<void(PreviewTableDelegate&)>& call)
{
    // Without an owner the table only displays.
    if (!delegate) {
        beep();
        return;
    }
    call(*delegate);
}

void PreviewTableController::beep()
{
    if (delegate)
        delegate->previewTableBeep();
    else
        QApplication::beep();
}

bool PreviewTableController::anchorInTarget(int64_t anchor, const IndexSet& target) const
{
    return anchor >= 0 && anchor < m_model.columnCount() && target.contains(anchor);
}

void PreviewTableController::columnMenuCast(PreviewTableColumnMenu&, const IndexSet& target, const CastableType& type)
{
    withOwner([&](PreviewTableDelegate& d) { d.previewTableCastColumns(*this, m_model.id(), namesOf(target), type); });
}
void PreviewTableController::columnMenuTrim(PreviewTableColumnMenu&, const IndexSet& target)
{
    withOwner([&](PreviewTableDelegate& d) {
        d.previewTableChangeText(*this, m_model.id(), namesOf(target), PreviewTableDelegate::TextChange::trim);
    });
}
void PreviewTableController::columnMenuUppercase(PreviewTableColumnMenu&, const IndexSet& target)
{
    withOwner([&](PreviewTableDelegate& d) {
        d.previewTableChangeText(*this, m_model.id(), namesOf(target), PreviewTableDelegate::TextChange::uppercase);
    });
}
void PreviewTableController::columnMenuLowercase(PreviewTableColumnMenu&, const IndexSet& target)
{
    withOwner([&](PreviewTableDelegate& d) {
        d.previewTableChangeText(*this, m_model.id(), namesOf(target), PreviewTableDelegate::TextChange::lowercase);
    });
}
void PreviewTableController::columnMenuSplit(PreviewTableColumnMenu& menu, int64_t anchor)
{
    if (!anchorInTarget(anchor, menu.target())) {
        beep();
        return;
    }
    const std::string name = m_model.columnNames()[size_t(anchor)];
    withOwner([&](PreviewTableDelegate& d) { d.previewTableSplitColumn(*this, m_model.id(), name); });
}
void PreviewTableController::columnMenuInsert(PreviewTableColumnMenu&, int64_t anchor)
{
    withOwner([&](PreviewTableDelegate& d) { d.previewTableInsertColumn(*this, m_model.id(), anchor); });
}
void PreviewTableController::columnMenuRename(PreviewTableColumnMenu& menu, int64_t anchor)
{
    if (!m_features.contains(PreviewTableFeature::renameColumns))
        return;
    if (!anchorInTarget(anchor, menu.target())) {
        beep();
        return;
    }
    m_grid->setHeaderEditIndex(anchor);
}
void PreviewTableController::columnMenuDuplicate(PreviewTableColumnMenu&, const IndexSet& target)
{
    withOwner([&](PreviewTableDelegate& d) { d.previewTableDuplicateColumns(*this, m_model.id(), namesOf(target)); });
}
void PreviewTableController::columnMenuSort(PreviewTableColumnMenu&, const IndexSet& target, ColumnMenuSortOrder order)
{
    std::optional<SortOrder> sortOrder;
    if (order == ColumnMenuSortOrder::ascending)
        sortOrder = SortOrder::forward;
    else if (order == ColumnMenuSortOrder::descending)
        sortOrder = SortOrder::reverse;
    withOwner([&](PreviewTableDelegate& d) { d.previewTableSortColumns(*this, m_model.id(), namesOf(target), sortOrder); });
}
void PreviewTableController::columnMenuGroupBy(PreviewTableColumnMenu&, const IndexSet& target)
{
    withOwner([&](PreviewTableDelegate& d) { d.previewTableGroupBy(*this, namesOf(target)); });
}
void PreviewTableController::columnMenuDropDuplicates(PreviewTableColumnMenu&, const IndexSet& target,
    ColumnMenuDropDuplicatesOption option)
{
    const auto keep = option == ColumnMenuDropDuplicatesOption::keepOne ? DropDuplicatesKeepOption::ANY : DropDuplicatesKeepOption::NONE;
    withOwner([&](PreviewTableDelegate& d) { d.previewTableDropDuplicates(*this, m_model.id(), namesOf(target), keep); });
}
void PreviewTableController::columnMenuProfile(PreviewTableColumnMenu&, const IndexSet&)
{
    // The profile is a page of the frame's document, whoever owns the table.
    Document* document = m_frame ? m_frame->document() : nullptr;
    DocumentTabBarManager* tabs = document ? tabBarManager(*document) : nullptr;
    if (!tabs) {
        beep();
        return;
    }
    tabs->openTab(DocumentTabBarItem::profile(*m_frame), false);
}
void PreviewTableController::columnMenuShowDetails(PreviewTableColumnMenu&, int64_t anchor)
{
    m_grid->columnHeaderView()->showQuickLook(anchor, true);
}
void PreviewTableController::columnMenuCopy(PreviewTableColumnMenu&)
{
    m_grid->performAction(TableGridAction::copy);
}
void PreviewTableController::columnMenuPaste(PreviewTableColumnMenu&)
{
    m_grid->performAction(TableGridAction::paste);
}
void PreviewTableController::columnMenuDelete(PreviewTableColumnMenu&)
{
    deleteColumns(*m_grid, m_state.current.selectedColumns);
}

// ----- column filter button -----

bool PreviewTableController::showFilterPanel(const PreviewTableFilterAccessory*, int64_t, const QPointF&)
{
    return false;
}

bool PreviewTableController::isColumnFiltered(int64_t column) const
{
    const std::shared_ptr<const Schema> schema = m_frame ? m_frame->state()->schema : nullptr;
    if (!schema || column < 0 || column >= m_model.columnCount())
        return false;
    const auto& columns = schema->columns;
    if (column >= int64_t(columns.size()))
        return false;
    const std::string& name = columns[size_t(column)].name;
    const auto& rules = m_frame->filters();
    return std::any_of(rules.begin(), rules.end(), [&](const FilterRule& rule) { return rule.column == name; });
}

std::optional<int64_t> PreviewTableController::filterPanelColumn() const
{
    return std::nullopt;
}

// ----- requests from elsewhere -----

void PreviewTableController::goToColumn(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant column = userInfo.value(QStringLiteral("column"));
    if (!id || *id != m_model.id() || column.typeId() != QMetaType::QString)
        return;
    const auto names = m_model.columnNames();
    const auto it = std::find(names.begin(), names.end(), column.toString().toStdString());
    if (it == names.end())
        return;
    m_state.current.selectedColumns = IndexSet {int64_t(it - names.begin())};
    m_state.current.selectedRows = {};
    m_grid->setFocus();
    m_grid->scrollSelectionToVisible(HorizontalEdge::left, VerticalEdge::top);
    m_grid->setNeedsDisplayEverywhere();
}

void PreviewTableController::jumpToRow(const QVariantMap& userInfo)
{
    const auto id = Uuid::fromString(userInfo.value(NotificationKeys::frameId()).toString().toStdString());
    const QVariant row = userInfo.value(NotificationKeys::rowNumber());
    if (!id || *id != m_model.id() || !row.canConvert<qint64>())
        return;
    const int64_t number = row.toLongLong();
    if (number > m_model.rowCount())
        return;
    m_grid->jumpToRow(number, true, true);
    m_grid->setFocus();
    m_grid->setNeedsDisplayEverywhere();
}

void PreviewTableController::discardPendingReplacement()
{
    if (m_grid->contentView()->pendingValueReplacement()) {
        m_grid->contentView()->setPendingValueReplacement(std::nullopt);
        m_grid->contentView()->update();
    }
    m_grid->reloadData();
}

} // namespace vorn
