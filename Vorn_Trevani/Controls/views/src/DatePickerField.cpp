#include "VornTrevani/ControlsViews/DatePickerField.h"

#include <QCalendarWidget>

namespace vorn {

DatePickerField::DatePickerField(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setAccessibleName(tr("Date"));
    m_committed = date();
    connect(this, &QDateEdit::editingFinished, this, &DatePickerField::commitIfChanged);
    connect(calendarWidget(), &QCalendarWidget::clicked, this, &DatePickerField::commitIfChanged);
    connect(calendarWidget(), &QCalendarWidget::activated, this, &DatePickerField::commitIfChanged);
}

void DatePickerField::setDate(const QDate& date)
{
    m_committed = date;
    const QSignalBlocker quiet(this);
    QDateEdit::setDate(date);
}

void DatePickerField::commitIfChanged()
{
    if (date() == m_committed)
        return;
    m_committed = date();
    Q_EMIT dateCommitted(m_committed);
}

} // namespace vorn
