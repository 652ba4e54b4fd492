#include "VornEditor/Views/DateSuggestionPanel.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace vorn::editor {

DateSuggestionPanel::DateSuggestionPanel(QWidget* field)
    : QFrame(field, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , m_field(field)
    , m_list(new QListWidget(this))
{
    // A window that never takes the focus from the field being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        m_list->setCurrentItem(item);
        confirmSelection();
    });
}

void DateSuggestionPanel::show(const std::vector<DateInputSuggestion>& suggestions)
{
    m_suggestions = suggestions;
    m_list->clear();
    for (const DateInputSuggestion& suggestion : suggestions) {
        auto* item = new QListWidgetItem(suggestion.displayString + QStringLiteral("  —  ") + suggestion.canonicalValue);
        item->setToolTip(suggestion.canonicalValue);
        m_list->addItem(item);
    }
    if (!suggestions.empty())
        m_list->setCurrentRow(0);
    const int rowHeight = m_list->sizeHintForRow(0) > 0 ? m_list->sizeHintForRow(0) : 20;
    resize(std::max(m_field->width(), 260), rowHeight * int(suggestions.size()) + 4);
    move(m_field->mapToGlobal(QPoint(0, m_field->height())));
    QFrame::show();
}

void DateSuggestionPanel::hidePanel()
{
    QFrame::hide();
}

void DateSuggestionPanel::selectNext()
{
    if (m_list->currentRow() + 1 < m_list->count())
        m_list->setCurrentRow(m_list->currentRow() + 1);
}

void DateSuggestionPanel::selectPrevious()
{
    if (m_list->currentRow() > 0)
        m_list->setCurrentRow(m_list->currentRow() - 1);
}

void DateSuggestionPanel::confirmSelection()
{
    const int row = m_list->currentRow();
    if (row < 0 || row >= int(m_suggestions.size()))
        return;
    const DateInputSuggestion chosen = m_suggestions[size_t(row)];
    hidePanel();
    emit suggestionChosen(chosen);
}

int DateSuggestionPanel::selectedRow() const
{
    return m_list->currentRow();
}

} // namespace vorn::editor
