#pragma once
// The least of the date field with a calendar that the inspector's date rows
// need: a date field whose calendar pops up from it. setDate shows a date
// without reporting it; a date the user sets (picked in the calendar, or
// typed and the edit ended) is shown and reported once by dateCommitted.
//
// Main thread only.

#include <QDate>
#include <QDateEdit>

namespace vorn {

class DatePickerField : public QDateEdit {
    Q_OBJECT

public:
    explicit DatePickerField(QWidget* parent = nullptr);

    void setDate(const QDate& date);

Q_SIGNALS:
    void dateCommitted(const QDate& date);

private:
    void commitIfChanged();

    QDate m_committed;
};

} // namespace vorn
