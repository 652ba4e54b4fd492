#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/Distributions/ColumnDrag.h"
#include "VornTrevani/Distributions/DistributionFocusRing.h"
#include "VornTrevani/Distributions/DistributionGridKeys.h"
#include "VornTrevani/Distributions/DistributionValueActions.h"
#include "VornTrevani/Distributions/DistributionValueTableModel.h"
#include "VornTrevani/DistributionsViews/DistributionChartOptionsView.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnFooterChart.h"
#include "VornTrevani/ControlsViews/Popover.h"
#include "VornTrevani/ControlsViews/ScrollViews.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/FrameView/TypedCellEditing.h"

#include "VornTrevani/TableGridViews/TableGridCell.h"

#include "VornTrevani/ControlsViews/TemporalValueTextField.h"

#include <VornEditor/Views/DateInputField.h>

#include <VornCore/Preview/Schema.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QPainter>
#include <QStyle>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <set>
#include <utility>

namespace vorn {

namespace {

// The height of a card's chart with its two header lines.
// The zone at a card's right edge that drags its width.
constexpr int resizeZoneWidth = 8;
constexpr qreal cardRadius = 10;

// The strip at a card's right edge: a press there and a drag report the
// horizontal movement since the last report (the card's width follows, and
// the strip with it, so global positions are what count).
class CardEdgeHandle final : public QWidget {
public:
    explicit CardEdgeHandle(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("DistributionColumnResizeHandle"));
        setCursor(Qt::SizeHorCursor);
    }

    std::function<void(int)> dragged;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return QWidget::mousePressEvent(event);
        m_last = qRound(event->globalPosition().x());
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_last || !(event->buttons() & Qt::LeftButton))
            return;
        const int x = qRound(event->globalPosition().x());
        const int dx = x - *m_last;
        m_last = x;
        if (dx != 0 && dragged)
            dragged(dx);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_last.reset(); }

private:
    std::optional<int> m_last;
};

// The header's ring: inset by 2, its top corners rounded with radius 8
// (parallel to the card's own corners), its bottom corners square where the
// header meets the chart.
QPainterPath focusRingPath(const QRectF& header)
{
    const QRectF r = header.adjusted(2, 2, -2, -2);
    const qreal radius = 8;
    QPainterPath path;
    path.moveTo(r.left(), r.bottom());
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.right(), r.top() + radius);
    path.cubicTo(r.right(), r.top() + radius / 2, r.right() - radius / 2, r.top(), r.right() - radius, r.top());
    path.lineTo(r.left() + radius, r.top());
    path.cubicTo(r.left() + radius / 2, r.top(), r.left(), r.top() + radius / 2, r.left(), r.top() + radius);
    path.closeSubpath();
    return path;
}

// A value as every cell shows it (NULL and EMPTY as tokens, invisible
// characters as symbols), 13 in from the cell's edges; counts in the
// secondary text colour.
class ValueTableDelegate final : public QStyledItemDelegate {
public:
    ValueTableDelegate(CastableType type, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_type(std::move(type))
    {
    }

    // A time, date or timestamp is typed with the editor's date suggestions.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const std::optional<editor::DateInputParser::Mode> mode = temporalInputMode(m_type.id);
        if (!mode || index.column() != DistributionValueTableModel::valueColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* field = new editor::DateInputField(parent);
        field->setObjectName(QStringLiteral("DistributionValueDateEditor"));
        field->setFrame(false);
        field->setMode(*mode);
        return field;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() == DistributionValueTableModel::countColumn)
            return paintCount(painter, option, index);
        if (index.column() != DistributionValueTableModel::valueColumn)
            return QStyledItemDelegate::paint(painter, option, index);
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
        QPalette palette = item.palette;
        if (item.state & QStyle::State_Selected)
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::PlaceholderText})
                palette.setColor(role, palette.color(QPalette::HighlightedText));
        TableGridCellStyle cellStyle(palette);
        const QVariant value = index.data(DistributionValueTableModel::valueRole);
        TableGridCell cell(value.isValid() ? std::optional(value.toString()) : std::nullopt, item.font);
        painter->save();
        cell.drawInterior(*painter, QRectF(item.rect).adjusted(10.5, 0, -10.5, 0), cellStyle);
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == DistributionValueTableModel::countColumn)
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }

private:
    // A count ends 13 in from the table's trailing edge, where the floating
    // scroller (8 wide) lies over the rows: the style's own few pixels of
    // margin would leave its last digits under the knob. The leading side
    // keeps the style's margin, so that a long count keeps its room.
    void paintCount(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* widget = item.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        const int leading = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = item.rect.adjusted(leading, 0, -countTrailingInset, 0);
        if (text.isEmpty() || area.width() <= 0)
            return;
        const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (item.state & QStyle::State_Active)                                ? QPalette::Normal
                                                                                 : QPalette::Inactive;
        painter->save();
        painter->setFont(item.font);
        painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
            QFontMetrics(item.font).elidedText(text, Qt::ElideRight, area.width()));
        painter->restore();
    }

    static constexpr int countTrailingInset = 13;

    CastableType m_type;
};

} // namespace

DistributionColumnItem::DistributionColumnItem(DataFramePtr frame, std::string column, CastableType type, QWidget* parent)
    : QFrame(parent)
    , m_frame(std::move(frame))
    , m_column(std::move(column))
    , m_type(std::move(type))
{
    const QString name = QString::fromStdString(m_column);
    setObjectName(QStringLiteral("DistributionColumnItem"));
    // Before anything tells assistive technology about the card, which
    // makes its element: from here on it is the card's own.
    installPaintedItemAccessibility();
    setAccessibleName(tr("Distribution of %1").arg(name));
    // paintEvent draws the card: its colour says whether it is selected.
    setAutoFillBackground(false);
    connect(&DistributionFocusRing::application(), &DistributionFocusRing::changed, this, [this] {
        const bool shown = DistributionFocusRing::application().rings(m_frame->id(), m_column);
        if (shown != m_focusRing) {
            m_focusRing = shown;
            QWidget::update();
        }
    });

    QVBoxLayout* header = buildHeader(name);
    buildChart();
    buildValueTable(name);
    buildSearch(name);
    buildLayout(header);
    updateDescription();
}

// The name (renamed in place), and under it the type with the count of
// distinct values.
QVBoxLayout* DistributionColumnItem::buildHeader(const QString& name)
{
    m_name = new QLabel(name, this);
    m_name->setObjectName(QStringLiteral("DistributionColumnName"));
    m_name->setTextFormat(Qt::PlainText);
    m_name->setToolTip(tr("Double-click to rename"));
    QFont bold = m_name->font();
    bold.setPointSize(13);
    bold.setBold(true);
    m_name->setFont(bold);
    m_name->installEventFilter(this);
    m_renameField = new QLineEdit(this);
    m_renameField->setObjectName(QStringLiteral("DistributionColumnRename"));
    m_renameField->setAccessibleName(tr("Column name"));
    m_renameField->hide();
    m_renameField->installEventFilter(this);
    connect(m_renameField, &QLineEdit::returnPressed, this, [this] { endRename(true); });
    // Under the name: the engine's type and how many distinct values the
    // column holds.
    m_typeLabel = new QLabel(QString::fromStdString(typeDisplayName(m_type)), this);
    m_typeLabel->setObjectName(QStringLiteral("DistributionColumnType"));
    m_typeLabel->setTextFormat(Qt::PlainText);
    QFont descriptionFont = m_typeLabel->font();
    descriptionFont.setPointSize(12);
    m_typeLabel->setFont(descriptionFont);
    m_typeLabel->setForegroundRole(QPalette::PlaceholderText);
    m_typeLabel->installEventFilter(this);
    for (QLabel* label : {m_name, m_typeLabel}) {
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(label, &QWidget::customContextMenuRequested, this,
            [this, label](QPoint point) { openColumnMenu(label->mapToGlobal(point)); });
    }
    auto* header = new QVBoxLayout;
    header->setContentsMargins(8, 8, 8, 0);
    header->setSpacing(2);
    header->addWidget(m_name);
    header->addWidget(m_renameField);
    header->addWidget(m_typeLabel);
    return header;
}

void DistributionColumnItem::buildChart()
{
    m_chart = new DistributionColumnChart(m_frame, m_column, m_type, this);
    m_chart->setFixedHeight(DistributionColumnChart::collapsedHeight);
    connect(m_chart, &DistributionColumnChart::menuShown, this, &DistributionColumnItem::menuShown);
    // The chart area grows to its expanded height (or back) in a quarter second.
    connect(m_chart, &DistributionColumnChart::expandChanged, this, [this](bool expanded) {
        if (m_chartAnimation)
            m_chartAnimation->stop();
        auto* animation = new QVariantAnimation(this);
        m_chartAnimation = animation;
        animation->setDuration(250);
        animation->setStartValue(m_chart->height());
        animation->setEndValue(expanded ? DistributionColumnChart::expandedHeight : DistributionColumnChart::collapsedHeight);
        connect(animation, &QVariantAnimation::valueChanged, m_chart, [this](const QVariant& height) { m_chart->setFixedHeight(height.toInt()); });
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
    connect(m_chart, &DistributionColumnChart::openInWindowRequested, this, [this] { emit openInWindowRequested(m_column); });
}

void DistributionColumnItem::buildValueTable(const QString& name)
{
    m_valueModel = new DistributionValueTableModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("DistributionValueTable"));
    m_table->setAccessibleName(tr("Values of %1").arg(name));
    m_table->setModel(m_valueModel);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab goes on to the next card's controls (the arrows move in the rows
    // and to the neighbours' values): it never keeps the keyboard here.
    m_table->setTabKeyNavigation(false);
    // A double-click or typing edits a value: one replace-values step.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(m_valueModel, &DistributionValueTableModel::valueEditRequested, this, [this](int row, const QString& text) {
        const std::vector<OptionalDatabaseValue> old = m_valueModel->values({row});
        if (old.empty())
            return;
        Document* document = m_frame->document();
        applyTypedCellEdit(*m_frame, m_column, m_type, old.front(), text, document ? &document->undoManager() : nullptr);
    });
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(DistributionValueTableModel::countColumn, Qt::DescendingOrder);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(std::max(20, m_table->fontMetrics().height() + 4));
    m_table->setAlternatingRowColors(true);
    m_table->setItemDelegate(new ValueTableDelegate(m_type, m_table));
    // The values take the room; the counts are 80 wide, which the user may
    // drag between 60 and 120.
    QHeaderView* columns = m_table->horizontalHeader();
    columns->setSectionsMovable(false);
    columns->setMinimumSectionSize(60);
    columns->setSectionResizeMode(DistributionValueTableModel::valueColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(DistributionValueTableModel::countColumn, QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->resizeSection(DistributionValueTableModel::countColumn, 80);
    connect(columns, &QHeaderView::sectionResized, this, [columns](int section, int, int size) {
        if (section == DistributionValueTableModel::countColumn && (size < 60 || size > 120))
            columns->resizeSection(section, std::clamp(size, 60, 120));
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this,
        [this](QPoint point) { openValueMenu(m_table->viewport()->mapToGlobal(point)); });
    // A thin floating scroller, clear of the card's resizing edge.
    new OverlayScroller(*m_table);
    m_table->installEventFilter(this);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        [this] { tableSelectionChanged(); });
    if (Document* document = m_frame->document())
        connect(document, &Document::selectionManagerChanged, this, [this] { syncSelectionFromDocument(); });
}

void DistributionColumnItem::buildSearch(const QString& name)
{
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("DistributionValueSearch"));
    m_search->setAccessibleName(tr("Search values of %1").arg(name));
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_search->hide();
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (const auto& reader = m_valueModel->reader()) {
            reader->filter(text.toStdString());
            // Filtered rows are in the engine's match order, not a sort.
            m_table->horizontalHeader()->setSortIndicatorShown(false);
        }
    });
}

void DistributionColumnItem::buildLayout(QVBoxLayout* header)
{
    m_chart->footerBar()->openInWindowButton()->parentWidget()->hide();

    auto* layout = new QVBoxLayout(this);
    // The right margin leaves the resizing edge to the card.
    layout->setContentsMargins(1, 1, resizeZoneWidth - 1, 1);
    layout->setSpacing(2);
    layout->addLayout(header);
    layout->addWidget(m_chart);
    layout->addWidget(m_search);
    layout->addWidget(m_table, 1);
    auto* handle = new CardEdgeHandle(this);
    handle->setToolTip(tr("Drag to change the column's width"));
    handle->dragged = [this](int dx) { emit widthDragged(dx); };
    m_resizeHandle = handle;
}

DistributionColumnItem::~DistributionColumnItem() = default;

void DistributionColumnItem::setReader(std::shared_ptr<DistributionReader> reader)
{
    // The selection is kept by value across a recompute (rows move, and the
    // table is empty while the new counts come).
    if (std::vector<OptionalDatabaseValue> selected = selectedValues(); !selected.empty())
        m_pendingSelection = std::move(selected);
    const bool changed = m_valueModel->setReader(std::move(reader));
    if (changed && m_valueModel->reader() && m_rowAfterRecompute) {
        // After Convert to NULL the row now standing where the first
        // converted value stood is selected, not the converted values.
        const int64_t count = m_valueModel->reader()->count();
        const int64_t row = std::min(*m_rowAfterRecompute, count - 1);
        m_rowAfterRecompute.reset();
        m_pendingSelection.clear();
        Document* document = m_frame->document();
        if (row >= 0 && document)
            document->updateSelectionManager([&](DocumentSelectionManager& manager) {
                manager.selectDistributionValues(m_frame->id(), m_column, IndexSet {row});
            });
        else if (row >= 0)
            selectTableRows(IndexSet {row});
    }
    // The values come back only while the document's selection is still
    // this column's values (another selection made meanwhile wins).
    if (Document* document = m_frame->document(); document && !m_pendingSelection.empty()
        && !std::holds_alternative<DistributionValuesSelection>(document->selectionManager().selection))
        m_pendingSelection.clear();
    if (changed && m_valueModel->reader() && !m_pendingSelection.empty()) {
        const auto& current = m_valueModel->reader();
        QItemSelection selection;
        for (int64_t row = 0; row < current->count(); ++row) {
            const auto [ok, value] = current->getValueAt(row);
            if (ok && std::find(m_pendingSelection.begin(), m_pendingSelection.end(), value) != m_pendingSelection.end())
                selection.select(m_valueModel->index(int(row), 0), m_valueModel->index(int(row), 1));
        }
        m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        m_pendingSelection.clear();
    }
    updateDescription();
}

void DistributionColumnItem::setChartData(const DistributionChartDataPtr& data, bool isLoading)
{
    m_chart->setChartData(data, isLoading);
}

void DistributionColumnItem::update(const FrameState& state)
{
    bool counted = false;
    if (const auto& columns = state.distributions->columns)
        counted = std::any_of(columns->begin(), columns->end(),
            [this](const ValueCountsColumnPtr& column) { return column && column->name() == m_column; });
    update(state, counted);
}

void DistributionColumnItem::update(const FrameState& state, bool counted)
{
    ++m_updateCount;
    const FrameDistributions& distributions = *state.distributions;
    // A reader before this computation's counts would show stale values.
    Shown shown;
    if (const auto reader = distributions.readers.find(m_column); counted && reader != distributions.readers.end()) {
        shown.reader = reader->second;
        // A recompute refills the same reader: its counts tell the change.
        shown.counts = shown.reader ? shown.reader->data() : nullptr;
    }
    if (const auto chart = distributions.charts.find(m_column); chart != distributions.charts.end())
        shown.chart = chart->second;
    const auto loading = distributions.isLoadingChart.find(m_column);
    // A column whose counts came draws while the others are still counted.
    shown.isLoadingChart = !distributions.columns || (state.isLoadingDistributions && !counted)
        || (loading != distributions.isLoadingChart.end() && loading->second);
    if (m_shown == shown)
        return;
    m_shown = shown;
    ++m_refreshCount;
    setReader(shown.reader);
    setChartData(shown.chart, shown.isLoadingChart);
}

void DistributionColumnItem::setOpenInWindowAvailable(bool available)
{
    // The button's bar keeps its place; the button shows where a window can open.
    m_chart->footerBar()->openInWindowButton()->parentWidget()->setVisible(available);
}

void DistributionColumnItem::showValuesOnly()
{
    for (QWidget* part : {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_typeLabel),
             m_resizeHandle})
        part->hide();
    m_resizeHandle->setEnabled(false);
}

void DistributionColumnItem::updateDescription()
{
    // The type's one name (the engine's own text only for a type the
    // application does not support).
    QString typeName = QString::fromStdString(typeDisplayName(m_type));
    if (const auto& schema = m_frame->state()->schema)
        for (const SchemaItem& item : schema->columns)
            if (item.name == m_column)
                typeName = QString::fromStdString(typeDisplayName(item.type, item.originalTypeName));
    const auto& reader = m_valueModel->reader();
    if (!reader) {
        m_typeLabel->setText(typeName);
        return;
    }
    const QString count = formatGroupedInteger(int64_t(reader->maxCount()), applicationLocaleName());
    // Counts cut short by the engine are a lower bound.
    m_typeLabel->setText(reader->data() && reader->data()->isTruncated()
            ? tr("%1 - %2 or more unique values").arg(typeName, count)
            : tr("%1 - %2 unique values").arg(typeName, count));
}

QToolButton* DistributionColumnItem::openInWindowButton() const noexcept
{
    return m_chart->footerBar()->openInWindowButton();
}

Popover* DistributionColumnItem::optionsPopover() const noexcept
{
    return m_chart->footerBar()->optionsPopover();
}

QToolButton* DistributionColumnItem::optionsButton() const
{
    return optionsPopover()->button();
}

std::vector<OptionalDatabaseValue> DistributionColumnItem::selectedValues() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return m_valueModel->values(rows);
}

void DistributionColumnItem::beginRename()
{
    m_renameField->setText(QString::fromStdString(m_column));
    m_name->hide();
    m_renameField->show();
    m_renameField->selectAll();
    m_renameField->setFocus();
}

void DistributionColumnItem::endRename(bool commit)
{
    if (m_renameField->isHidden())
        return;
    const std::string newName = m_renameField->text().trimmed().toStdString();
    m_renameField->hide();
    m_name->show();
    // A refused rename (empty, unchanged, taken) leaves everything as it was.
    if (commit && !newName.empty() && newName != m_column && !renameDistributionColumn(*m_frame, m_column, newName))
        QApplication::beep();
    // Whatever came of it, the column of that name is then the selection:
    // the renamed one, this one unchanged, or the one that has the name.
    if (commit && !newName.empty())
        QTimer::singleShot(0, m_frame.get(), [frame = m_frame, newName] {
            if (Document* document = frame->document())
                document->updateSelectionManager([&](DocumentSelectionManager& manager) {
                    manager.lastColumnsSelectionByFrame[frame->id()] = {newName};
                    manager.selectColumns(frame->id(), {newName});
                });
        });
}

void DistributionColumnItem::startDrag()
{
    Document* document = m_frame->document();
    std::set<std::string> selected;
    if (document)
        if (const auto* columns = std::get_if<ColumnsSelection>(&document->selectionManager().selection);
            columns && columns->frameId == m_frame->id())
            selected = columns->values;
    // An unselected card is selected first and moves alone; a selected one
    // carries the whole selection.
    const std::set<std::string> carried = draggedColumns(selected, m_column);
    if (document && carried != selected)
        document->updateSelectionManager(
            [&](DocumentSelectionManager& manager) { manager.selectColumns(m_frame->id(), carried); });
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(columnDragMimeType),
        (QString::fromStdString(m_frame->id().toString()) + QLatin1Char('\n') + QString::fromStdString(m_column)).toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap picture = grab(QRect(0, 0, width(), std::min(height(), 220)));
    drag->setPixmap(picture.scaledToWidth(std::max(1, width() / 2), Qt::SmoothTransformation));
    drag->setHotSpot(QPoint(drag->pixmap().width() / 2, 10));
    drag->exec(Qt::MoveAction);
}

bool DistributionColumnItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick) {
        m_dragFrom.reset();
        beginRename();
        return true;
    }
    // A press on the card's name and a move past the drag distance drag the card.
    if (watched == m_name || watched == m_typeLabel) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            m_dragFrom = mouse->globalPosition().toPoint();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_dragFrom.reset();
        else if (event->type() == QEvent::MouseMove && m_dragFrom && (mouse->buttons() & Qt::LeftButton)
            && (mouse->globalPosition().toPoint() - *m_dragFrom).manhattanLength() >= QApplication::startDragDistance()) {
            m_dragFrom.reset();
            startDrag();
            return true;
        }
    }
    if ((watched == m_table || watched == m_search) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+F10 opens the selected values' menu as the Menu key does,
        // at the keyboard's row.
        if (watched == m_table && key->key() == Qt::Key_F10
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier) {
            const QRect row = m_table->visualRect(m_table->currentIndex());
            const QPoint at = row.isValid() ? row.bottomLeft() : QPoint(0, 0);
            if (!openValueMenu(m_table->viewport()->mapToGlobal(at)))
                QApplication::beep();
            return true;
        }
        if (handleTableKey(key->key(), key->modifiers(), watched == m_search))
            return true;
        // Up and Down go on from the chosen value, wherever the choice came
        // from (a neighbour's Left or Right, the chart, the project), not
        // from where the table's own row last stood.
        if (watched == m_table && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            const IndexSet chosen = tableRows();
            const QModelIndex current = m_table->currentIndex();
            if (!chosen.isEmpty() && (!current.isValid() || !chosen.contains(current.row())))
                m_table->selectionModel()->setCurrentIndex(
                    m_valueModel->index(int(chosen.ranges().front().location), 0), QItemSelectionModel::NoUpdate);
        }
    }
    if (watched == m_renameField) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            endRename(false);
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            endRename(true);
    }
    return QFrame::eventFilter(watched, event);
}

void DistributionColumnItem::setSelected(bool selected, bool active)
{
    if (selected == m_selected && active == m_active)
        return;
    m_selected = selected;
    m_active = active;
    // The header's texts read on the selection colour.
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::WindowText;
    m_name->setForegroundRole(text);
    m_typeLabel->setForegroundRole(selected ? QPalette::HighlightedText : QPalette::PlaceholderText);
    QWidget::update();
    QAccessible::State changed;
    changed.selected = true;
    announceAccessibleStateChange(this, changed);
}

void DistributionColumnItem::setKeyboardFocus(bool focused)
{
    if (focused == m_keyboardFocus)
        return;
    m_keyboardFocus = focused;
    QWidget::update();
    if (focused) {
        QAccessible::State changed;
        changed.focused = true;
        announceAccessibleStateChange(this, changed);
    }
}

QString DistributionColumnItem::accessibleItemDescription() const { return QString::fromStdString(m_type.description()); }

QAccessible::State DistributionColumnItem::accessibleItemState() const
{
    QAccessible::State state;
    state.selectable = true;
    state.selected = m_selected;
    state.focusable = true;
    state.focused = m_keyboardFocus;
    return state;
}

QColor DistributionColumnItem::cardColor() const
{
    if (!m_selected)
        return palette().color(QPalette::Window);
    const QColor highlight = palette().color(QPalette::Active, QPalette::Highlight);
    if (m_active)
        return highlight;
    // Selected while the keyboard is elsewhere: the selection's grey.
    const int grey = qGray(highlight.rgb());
    return QColor(grey, grey, grey, highlight.alpha());
}

void DistributionColumnItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(cardColor());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cardRadius, cardRadius);
    // Chart and values stand on the control background, the header band and
    // the card's edge in the card's (selection) colour.
    if (m_chart->parentWidget() == this) {
        const int top = m_chart->geometry().top();
        painter.fillRect(QRect(1, top, width() - 2, std::max(0, height() - 10 - top)), palette().color(QPalette::Base));
    }
    if (m_focusRing && m_chart->parentWidget() == this && !m_name->isHidden()) {
        painter.setPen(QPen(m_selected ? QColor(Qt::white) : palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(focusRingPath(QRectF(0, 0, width(), m_chart->geometry().top())));
    }
    if (m_keyboardFocus) {
        // The keyboard's card: a ring inside its edge that reads on the
        // selection colour as on the card's own.
        const QColor ring = m_selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Highlight);
        painter.setPen(QPen(ring, 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), cardRadius - 2, cardRadius - 2);
    }
}

void DistributionColumnItem::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_resizeHandle->setGeometry(width() - resizeZoneWidth, 0, resizeZoneWidth, height());
    m_resizeHandle->raise();
}

void DistributionColumnItem::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    emit clicked(event->modifiers());
    event->accept();
}

IndexSet DistributionColumnItem::documentRows() const
{
    const Document* document = m_frame->document();
    if (!document)
        return {};
    const auto* values = std::get_if<DistributionValuesSelection>(&document->selectionManager().selection);
    if (!values || values->frameId != m_frame->id() || values->column != m_column)
        return {};
    return values->indexes;
}

IndexSet DistributionColumnItem::tableRows() const
{
    IndexSet rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.insert(index.row());
    return rows;
}

void DistributionColumnItem::selectTableRows(const IndexSet& rows)
{
    const bool wasFollowing = std::exchange(m_followingDocument, true);
    QItemSelection selection;
    const IndexSet shown = rows.clampedTo(m_valueModel->rowCount());
    for (const IndexSet::Range& range : shown.ranges())
        selection.select(m_valueModel->index(int(range.location), 0),
            m_valueModel->index(int(range.end() - 1), DistributionValueTableModel::countColumn));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_followingDocument = wasFollowing;
}

void DistributionColumnItem::tableSelectionChanged()
{
    if (m_followingDocument)
        return;
    Document* document = m_frame->document();
    const IndexSet rows = tableRows();
    if (!document)
        return;
    if (rows != documentRows())
        document->updateSelectionManager([&](DocumentSelectionManager& manager) {
            manager.selectDistributionValues(m_frame->id(), m_column, rows);
        });
    // The inspector shows the one selected value.
    NotificationCenter& center = NotificationCenter::shared();
    if (rows.count() == 1) {
        const std::vector<OptionalDatabaseValue> value = m_valueModel->values({int(rows.ranges().front().location)});
        QVariant text;
        if (!value.empty() && value.front())
            text = distributionValueText(m_type, value.front());
        center.post(NotificationNames::selectedCellChanged(), document, {{QStringLiteral("cell_value"), text}});
    } else if (rows.isEmpty()) {
        center.post(NotificationNames::selectedCellDeselected(), document);
    }
}

void DistributionColumnItem::syncSelectionFromDocument()
{
    const IndexSet rows = documentRows();
    if (rows != tableRows())
        selectTableRows(rows);
}

void DistributionColumnItem::selectColumnItself()
{
    if (Document* document = m_frame->document())
        document->updateSelectionManager(
            [&](DocumentSelectionManager& manager) { manager.selectColumns(m_frame->id(), {m_column}); });
}

bool DistributionColumnItem::isSearchShown() const
{
    return !m_search->isHidden();
}

void DistributionColumnItem::toggleSearch()
{
    if (isSearchShown())
        hideSearch();
    else
        showSearch();
}

void DistributionColumnItem::showSearch()
{
    m_search->show();
    m_table->clearSelection();
    m_search->setFocus(Qt::ShortcutFocusReason);
}

void DistributionColumnItem::hideSearch()
{
    // Closing (also when already closed) clears the filter and hands the
    // keyboard back to the column itself.
    m_search->clear();
    m_search->hide();
    restoreSortIndicator();
    selectColumnItself();
    if (m_stripNeighbour)
        emit stripFocusRequested();
    else
        m_table->setFocus(Qt::OtherFocusReason);
}

void DistributionColumnItem::restoreSortIndicator()
{
    const auto& reader = m_valueModel->reader();
    const std::optional<SortDescriptor> sort = reader ? reader->getSortDescriptor("value", "count") : std::nullopt;
    QHeaderView* header = m_table->horizontalHeader();
    // The reader is sorted already: the header only shows it. A reader never
    // sorted is in the engine's order, most frequent first, which the header
    // showed before the search.
    if (sort) {
        const QSignalBlocker quiet(header);
        header->setSortIndicator(sort->key == "value" ? DistributionValueTableModel::valueColumn
                                                      : DistributionValueTableModel::countColumn,
            sort->ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    header->setSortIndicatorShown(true);
}

void DistributionColumnItem::convertSelectedToNull()
{
    const IndexSet rows = tableRows();
    const std::vector<OptionalDatabaseValue> values = selectedValues();
    if (rows.isEmpty() || values.empty())
        return;
    if (!convertValuesToNull(*m_frame, m_column, values)) {
        QApplication::beep();
        return;
    }
    m_rowAfterRecompute = rows.ranges().front().location;
}

void DistributionColumnItem::requestMerge()
{
    Document* document = m_frame->document();
    if (!document || !document->sheetsManager() || !document->sheetsManager()->canPresent<MergeValuesItem>()) {
        QApplication::beep();
        return;
    }
    MergeValuesItem item;
    item.frameId = m_frame->id();
    item.columnName = m_column;
    item.columnType = m_type;
    item.values = selectedValues();
    item.indexSet = tableRows();
    document->sheetsManager()->request(std::move(item));
}

bool DistributionColumnItem::handleTableKey(int key, Qt::KeyboardModifiers modifiers, bool inSearchField)
{
    const std::optional<DistributionTableKey> action = distributionTableKey(key, modifiers, inSearchField);
    if (!action)
        return false;
    switch (*action) {
    case DistributionTableKey::toggleSearch:
        toggleSearch();
        return true;
    case DistributionTableKey::closeSearch:
        // Alone in a window of its own, with no search to close, Escape goes
        // on to the window, which it closes.
        if (!m_stripNeighbour && !isSearchShown())
            return false;
        hideSearch();
        return true;
    case DistributionTableKey::mergeValues:
        if (tableRows().count() < 2 || !m_valueModel->reader())
            return false;
        requestMerge();
        return true;
    case DistributionTableKey::convertToNull:
        if (documentRows().isEmpty() && (m_frame->document() || tableRows().isEmpty()))
            return false;
        convertSelectedToNull();
        return true;
    case DistributionTableKey::upToColumn:
        if (tableRows() != IndexSet {0} || !m_stripNeighbour)
            return false;
        selectColumnItself();
        emit stripFocusRequested();
        return true;
    case DistributionTableKey::previousColumn:
    case DistributionTableKey::nextColumn:
        return m_stripNeighbour && m_stripNeighbour(*action == DistributionTableKey::previousColumn ? -1 : 1);
    }
    return false;
}

} // namespace vorn
