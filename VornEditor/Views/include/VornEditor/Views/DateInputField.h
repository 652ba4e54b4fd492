#pragma once
// A one-line field for entering a date, a timestamp or a time by typing.
// While the user types, the field reads its text with a DateInputParser for
// its mode and lists the readings in a panel under it; Down and Up move in
// the list, Return (or a click) chooses, Escape closes the panel. Choosing
// writes the suggestion's canonical value into the field. With the panel
// closed the keys do what they do in any line edit.
//
// Main thread only.

#include "VornEditor/Dates/DateInputParser.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace vorn::editor {

class DateSuggestionPanel;

class DateInputField : public QLineEdit {
    Q_OBJECT

public:
    using Mode = DateInputParser::Mode;

    explicit DateInputField(QWidget* parent = nullptr);
    ~DateInputField() override;

    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    // A different mode discards the cached parser.
    void setMode(Mode mode);

    [[nodiscard]] bool isSuggestionsEnabled() const noexcept { return m_suggestionsEnabled; }
    // Switching suggestions off closes an open panel.
    void setSuggestionsEnabled(bool enabled);

    // Controls the suggestion list must not cover while it is open (it then
    // opens above or beside the field), such as the field that follows this
    // one.
    void setSuggestionsKeepClearOf(const QList<QWidget*>& widgets);

    // The phrase parser; none means a VornDateParser of the user's calendar.
    void setNaturalLanguageParser(std::shared_ptr<const NaturalLanguageDateParsing> parser);
    // The reference instant of suggestions; the current time by default.
    void setClock(std::function<QDateTime()> now);

    // The suggestion chosen last; cleared by every edit of the text.
    [[nodiscard]] const std::optional<DateInputSuggestion>& selectedSuggestion() const noexcept
    {
        return m_selectedSuggestion;
    }
    [[nodiscard]] bool isSuggestionPanelVisible() const;
    // Created on the first text with suggestions; null before.
    [[nodiscard]] DateSuggestionPanel* suggestionPanel() const noexcept { return m_panel; }

signals:
    void suggestionSelected(const vorn::editor::DateInputSuggestion& suggestion);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const DateInputParser& parser();
    void updateSuggestions();
    void acceptSuggestion(const DateInputSuggestion& suggestion);
    void hidePanel();

    Mode m_mode = Mode::date;
    bool m_suggestionsEnabled = true;
    std::shared_ptr<const NaturalLanguageDateParsing> m_naturalLanguageParser;
    std::function<QDateTime()> m_now;
    std::optional<DateInputParser> m_cachedParser;
    std::optional<DateInputSuggestion> m_selectedSuggestion;
    DateSuggestionPanel* m_panel = nullptr;
    QList<QPointer<QWidget>> m_keepClear;
};

} // namespace vorn::editor
