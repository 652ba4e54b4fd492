#pragma once
// A field for one calendar date: a text field that takes typed dates and
// phrases ("next friday", "christmas") with a list of readings under it,
// and a calendar button that opens a calendar beside it. It keeps one date,
// optionally limited by a minimum and a maximum, and always shows it as
// yyyy-MM-dd. setDate and the limits are the owner's: they neither clamp
// the date nor report it. Every date the user sets — picked in the calendar
// or the readings, or typed and the edit ended (Return, Tab, focus leaving)
// — is clamped to the limits, shown and reported once by dateCommitted.
// Typed text that reads as no date is dropped and the last date shows again.
//
// Main thread only. `now` is the reference instant of typed phrases (the
// current time unless a test gives another).

#include <QDate>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class QCalendarWidget;
class QToolButton;

namespace vorn {
namespace editor {
class DateInputField;
class DateInputParser;
}

class DatePickerField : public QWidget {
    Q_OBJECT

public:
    explicit DatePickerField(QWidget* parent = nullptr, std::function<QDateTime()> now = {});
    ~DatePickerField() override;

    [[nodiscard]] QDate date() const noexcept { return m_storedDate; }
    void setDate(const QDate& date);

    // An invalid date: no limit.
    [[nodiscard]] QDate minimumDate() const noexcept { return m_minDate; }
    [[nodiscard]] QDate maximumDate() const noexcept { return m_maxDate; }
    void setMinimumDate(const QDate& date);
    void setMaximumDate(const QDate& date);
    void clearMinimumDate() { setMinimumDate({}); }
    void clearMaximumDate() { setMaximumDate({}); }

    [[nodiscard]] editor::DateInputField* textField() const noexcept { return m_textField; }
    // The name assistive technology reads for the field and its text ("From").
    void setFieldName(const QString& name);
    // A control the typed text's readings must not cover (the "To" field
    // under a "From" one): they then open above or beside this field.
    void keepSuggestionsClearOf(QWidget* widget);
    [[nodiscard]] QToolButton* calendarButton() const noexcept { return m_calendarButton; }
    [[nodiscard]] QCalendarWidget* calendar() const noexcept { return m_calendar; }
    [[nodiscard]] bool isCalendarShown() const;

    // The user's path: clamped, shown and reported.
    void selectDate(const QDate& date);

Q_SIGNALS:
    void dateCommitted(const QDate& date);

private:
    void commitTypedText();
    void toggleCalendar();
    void showDate(const QDate& date);

    std::function<QDateTime()> m_now;
    QDate m_storedDate;
    QDate m_minDate;
    QDate m_maxDate;
    editor::DateInputField* m_textField;
    QToolButton* m_calendarButton;
    QWidget* m_popup;
    QCalendarWidget* m_calendar;
    std::unique_ptr<editor::DateInputParser> m_parser;
};

} // namespace vorn
