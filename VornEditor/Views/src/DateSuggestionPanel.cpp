#include "VornEditor/Views/DateSuggestionPanel.h"

#include "VornEditor/Views/PanelDismissal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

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
        if (option.state & QStyle::State_Selected) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colours.brush(QPalette::Highlight));
            painter->drawRoundedRect(QRectF(option.rect).adjusted(4, 1, -4, -1), 5, 5);
        }
        const QRect inner = option.rect.adjusted(12, 0, -12, 0);
        QFont valueFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        valueFont.setPointSize(11);
        const QString value = index.data(valueRole).toString();
        const QFontMetrics valueMetrics(valueFont);
        QFont titleFont = QApplication::font();
        titleFont.setPointSize(13);
        const QFontMetrics titleMetrics(titleFont);
        // The title gives way first: the value keeps up to half the row.
        const int valueWidth = std::min(valueMetrics.horizontalAdvance(value), inner.width() / 2);
        const int titleWidth = std::max(0, inner.width() - valueWidth - 8);
        const bool selected = option.state & QStyle::State_Selected;
        painter->setFont(titleFont);
        painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRect(inner.left(), inner.top(), titleWidth, inner.height()), Qt::AlignVCenter | Qt::AlignLeft,
            titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, titleWidth));
        painter->setFont(valueFont);
        QColor secondary = colours.color(selected ? QPalette::HighlightedText : QPalette::Text);
        secondary.setAlphaF(0.6f);
        painter->setPen(secondary);
        painter->drawText(QRect(inner.right() - valueWidth, inner.top(), valueWidth, inner.height()),
            Qt::AlignVCenter | Qt::AlignRight, valueMetrics.elidedText(value, Qt::ElideLeft, valueWidth));
        painter->restore();
    }
};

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
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, contentPadding, 1, contentPadding);
    layout->addWidget(m_list);
    m_list->setAccessibleName(tr("Date suggestions"));
    m_list->setFrameShape(QFrame::NoFrame);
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
    m_suggestions = suggestions;
    m_list->clear();
    for (const DateInputSuggestion& suggestion : suggestions) {
        auto* item = new QListWidgetItem(suggestion.displayString, m_list);
        item->setData(valueRole, suggestion.canonicalValue);
        item->setToolTip(suggestion.canonicalValue);
    }
    m_list->setCurrentRow(0);
    QList<QRect> kept;
    for (const QPointer<QWidget>& widget : keepClear)
        if (widget && widget->isVisible())
            kept.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    // The rows and their padding inside the panel's frame.
    const QSize size = QSize(std::max(minimumWidth, field->width()), panelHeight(suggestions.size()) + 2 * frameWidth())
                           .expandedTo(minimumSizeHint());
    setGeometry(placement(QRect(field->mapToGlobal(QPoint(0, 0)), field->size()), size,
        field->screen() ? field->screen()->availableGeometry() : QRect(), kept));
    m_dismissal->setOwnerWindow(field->window());
    m_dismissal->start();
    QFrame::show();
    raise();
}

void DateSuggestionPanel::hide()
{
    m_dismissal->stop();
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
