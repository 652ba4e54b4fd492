/*
 * Shows completion entries in a frameless tool window that leaves the focus with the editor, and
 * reports the entry that is chosen. Items go from the window to the list view, which filters them
 * by the query, fills the model and selects the first row; the row delegate then reads titles,
 * query and matches back from that model. A choice travels the other way as itemSelected, which
 * the window passes on after hiding itself. Heights depend on the row count and the detail under
 * the list, so the content has to be updated before the window is measured and placed.
 */
#include "VornEditor/Views/AutocompletePanel.h"

#include "VornEditor/Completion/DateSuggestionEntity.h"
#include "VornEditor/Completion/FuzzySearch.h"
#include "VornEditor/Views/AutocompletePanelDetailView.h"
#include "VornEditor/Views/CompletionListModel.h"
#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/PanelDismissal.h"
#include "VornEditor/Views/SymbolImages.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace vorn::editor {

namespace {

using Metrics = AutocompletePanelMetrics;

// Lays `layout` out as one line of unbounded width.
QTextLine layOutOneLine(QTextLayout& layout)
{
    // The width of a million units keeps the text from wrapping, so the first line holds all of
    // it. The returned QTextLine points into the layout and must not outlive it.
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line;
}

// A row: the kind's symbol 20 × 20 at 8 from the left, the title 4 after it
// with what matched marked, an interpreted date's display text at the right.
class CompletionRowDelegate : public QStyledItemDelegate {
public:
    CompletionRowDelegate(AutocompletePanelTheme theme, VornEditorTheme editorTheme, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_palette(AutocompletePanelPalette::of(theme))
        , m_editorTheme(std::move(editorTheme))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // The same size for each row, which setUniformItemSizes on the list depends on.
        return {int(Metrics::width), int(Metrics::rowHeight)};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The query and the matched parts exist only on CompletionListModel, so an index of
        // another model paints nothing.
        const auto* model = qobject_cast<const CompletionListModel*>(index.model());
        const CompletionItem* item = model ? model->item(index.row()) : nullptr;
        if (!item)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        // The delegate draws the selection itself: first the shadow, which is the same shape one
        // unit lower, then the fill over it.
        if (option.state & QStyle::State_Selected) {
            QPainterPath selection;
            selection.addRoundedRect(QRectF(row).adjusted(4, 0, -4, 0), 6, 6);
            painter->fillPath(selection.translated(0, 1), toQColor(m_palette.selectedRowShadow));
            painter->fillPath(selection, toQColor(m_palette.selectedRowFill));
        }
        const QColor iconColor = toQColor(item->entity ? item->entity->iconColor(&m_editorTheme) : EditorColor::white());
        const QPixmap icon = symbolPixmap(item->symbolAndKindName().symbolName, iconColor, 20,
            painter->device()->devicePixelRatioF());
        painter->drawPixmap(row.left() + 8, row.top() + (row.height() - 20) / 2, icon);

        // Where the title has to end. A date takes its own width plus gaps off this: in a row from
        // 0 to 299 with a date 60 wide, the date starts at 229, right becomes 221, and the title
        // box starts at 32 and is 189 wide.
        int right = row.right() - 8;
        const QString date = index.data(CompletionListModel::DateDisplayRole).toString();
        if (item->type == CompletionType::dateSuggestion && !date.isEmpty()) {
            QFont small = painter->font();
            small.setPointSize(11);
            painter->setFont(small);
            painter->setPen(toQColor(m_editorTheme.descriptionColor));
            // The real advance rounded up: the rounded one clips the date's edge half the time.
            const int width = int(std::ceil(QFontMetricsF(small).horizontalAdvance(date)));
            painter->drawText(QRect(row.right() - 10 - width, row.top(), width, row.height()), Qt::AlignVCenter, date);
            right = row.right() - 10 - width - 8;
        }
        // The marks are offsets into searchText(), so the title painted has to be that same
        // string.
        paintTitle(*painter, QRect(row.left() + 8 + 20 + 4, row.top(), right - (row.left() + 32), row.height()),
            item->searchText(), model->query(), model->matchedParts(index.row()));
        painter->restore();
    }

private:
    void paintTitle(QPainter& painter, const QRect& box, const QString& title, const QString& query,
        const std::vector<TextRange>& parts) const
    {
        // The title sets its own font, because the painter may still hold the smaller one used for
        // the date.
        QFont regular = editorFont();
        QList<QTextLayout::FormatRange> formats;
        for (const RowTitleMark& mark : rowTitleMarks(title, query, parts)) {
            QTextLayout::FormatRange range;
            range.start = int(mark.range.location);
            range.length = int(mark.range.length);
            range.format.setForeground(toQColor(mark.kind == RowTitleMark::Kind::fuzzy ? m_palette.fuzzyMatched : m_palette.matched));
            if (mark.kind == RowTitleMark::Kind::matchedPrefix)
                range.format.setFontWeight(QFont::Bold);
            formats.append(range);
        }
        // One line, cut at the tail with an ellipsis where it is too long.
        const QString shown = elidedRowTitle(title, formats, regular, box.width());
        QTextLayout layout(shown, regular);
        // The ranges were made for the full title. They still fit the shown text because it is
        // only ever cut at the tail, which leaves the offsets before the cut unchanged.
        layout.setFormats(formats);
        layOutOneLine(layout);
        painter.setPen(toQColor(m_palette.rowTitle));
        painter.save();
        // In a very narrow box even the ellipsis alone can be too wide; the clip keeps it off the
        // date. The inner save and restore confine the clip to the title.
        painter.setClipRect(box);
        // The title's top 5 points inside the row.
        layout.draw(&painter, QPointF(box.left(), box.top() + Metrics::titleTop));
        painter.restore();
    }

    AutocompletePanelPalette m_palette;
    VornEditorTheme m_editorTheme;
};

// The panel's rounded border, over what it holds (it takes no clicks).
class PanelBorder : public QWidget {
public:
    PanelBorder(QColor colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(std::move(colour))
    {
        // The border lies on top of the list, so clicks have to pass through it and its background
        // must stay unpainted for the rows to show.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one unit wide is centred on its path, so half a unit of inset keeps the whole
        // stroke inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AutocompletePanel::cornerRadius,
            AutocompletePanel::cornerRadius);
    }

private:
    QColor m_colour;
};

} // namespace

QString elidedRowTitle(const QString& title, const QList<QTextLayout::FormatRange>& formats, const QFont& font, int width)
{
    // Measures with the formats applied, since a bold prefix is wider than the same letters in the
    // regular weight.
    const auto naturalWidth = [&](const QString& text) {
        QTextLayout layout(text, font);
        layout.setFormats(formats);
        return layOutOneLine(layout).naturalTextWidth();
    };
    if (naturalWidth(title) <= width)
        return title;
    // The longest head that fits with the ellipsis after it.
    const QChar ellipsis(0x2026);
    qsizetype fits = 0;
    qsizetype low = 0;
    // The whole title is already known not to fit, so the search starts one character shorter.
    // With ten characters of which six fit, it tries 4 (fits), 7 (too wide), 5 (fits) and 6
    // (fits), then stops with fits at 6. It relies on a longer head never being narrower.
    qsizetype high = title.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        if (naturalWidth(title.left(middle) + ellipsis) <= width) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // Never split a surrogate pair.
    if (fits > 0 && title.at(fits - 1).isHighSurrogate())
        --fits;
    // When no character fits, this is the ellipsis alone.
    return title.left(fits) + ellipsis;
}

// --- The list view.

AutocompletePanelView::AutocompletePanelView(AutocompletePanelTheme theme, DetailPosition detailPosition,
    VornEditorTheme editorTheme, QWidget* parent)
    : QWidget(parent)
    , m_theme(theme)
    , m_detailPosition(detailPosition)
    , m_editorTheme(std::move(editorTheme))
{
    setObjectName(QStringLiteral("AutocompletePanelView"));
    const AutocompletePanelPalette palette = AutocompletePanelPalette::of(theme);
    m_model = new CompletionListModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("CompletionList"));
    m_list->setAccessibleName(tr("Completions"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new CompletionRowDelegate(theme, m_editorTheme, m_list));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows sit 5 points inside the list's top and bottom.
    m_list->setSpacing(0);
    m_list->setContentsMargins(0, 5, 0, 5);
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Base, toQColor(palette.background));
    colours.setColor(QPalette::Window, toQColor(palette.background));
    m_list->setPalette(colours);
    // A thin knob and no track, as the panel's own scroller.
    m_list->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
        "QScrollBar::handle:vertical { background: %1; border-radius: 3px; min-height: 20px; margin: 1px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(palette.darkScroller ? QStringLiteral("rgba(255,255,255,0.35)") : QStringLiteral("rgba(0,0,0,0.3)")));
    setAutoFillBackground(true);
    setPalette(colours);
    setFixedWidth(int(Metrics::width));
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    arrangeViews();
    // setModel gives the list a new selection model, so this connection has to come after it, and
    // calling setModel again would lose it. The size is applied last because showing or hiding the
    // detail changes the total height.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (const CompletionItem* item = m_model->item(current.row()))
            showDetail(*item);
        else if (m_detail)
            m_detail->hide();
        applySize();
    });
    // The clicked row is selected first because confirmSelection takes its entry from the
    // selection, not from the index.
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        selectRow(index.row());
        confirmSelection();
    });
}

AutocompletePanelView::~AutocompletePanelView() = default;

void AutocompletePanelView::arrangeViews()
{
    // removeWidget only takes a widget out of the layout and does not delete it, so both can be
    // added again in the order the detail position asks for. Before the first detail exists the
    // list stands alone.
    m_stack->removeWidget(m_list);
    if (m_detail)
        m_stack->removeWidget(m_detail);
    if (m_detailPosition == DetailPosition::top && m_detail) {
        m_stack->addWidget(m_detail);
        m_stack->addWidget(m_list);
    } else {
        m_stack->addWidget(m_list);
        if (m_detail)
            m_stack->addWidget(m_detail);
    }
}

const std::vector<CompletionItem>& AutocompletePanelView::suggestions() const
{
    return m_model->suggestions();
}

// Returns false only when a non-empty query matches nothing. The model then keeps its former rows,
// and the size is computed from those.
bool AutocompletePanelView::updateSuggestions(std::vector<CompletionItem> items, const QString& query)
{
    // Numbers this update so that a delayed emptied() from an earlier one can tell it is out of
    // date.
    ++m_updates;
    m_originalSuggestions = std::move(items);
    bool visible = true;
    if (!query.isEmpty()) {
        visible = filterSuggestions(query);
    } else {
        m_currentSearchQuery.clear();
        // A copy, so that cutting the shown rows leaves the original suggestions complete for
        // later filtering.
        std::vector<CompletionItem> shown = m_originalSuggestions;
        if (usePrefixSearch && shown.size() > size_t(Metrics::maximumPrefixRows))
            shown.resize(size_t(Metrics::maximumPrefixRows));
        m_model->setSuggestions(std::move(shown), {}, QString());
        selectRow(0);
    }
    applySize();
    return visible;
}

bool AutocompletePanelView::filterSuggestions(const QString& query)
{
    m_currentSearchQuery = query;
    // Prefix mode is limited to maximumPrefixRows here as it is for an empty query; the fuzzy
    // ranking gets no such limit.
    const std::vector<ScoredCompletion> pairs = usePrefixSearch
        ? prefixFilter(m_originalSuggestions, query, Metrics::maximumPrefixRows)
        : fuzzyRanked(m_originalSuggestions, query);
    if (pairs.empty()) {
        // The table keeps its rows until the panel goes, a turn later.
        QTimer::singleShot(0, this, [this, update = m_updates] {
            // If update 7 matches nothing and update 8 arrives before this runs, 7 no longer
            // equals 8 and the panel stays open for the new rows. With the view as context object,
            // the call is dropped if the view is destroyed first.
            if (update == m_updates)
                emit emptied();
        });
        return false;
    }
    std::vector<CompletionItem> items;
    std::vector<std::vector<TextRange>> parts;
    items.reserve(pairs.size());
    parts.reserve(pairs.size());
    // Items and parts are filled in step, so the same index in both belongs to the same row.
    for (const ScoredCompletion& pair : pairs) {
        items.push_back(pair.item);
        parts.push_back(pair.result.matchedParts);
    }
    // Prefix matches mark their prefix themselves; only fuzzy parts travel.
    m_model->setSuggestions(std::move(items), usePrefixSearch ? std::vector<std::vector<TextRange>>() : std::move(parts), query);
    selectRow(0);
    return true;
}

// A row out of range is ignored, which makes selectRow(0) harmless on an empty list.
void AutocompletePanelView::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(row);
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollTo(index);
    // currentRowChanged stays silent when the current row does not change, yet that row may now
    // hold another entry, so the detail is also updated directly.
    if (const CompletionItem* item = m_model->item(row))
        showDetail(*item);
}

int AutocompletePanelView::selectedRow() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    // A current index need not be selected, so both are checked; -1 stands for no selection.
    return current.isValid() && m_list->selectionModel()->isSelected(current) ? current.row() : -1;
}

void AutocompletePanelView::selectNextRow()
{
    // Without a selection this is -1, so the next row is the first one.
    const int row = selectedRow();
    if (row + 1 >= m_model->rowCount())
        return; // no wrap-around
    selectRow(row + 1);
}

void AutocompletePanelView::selectPreviousRow()
{
    const int row = selectedRow();
    // Covers both the first row and no selection at all.
    if (row <= 0)
        return;
    selectRow(row - 1);
}

void AutocompletePanelView::confirmSelection()
{
    const CompletionItem* item = m_model->item(selectedRow());
    if (!item)
        return;
    // A copy, because a receiver of the signal may replace the suggestions, and the pointer into
    // the model would then dangle.
    const CompletionItem chosen = *item;
    emit itemSelected(chosen);
}

void AutocompletePanelView::showDetail(const CompletionItem& item)
{
    // The detail view is made for the first entry shown and reused afterwards, so the layout needs
    // arranging only once here.
    if (m_detail) {
        m_detail->update(item, m_editorTheme);
    } else {
        m_detail = new AutocompletePanelDetailView(item, m_editorTheme, this);
        arrangeViews();
    }
    // Needed for a reused detail, which the selection handler hides when there is no current
    // entry.
    m_detail->show();
}

int AutocompletePanelView::tableHeight() const
{
    return int(Metrics::tableHeight(m_model->rowCount()));
}

int AutocompletePanelView::totalHeight() const
{
    // isHidden() and not !isVisible(): before the window is first shown the detail is not visible
    // yet, but its height already has to count.
    if (!m_detail || m_detail->isHidden())
        return tableHeight();
    const int width = int(Metrics::width);
    const int detail = m_detail->hasHeightForWidth() ? m_detail->heightForWidth(width) : m_detail->sizeHint().height();
    // An invalid size hint has height -1, which must not make the panel shorter than its table.
    return tableHeight() + std::max(0, detail);
}

void AutocompletePanelView::applySize()
{
    // Both heights are fixed, so this has to run again after each change of the rows or of the
    // detail.
    m_list->setFixedHeight(tableHeight());
    m_list->setVerticalScrollBarPolicy(Metrics::showsScroller(m_model->rowCount()) ? Qt::ScrollBarAsNeeded
                                                                                   : Qt::ScrollBarAlwaysOff);
    setFixedHeight(totalHeight());
}

// --- The window.

AutocompletePanel::AutocompletePanel(VornEditorTheme theme, QWidget* owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_theme(std::move(theme))
    , m_owner(owner)
{
    setObjectName(QStringLiteral("AutocompletePanel"));
    setAccessibleName(tr("Completions"));
    // A window that never takes the focus from the editor being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Created before the view and therefore below it at first; resizeEvent raises it above the
    // list.
    m_border = new PanelBorder(toQColor(AutocompletePanelPalette::of(m_theme.panelTheme).border), this);
    m_view = new AutocompletePanelView(m_theme.panelTheme, DetailPosition::bottom, m_theme, this);
    auto* layout = new QVBoxLayout(this);
    // One unit on each side leaves room for the border line. This is the 2 added to width and
    // height in showSuggestions.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);
    connect(m_view, &AutocompletePanelView::itemSelected, this, [this](const CompletionItem& item) {
        // Hidden before the choice is announced, so that a receiver which opens new suggestions
        // does not have them closed again right after.
        hidePanel();
        emit itemSelected(item);
    });
    connect(m_view, &AutocompletePanelView::emptied, this, &AutocompletePanel::hidePanel);
    m_dismissal = std::make_unique<PanelDismissal>(*this, [this] { hidePanel(); });
    m_dismissal->setOwnerWindow(owner ? owner->window() : nullptr);
}

AutocompletePanel::~AutocompletePanel() = default;

void AutocompletePanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // Rounded corners: the window's own shape, so no desktop compositor is
    // needed for them; the border is drawn over the list along that shape.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
    // The border is not in the layout, so it has to follow the window's size by hand.
    m_border->setGeometry(rect());
    m_border->raise();
}

void AutocompletePanel::showSuggestions(std::vector<CompletionItem> items, const QString& query, QPoint anchor)
{
    // Read before the items are moved away. It counts them before filtering, not the rows that
    // match the query.
    const bool any = !items.empty();
    // Has to precede the measuring below, since the new rows and the detail decide the height.
    m_view->updateSuggestions(std::move(items), query);
    adjustSize();
    const int height = m_view->totalHeight() + 2;
    const int top = int(panelTop(anchor.y(), height, m_view->detailPosition()));
    QPoint topLeft(anchor.x(), top);
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        // Keeps 10 units free at the screen's sides: on a screen from 0 to 1919, a panel 400 wide
        // anchored at 1700 moves to 1509. The std::max matters on a screen narrower than the
        // panel, where the upper bound would fall below the lower one and std::clamp would be
        // undefined. An anchor outside every screen keeps its x.
        topLeft.setX(std::clamp(topLeft.x(), area.left() + 10, std::max(area.left() + 10, area.right() - width() - 10)));
    }
    setGeometry(QRect(topLeft, QSize(int(AutocompletePanelMetrics::width) + 2, height)));
    if (!any)
        return;
    show();
    raise();
    // The owner may have moved to another window since the panel was built, so its window is
    // looked up at each showing.
    if (m_owner)
        m_dismissal->setOwnerWindow(m_owner->window());
    m_dismissal->start();
}

void AutocompletePanel::hidePanel()
{

    // Stopped even when the window is already hidden. When it is visible, hide() leads to
    // hideEvent, which stops it a second time.
    m_dismissal->stop();
    if (isVisible())
        hide();
}

void AutocompletePanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        hidePanel();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AutocompletePanel::hideEvent(QHideEvent* event)
{
    // Covers the ways of hiding the window that do not go through hidePanel.
    m_dismissal->stop();
    QFrame::hideEvent(event);
}

} // namespace vorn::editor
