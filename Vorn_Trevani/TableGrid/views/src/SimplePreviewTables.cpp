/*
 * Shows record previews as read-only tables: two item models, one over a materialized frame and
 * one over an Arrow preview, each displayed by its own QTableView subclass. Setting new data
 * resets the model, which caches column names and types for the header; cell text is fetched from
 * the source only when the view asks for it. Both views share their set-up, header drawing and
 * column sizing through the helpers below. The helpers must run in order: configure() installs the
 * model that fitColumns() reads, so each constructor configures before it sets data.
 */
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include "VornTrevani/ControlsViews/KeyboardHelp.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>

namespace vorn {

namespace {

// In pixels, and used twice: by fitColumns() when it shares out the width and by PreviewHeaderView
// as the limits for dragging a section, so both ways of sizing stay in one range.
constexpr int minimumColumnWidth = 100;
constexpr int maximumColumnWidth = 500;

QColor dimmedText() { return QGuiApplication::palette().color(QPalette::PlaceholderText); }

QStringList namesOf(const std::vector<std::string>& names)
{
    QStringList texts;
    for (const std::string& name : names)
        texts.append(QString::fromStdString(name));
    return texts;
}

// Each type as people read it ("Integer") or in the engine's spelling ("BIGINT").
QStringList typesOf(const std::vector<CastableType>& types,
    MaterializedFrameModel::HeaderType spelling = MaterializedFrameModel::HeaderType::description)
{
    QStringList texts;
    for (const CastableType& type : types)
        texts.append(QString::fromStdString(spelling == MaterializedFrameModel::HeaderType::engine
                ? type.stringTypeRepresentation()
                : type.description()));
    return texts;
}

// Both models answer header requests here. The names decide which sections exist; a type list that
// is shorter gives an empty type through value(), and the tooltip then falls back to the bare
// name. With name "id" and type "Integer" the tooltip reads "id (Integer)".
QVariant headerOf(const QStringList& names, const QStringList& types, int section, int role)
{
    if (section < 0 || section >= names.size())
        return {};
    const QString& name = names[section];
    const QString type = types.value(section);
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case previewHeaderTypeRole:
        return type;
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return type.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, type);
    default:
        return {};
    }
}

// Both tables look alike: alternating rows, no editing or selection, the
// header above, bounded column widths that fill the view.
void configure(QTableView& table, QAbstractItemModel* model)
{
    // Installed before setModel(), so the model is handed to this header along with the table. The
    // table owns the header.
    table.setHorizontalHeader(new PreviewHeaderView(&table));
    table.verticalHeader()->hide();
    table.setModel(model);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setAlternatingRowColors(true);
    table.setShowGrid(false);
    table.setWordWrap(false);
    table.setTextElideMode(Qt::ElideRight);
    table.setFrameShape(QFrame::NoFrame);
    table.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setAccessibleName(QTableView::tr("Record preview"));
    // The arrows walk the cells; Tab and Shift+Tab leave the preview.
    table.setTabKeyNavigation(false);
}

// Gives every column an equal share of the viewport, held within the limits. A 900-pixel viewport
// with 4 columns gives 225 each; with 2 columns the share of 450 still fits, with 1 it is cut to
// 500 and space stays free; with 20 the share of 45 is raised to 100 and the table scrolls
// sideways. Needs a model on the table.
void fitColumns(QTableView& table)
{
    const int columns = table.model()->columnCount();
    // Also guards the division below when no data is set.
    if (columns == 0)
        return;
    const int share = table.viewport()->width() / columns;
    for (int column = 0; column < columns; ++column)
        table.setColumnWidth(column, std::clamp(share, minimumColumnWidth, maximumColumnWidth));
}

} // namespace

MaterializedFrameModel::MaterializedFrameModel(UnreadableCell unreadable, HeaderType headerType, QObject* parent)
    : QAbstractTableModel(parent)
    , m_unreadable(unreadable)
    , m_headerType(headerType)
{
}

// A given row count replaces the frame's own, with negatives read as zero. Columns are the smaller
// of the frame's count and its names: 5 claimed with 3 names shows 3, and 3 claimed with 5 names
// shows 3. A null frame leaves no columns.
void MaterializedFrameModel::setFrame(std::shared_ptr<const AnyMaterializedFrame> frame, std::optional<int> rowCount)
{
    // Names, types and rows change together inside the reset, so an attached view does not see new
    // columns with old rows.
    beginResetModel();
    m_frame = std::move(frame);
    m_names = m_frame ? namesOf(m_frame->columnNames()) : QStringList();
    m_types = m_frame ? typesOf(m_frame->columnTypes(), m_headerType) : QStringList();
    // A result may list fewer names than it claims columns: the names bound it.
    if (m_frame)
        m_names = m_names.first(std::clamp<qsizetype>(qsizetype(m_frame->nColumns()), 0, m_names.size()));
    if (rowCount)
        m_rows = std::max(0, *rowCount);
    else
        m_rows = m_frame ? int(std::clamp<int64_t>(m_frame->nRows(), 0, INT32_MAX)) : 0;
    endResetModel();
}

int MaterializedFrameModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int MaterializedFrameModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant MaterializedFrameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_frame || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Views ask for many roles per cell; the others are turned away before the frame is read. Each
    // accepted role fetches the cell again.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::AccessibleTextRole
        && role != Qt::ForegroundRole && role != previewIsNullRole)
        return {};
    // The pair has three outcomes: first false means unreadable, first true without a text means
    // null, and first true with a text is the value.
    const CellText cell = m_frame->getStringAt(index.column(), index.row());
    const bool readable = cell.first;
    const bool isNull = readable && !cell.second;
    switch (role) {
    case previewIsNullRole:
        return isNull;
    // An invalid QVariant leaves the view's normal text colour in place.
    case Qt::ForegroundRole:
        // Only a real null is dimmed: a text that happens to read "NULL" is data.
        if (!readable)
            return m_unreadable == UnreadableCell::marked ? QVariant(QColor(Qt::red)) : QVariant();
        return isNull ? QVariant(dimmedText()) : QVariant();
    default:
        if (!readable)
            return m_unreadable == UnreadableCell::marked ? tr("Error") : QString();
        return cell.second ? QString::fromStdString(*cell.second) : QStringLiteral("NULL");
    }
}

QVariant MaterializedFrameModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headerOf(m_names, m_types, section, role);
}

ArrowPreviewModel::ArrowPreviewModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void ArrowPreviewModel::setPreview(std::shared_ptr<ArrowPreviewData> preview)
{
    beginResetModel();
    m_preview = std::move(preview);
    m_names = m_preview ? namesOf(m_preview->columnNames()) : QStringList();
    m_types = m_preview ? typesOf(m_preview->columnTypes()) : QStringList();
    endResetModel();
}

int ArrowPreviewModel::rowCount(const QModelIndex& parent) const
{
    // Asked of the preview on each call rather than stored at reset, and clamped to what an int
    // can hold.
    return parent.isValid() || !m_preview ? 0 : int(std::clamp<int64_t>(m_preview->nRows(), 0, INT32_MAX));
}

int ArrowPreviewModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant ArrowPreviewModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_preview || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::ForegroundRole)
        return {};
    // The preview reads its batches up to this row when it has not yet.
    std::optional<std::string> text;
    if (!m_preview->isNull(index.column(), index.row()))
        text = m_preview->stringValue(index.column(), index.row());
    if (role == Qt::ForegroundRole)
        return text ? QVariant() : QVariant(dimmedText());
    return text ? QString::fromStdString(*text) : QStringLiteral("NULL");
}

QVariant ArrowPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    return headerOf(m_names, m_types, section, role);
}

PreviewHeaderView::PreviewHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setMinimumSectionSize(minimumColumnWidth);
    setMaximumSectionSize(maximumColumnWidth);
    setDefaultSectionSize(minimumColumnWidth);
    setSectionResizeMode(QHeaderView::Interactive);
}

// Draws the whole section itself instead of calling the base class: background, trailing and
// bottom lines, the name, then the type in what room is left. The name has priority, so in a
// 100-pixel section (92 inside the margins) a name that takes 60 with its space leaves 32 for the
// type, which is elided to fit.
void PreviewHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString name = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString type = model()->headerData(logicalIndex, Qt::Horizontal, previewHeaderTypeRole).toString();
    QFont nameFont = font();
    nameFont.setWeight(QFont::DemiBold);
    QFont typeFont = font();
    // pointSizeF() is -1 for a font sized in pixels, so the floor of 6 also keeps the size valid
    // then.
    typeFont.setPointSizeF(std::max(6.0, font().pointSizeF() - 2));
    const QRect area = rect.adjusted(4, 0, -4, 0);
    const QFontMetrics nameMetrics(nameFont);
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, area.width());
    painter->setFont(nameFont);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shownName);
    // Measured on the elided name, so a name that fills the area leaves no room and the type is
    // dropped.
    const int used = nameMetrics.horizontalAdvance(shownName + QLatin1Char(' '));
    if (!type.isEmpty() && used < area.width()) {
        const QRect rest = area.adjusted(used, 0, 0, 0);
        painter->setFont(typeFont);
        painter->setPen(palette().color(QPalette::PlaceholderText));
        painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(typeFont).elidedText(QStringLiteral("(%1)").arg(type), Qt::ElideRight, rest.width()));
    }
    painter->restore();
}

MaterializedFrameTableView::MaterializedFrameTableView(std::shared_ptr<const AnyMaterializedFrame> frame, QWidget* parent)
    : QTableView(parent)
    , m_model(new MaterializedFrameModel(this))
{
    configure(*this, m_model);
    setFrame(std::move(frame));
}

// The column count may have changed, so the widths are shared out again after the model has reset.
void MaterializedFrameTableView::setFrame(std::shared_ptr<const AnyMaterializedFrame> frame)
{
    m_model->setFrame(std::move(frame));
    fitColumns(*this);
}

// Runs on every resize, so widths the user dragged last only until the view next changes size.
void MaterializedFrameTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns(*this);
}

// The model is a child of the view and goes with it; the preview itself is shared with the caller.
ArrowPreviewTableView::ArrowPreviewTableView(std::shared_ptr<ArrowPreviewData> preview, QWidget* parent)
    : QTableView(parent)
    , m_model(new ArrowPreviewModel(this))
{
    configure(*this, m_model);
    setPreview(std::move(preview));
}

void ArrowPreviewTableView::setPreview(std::shared_ptr<ArrowPreviewData> preview)
{
    m_model->setPreview(std::move(preview));
    fitColumns(*this);
}

} // namespace vorn

namespace vorn {

void ArrowPreviewTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns(*this);
}

void ArrowPreviewTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // A preview of no rows with the keyboard has no cell to show it on.
    paintFocusOfEmptyView(*this);
}

// The focus mark is painted after the table so that it lies on top.
void MaterializedFrameTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    paintFocusOfEmptyView(*this);
}

} // namespace vorn
