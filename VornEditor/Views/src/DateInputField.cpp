/*
 * A line edit that offers date suggestions in a floating panel as the user types. Each edit drops
 * the earlier choice and asks the parser for new suggestions; the panel is created on first need
 * and reports a choice back to acceptSuggestion(). The field keeps the keyboard focus throughout
 * and passes navigation keys on to the panel.
 */
#include "VornEditor/Views/DateInputField.h"

#include "VornEditor/Dates/VornDateParser.h"
#include "VornEditor/Views/DateSuggestionPanel.h"

#include <QKeyEvent>

namespace vorn::editor {

DateInputField::DateInputField(QWidget* parent)
    : QLineEdit(parent)
{
    // textEdited fires for the user's edits but not for setText(), so acceptSuggestion() can fill
    // the field without reopening the panel or losing its choice.
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_selectedSuggestion.reset();
        updateSuggestions();
    });
}

DateInputField::~DateInputField() = default;

void DateInputField::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The parser is built with its mode, so it is dropped here and rebuilt on next use.
    m_cachedParser.reset();
}

void DateInputField::setSuggestionsEnabled(bool enabled)
{
    m_suggestionsEnabled = enabled;
    if (!enabled)
        hidePanel();
}

void DateInputField::setSuggestionsKeepClearOf(const QList<QWidget*>& widgets)
{
    m_keepClear.clear();
    for (QWidget* widget : widgets)
        m_keepClear.append(widget);
}

void DateInputField::setNaturalLanguageParser(std::shared_ptr<const NaturalLanguageDateParsing> parser)
{
    m_naturalLanguageParser = std::move(parser);
    m_cachedParser.reset();
}

void DateInputField::setClock(std::function<QDateTime()> now)
{
    m_now = std::move(now);
}

bool DateInputField::isSuggestionPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

const DateInputParser& DateInputField::parser()
{
    if (!m_cachedParser) {
        std::shared_ptr<const NaturalLanguageDateParsing> phrases = m_naturalLanguageParser;
        // Without a parser set by the caller, phrases are read by the built-in one.
        if (!phrases)
            phrases = std::make_shared<VornDateParser>();
        m_cachedParser.emplace(m_mode, GregorianCalendar::current(), std::move(phrases));
    }
    return *m_cachedParser;
}

void DateInputField::updateSuggestions()
{
    if (!m_suggestionsEnabled)
        return;
    // A clock that was set replaces the system time, which fixes what relative dates are reckoned
    // from.
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    const std::vector<DateInputSuggestion> suggestions = parser().suggestions(text(), now);
    if (suggestions.empty()) {
        hidePanel();
        return;
    }
    if (!m_panel) {
        m_panel = new DateSuggestionPanel(this);
        connect(m_panel, &DateSuggestionPanel::suggestionChosen, this, &DateInputField::acceptSuggestion);
    }
    m_panel->update(suggestions, this, m_keepClear);
}

void DateInputField::acceptSuggestion(const DateInputSuggestion& suggestion)
{
    setText(suggestion.canonicalValue);
    // Stored before the signal, so a slot already finds the choice, the new text and a hidden
    // panel.
    m_selectedSuggestion = suggestion;
    hidePanel();
    emit suggestionSelected(suggestion);
}

void DateInputField::hidePanel()
{
    if (m_panel)
        m_panel->hide();
}

void DateInputField::keyPressEvent(QKeyEvent* event)
{
    // While the panel shows, these keys stop here: Return confirms a row and does not reach
    // QLineEdit, so returnPressed is not emitted. Other keys go on to normal editing.
    if (isSuggestionPanelVisible()) {
        switch (event->key()) {
        case Qt::Key_Down: m_panel->moveSelectionDown(); return;
        case Qt::Key_Up: m_panel->moveSelectionUp(); return;
        case Qt::Key_Return:
        case Qt::Key_Enter: m_panel->confirmSelection(); return;
        case Qt::Key_Escape: hidePanel(); return;
        default: break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void DateInputField::focusOutEvent(QFocusEvent* event)
{
    // The panel is a window of its own and never takes focus, so the field closes it on losing
    // focus.
    hidePanel();
    QLineEdit::focusOutEvent(event);
}

void DateInputField::hideEvent(QHideEvent* event)
{
    hidePanel();
    QLineEdit::hideEvent(event);
}

} // namespace vorn::editor
