#include "VornEditor/Views/DateSuggestionPanel.h"

#include "VornEditor/Views/PanelDismissal.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vorn::editor {

namespace {

constexpr int valueRole = Qt::UserRole + 1;

// A row: the display text (13 points, cut at its end) and, 8 points after
// it, the canonical value (11 points, secondary, cut at its start), 12
// points inside the row; a rounded selection.
class DateSuggestionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {DateSuggestionPanel::minimumWidth, DateSuggestionPanel::rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& colours = option.palette;
        const bool selected = option.state & QStyle::State_Selected;
        if (selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colours.brush(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 5, 5);
        }
        const QRect inner = option.rect.adjusted(12, 0, -12, 0);
        const DateSuggestionPanel::RowTexts row =
            DateSuggestionPanel::rowTexts(index.data().toString(), index.data(valueRole).toString(), inner.width());
        painter->setFont(DateSuggestionPanel::titleFont());
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        if (row.titleWidth > 0)
            painter->drawText(QRect(inner.left(), inner.top(), row.titleWidth, inner.height()),
                Qt::AlignVCenter | Qt::AlignLeft, row.title);
        painter->setFont(DateSuggestionPanel::valueFont());
        painter->setPen(selected ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::PlaceholderText));
        painter->drawText(QRect(inner.right() + 1 - row.valueWidth, inner.top(), row.valueWidth, inner.height()),
            Qt::AlignVCenter | Qt::AlignRight, row.value);
        painter->restore();
    }
};

QPainterPath cardOutline(const QRectF& area)
{
    QPainterPath outline;
    outline.addRoundedRect(area, DateSuggestionPanel::cornerRadius, DateSuggestionPanel::cornerRadius);
    return outline;
}

} // namespace

DateSuggestionPanel::DateSuggestionPanel(QWidget* field)
    : QFrame(field, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_field(field)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("DateSuggestionPanel"));
    setAccessibleName(tr("Date suggestions"));
    // A window that never takes the focus from the field being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The card paints itself, rounded; outside its corners the window is
    // cut away (a desktop without compositing would show them black).
    setAttribute(Qt::WA_TranslucentBackground);
    setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, contentPadding, 0, contentPadding);
    layout->addWidget(m_list);
    m_list->setAccessibleName(tr("Date suggestions"));
    m_list->setFrameShape(QFrame::NoFrame);
    // The card shows through the rows.
    m_list->setAutoFillBackground(false);
    m_list->viewport()->setAutoFillBackground(false);
    QPalette rows = m_list->palette();
    rows.setColor(QPalette::Base, Qt::transparent);
    m_list->setPalette(rows);
    m_list->setItemDelegate(new DateSuggestionRowDelegate(m_list));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    // As short as its rows: the list's own minimum would make a panel of one
    // reading as tall as three, over what lies beyond it.
    m_list->setMinimumHeight(rowHeight);
    // A click chooses at once, also in an inactive window.
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        m_list->setCurrentItem(item);
        confirmSelection();
    });
    m_dismissal = std::make_unique<PanelDismissal>(*this, [this] { hide(); });
    if (field)
        m_dismissal->setInsiders({QPointer<QWidget>(field)});
}

DateSuggestionPanel::~DateSuggestionPanel() = default;

QFont DateSuggestionPanel::titleFont()
{
    QFont font = QApplication::font();
    font.setPointSize(13);
    return font;
}

QFont DateSuggestionPanel::valueFont()
{
    // The system font: its digits are all of one width, so values line up
    // as they would in a monospaced-digit face.
    QFont font = QApplication::font();
    font.setPointSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

DateSuggestionPanel::RowTexts DateSuggestionPanel::rowTexts(const QString& title, const QString& value, int innerWidth)
{
    constexpr int spacing = 8;
    const int inner = std::max(0, innerWidth);
    // Measured to the fraction: a whole-pixel measure leaves out the part of
    // a pixel that would have a value that fits cut at its start.
    const QFontMetricsF valueMetrics(valueFont());
    RowTexts row;
    row.valueWidth = std::min(int(std::ceil(valueMetrics.horizontalAdvance(value))), inner);
    row.value = valueMetrics.elidedText(value, Qt::ElideLeft, qreal(row.valueWidth));
    row.titleWidth = std::max(0, inner - row.valueWidth - spacing);
    row.title = QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, qreal(row.titleWidth));
    return row;
}

int DateSuggestionPanel::panelHeight(size_t rows)
{
    return int(std::min(rows, size_t(maximumVisibleRows))) * rowHeight + 2 * contentPadding;
}

QRect DateSuggestionPanel::placement(const QRect& field, const QSize& size, const QRect& screen, const QList<QRect>& keepClear)
{
    constexpr int gap = 4;
    const QRect below(QPoint(field.left(), field.bottom() + 1 + gap), size);
    const QRect above(QPoint(field.left(), field.top() - gap - size.height()), size);
    // Beside: right of the field and of what is kept clear (the field's
    // neighbours reach as far as its own row's controls do).
    int right = field.right();
    for (const QRect& kept : keepClear)
        right = std::max(right, kept.right());
    const QRect beside(QPoint(right + 1 + gap, field.top()), size);
    for (const QRect& candidate : {below, above, beside}) {
        const bool onScreen = screen.isNull() || screen.contains(candidate);
        const bool clear = std::none_of(keepClear.begin(), keepClear.end(),
            [&](const QRect& kept) { return kept.intersects(candidate); });
        if (onScreen && clear)
            return candidate;
    }
    return below;
}

void DateSuggestionPanel::update(const std::vector<DateInputSuggestion>& suggestions, QWidget* field,
    const QList<QPointer<QWidget>>& keepClear)
{
    if (!field || !field->window() || !field->isVisible())
        return;
    if (suggestions.empty()) {
        hide();
        return;
    }
    m_field = field;
    m_keepClear = keepClear;
    m_suggestions = suggestions;
    m_list->clear();
    for (const DateInputSuggestion& suggestion : suggestions) {
        auto* item = new QListWidgetItem(suggestion.displayString, m_list);
        item->setData(valueRole, suggestion.canonicalValue);
        item->setToolTip(suggestion.canonicalValue);
    }
    m_list->setCurrentRow(0);
    place();
    m_dismissal->setOwnerWindow(field->window());
    m_dismissal->start();
    followWindow(field->window());
    QFrame::show();
    raise();
}

void DateSuggestionPanel::place()
{
    if (!m_field)
        return;
    QList<QRect> kept;
    for (const QPointer<QWidget>& widget : m_keepClear)
        if (widget && widget->isVisible())
            kept.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    const QSize size(std::max(minimumWidth, m_field->width()), panelHeight(m_suggestions.size()));
    setGeometry(placement(QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()), size,
        m_field->screen() ? m_field->screen()->availableGeometry() : QRect(), kept));
}

void DateSuggestionPanel::followWindow(QWidget* window)
{
    if (m_followed == window)
        return;
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = window;
    if (m_followed)
        m_followed->installEventFilter(this);
}

bool DateSuggestionPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager moves the field's window, not its children: the
    // panel goes along, as a child window does.
    if (watched == m_followed && event->type() == QEvent::Move && isVisible())
        place();
    return QFrame::eventFilter(watched, event);
}

void DateSuggestionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    painter.fillPath(cardOutline(rect()), colours.color(QPalette::Window));
    QColor edge = colours.color(QPalette::Shadow);
    edge.setAlphaF(0.35f);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in, so the line lies whole inside the card.
    painter.drawPath(cardOutline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

void DateSuggestionPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    setMask(QRegion(cardOutline(rect()).toFillPolygon().toPolygon()));
}

void DateSuggestionPanel::hide()
{
    m_dismissal->stop();
    followWindow(nullptr);
    QFrame::hide();
}

void DateSuggestionPanel::moveSelectionDown()
{
    const int row = m_list->currentRow();
    if (row + 1 >= m_list->count())
        return;
    m_list->setCurrentRow(row + 1);
    m_list->scrollToItem(m_list->currentItem());
}

void DateSuggestionPanel::moveSelectionUp()
{
    const int row = m_list->currentRow();
    if (row <= 0)
        return;
    m_list->setCurrentRow(row - 1);
    m_list->scrollToItem(m_list->currentItem());
}

void DateSuggestionPanel::confirmSelection()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_suggestions.size()))
        return;
    const DateInputSuggestion chosen = m_suggestions[size_t(row)];
    // The owner learns the choice before the panel goes.
    emit suggestionChosen(chosen);
    hide();
}

int DateSuggestionPanel::selectedRow() const
{
    return m_list->currentRow();
}

} // namespace vorn::editor
