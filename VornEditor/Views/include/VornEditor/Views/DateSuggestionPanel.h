#pragma once
// The small window under a date input field that lists what the typed text
// could mean. It never takes the keyboard focus: the field keeps typing and
// drives the panel (next, previous, confirm); a click on a row chooses it.
//
// Owned by its field (a child window of the field). Main thread only.

#include "VornEditor/Dates/DateInputParser.h"

#include <QFrame>

#include <vector>

class QListWidget;

namespace vorn::editor {

class DateSuggestionPanel : public QFrame {
    Q_OBJECT

public:
    explicit DateSuggestionPanel(QWidget* field);

    // Lists the suggestions (the first selected) and shows the panel under the field.
    void show(const std::vector<DateInputSuggestion>& suggestions);
    void hidePanel();

    void selectNext();
    void selectPrevious();
    // Chooses the selected row: suggestionChosen() with it, then hides.
    void confirmSelection();

    [[nodiscard]] int selectedRow() const;
    [[nodiscard]] const std::vector<DateInputSuggestion>& suggestions() const noexcept { return m_suggestions; }

signals:
    void suggestionChosen(const vorn::editor::DateInputSuggestion& suggestion);

private:
    QWidget* m_field;
    QListWidget* m_list;
    std::vector<DateInputSuggestion> m_suggestions;
};

} // namespace vorn::editor
