/*
 * Shows the first rows of a materialized frame in a read-only table whose header has two lines, a
 * column's title and its type. The preview widget owns a model and a table view; setPreview()
 * hands the frame and the row limit to the model, then puts widths and scroll position back to
 * their start. The header view paints both lines from the model's header data, and a delegate
 * draws the row lines that replace the table's own grid.
 */
#include "VornTrevani/ExportViews/ExportDataFramePreview.h"

#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

constexpr int columnWidth = 100;
constexpr int headerHeight = 40;
constexpr int headerInset = 5;

// Copies the base font, so family and style follow the widget while size and weight are set here.
QFont headerFont(const QFont& base, int pixelSize, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// The cells with a solid line under each row, and no lines between columns.
class HorizontalGridDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        // The line comes after the base paint, or the cell's background would cover it. The
        // painter goes on to other cells, so the changed pen must not stay set.
        painter->save();
        painter->setPen(option.palette.color(QPalette::Midlight));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

MultiLineHeaderView::MultiLineHeaderView(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
    setDefaultSectionSize(columnWidth);
    setMinimumHeight(headerHeight);
}

// The base class computes a height for its own single-line content; only its width is kept, and
// the height must agree with the minimum set in the constructor.
QSize MultiLineHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(headerHeight);
    return size;
}

// Replaces the base painting entirely, so whatever a section should show, such as a sort arrow,
// has to be drawn here.
void MultiLineHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Button));
    painter->setPen(palette().color(QPalette::Mid));
    // Both lines lie inside the section's own rectangle, at its right and bottom edges, so
    // painting a neighbour does not erase them.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QString title = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QString subtitle = model()->headerData(logicalIndex, Qt::Horizontal, previewHeaderTypeRole).toString();
    const QFont titleFont = headerFont(font(), 13, QFont::Bold);
    const QFont subtitleFont = headerFont(font(), 11, QFont::Normal);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int subtitleHeight = QFontMetrics(subtitleFont).height();
    // A section of 100 leaves 90 for text. One dragged narrower than 10 would give a negative
    // width, hence the floor of 0.
    const int width = std::max(0, rect.width() - 2 * headerInset);
    const QRect titleRect(rect.x() + headerInset, rect.y() + headerInset, width, titleHeight);
    // QRect::bottom() is the last row inside the rectangle. With the section at y 0 and a title 16
    // high, the title covers 5 to 20 and the subtitle starts at 21.
    const QRect subtitleRect(titleRect.x(), titleRect.bottom() + 1, width, subtitleHeight);

    painter->setFont(titleFont);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, width));
    painter->setFont(subtitleFont);
    painter->setPen(palette().color(QPalette::PlaceholderText));
    painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(subtitleFont).elidedText(subtitle, Qt::ElideRight, width));
    painter->restore();
}

ExportDataFramePreview::ExportDataFramePreview(std::shared_ptr<const AnyMaterializedFrame> preview, int maxRowPreview,
    QWidget* parent)
    : QWidget(parent)
    , m_model(new MaterializedFrameModel(
          MaterializedFrameModel::UnreadableCell::blank, MaterializedFrameModel::HeaderType::engine, this))
    , m_table(new QTableView(this))
{
    m_table->setAccessibleName(tr("Record preview"));
    // The arrows walk the cells; Tab and Shift+Tab leave the preview.
    m_table->setTabKeyNavigation(false);
    // The table must have this header before horizontalHeader() is used below, since the resize
    // mode is set on whichever header is installed then.
    m_table->setHorizontalHeader(new MultiLineHeaderView(m_table));
    m_table->verticalHeader()->hide();
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setAlternatingRowColors(true);
    // The built-in grid would also draw lines between columns, so it is off and the delegate draws
    // the row lines.
    m_table->setShowGrid(false);
    m_table->setItemDelegate(new HorizontalGridDelegate(m_table));
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    // Goes last because it sets column widths and scrolls, which needs the table joined to its
    // model.
    setPreview(std::move(preview), maxRowPreview);
}

void ExportDataFramePreview::setPreview(std::shared_ptr<const AnyMaterializedFrame> preview, int maxRowPreview)
{
    // A negative limit counts as 0 rows.
    m_maxRowPreview = std::max(0, maxRowPreview);
    m_model->setFrame(std::move(preview), m_maxRowPreview);
    // A reset keeps the header's old section sizes: every column starts anew.
    for (int column = 0; column < m_model->columnCount(); ++column)
        m_table->setColumnWidth(column, columnWidth);
    if (m_model->rowCount() > 0)
        m_table->scrollToTop();
}

// The frame is kept by the model alone, so this follows each setPreview().
const std::shared_ptr<const AnyMaterializedFrame>& ExportDataFramePreview::preview() const noexcept
{
    return m_model->frame();
}

} // namespace vorn
