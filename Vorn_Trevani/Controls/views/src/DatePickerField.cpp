/*
 * Lets the user enter a date by typing, by taking a suggestion or by picking a day in a popup
 * calendar. m_storedDate holds the accepted date, and the text field and calendar are redrawn from
 * it. User input from every source goes through selectDate(), which clamps, stores, shows and then
 * emits dateCommitted(). setDate() is the quiet way in for the owner: it neither clamps nor emits.
 */
#include "VornTrevani/ControlsViews/DatePickerField.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <VornEditor/Dates/DateInputParser.h>
#include <VornEditor/Dates/VornDateParser.h>
#include <VornEditor/Views/DateInputField.h>

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The one text form used both to fill the field and to tell whether it was changed.
QString canonicalText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

// An empty clock falls back to the system time. The initializers depend on each other:
// m_storedDate calls m_now and m_calendar is parented to m_popup, so the class must declare m_now
// and m_popup ahead of them.
DatePickerField::DatePickerField(QWidget* parent, std::function<QDateTime()> now)
    : QWidget(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
    , m_storedDate(m_now().date())
    , m_textField(new editor::DateInputField(this))
    , m_calendarButton(new QToolButton(this))
    , m_popup(new QWidget(this, Qt::Popup))
    , m_calendar(new QCalendarWidget(m_popup))
{
    // One phrase parser and one clock serve both the field's suggestions and m_parser, so text
    // committed by hand is read by the same rules as the suggestions.
    auto phrases = std::make_shared<const editor::VornDateParser>(editor::GregorianCalendar::current(), m_now);
    m_parser = std::make_unique<editor::DateInputParser>(
        editor::DateInputParser::Mode::date, editor::GregorianCalendar::current(), phrases);
    m_textField->setMode(editor::DateInputParser::Mode::date);
    m_textField->setNaturalLanguageParser(phrases);
    m_textField->setClock(m_now);
    m_textField->setPlaceholderText(tr("Date"));
    m_textField->setAccessibleName(tr("Date"));
    m_textField->setMinimumWidth(110);
    setAccessibleName(tr("Date"));
    setFocusProxy(m_textField);

    m_calendarButton->setIcon(symbolIcon(QStringLiteral("calendar"), palette().color(QPalette::ButtonText)));
    m_calendarButton->setIconSize(QSize(14, 14));
    m_calendarButton->setAccessibleName(tr("Choose date"));
    m_calendarButton->setToolTip(tr("Choose date"));
    m_calendarButton->setFixedSize(24, 22);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_textField, 1);
    layout->addWidget(m_calendarButton, 0, Qt::AlignVCenter);

    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->setContentsMargins(10, 10, 10, 10);
    popupLayout->addWidget(m_calendar);
    m_popup->hide();

    connect(m_calendarButton, &QToolButton::clicked, this, &DatePickerField::toggleCalendar);
    // A day clicked is the date at once; the calendar stays open for another
    // pick until a click lands outside it (or Return or Escape closes it).
    connect(m_calendar, &QCalendarWidget::clicked, this, &DatePickerField::selectDate);
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& picked) {
        m_popup->hide();
        selectDate(picked);
    });
    connect(m_textField, &editor::DateInputField::suggestionSelected, this,
        [this](const editor::DateInputSuggestion& suggestion) { selectDate(suggestion.date.date()); });
    // editingFinished comes on Return and also on loss of focus, so it arrives for untouched text
    // too; commitTypedText() filters that out.
    connect(m_textField, &QLineEdit::editingFinished, this, &DatePickerField::commitTypedText);
    showDate(m_storedDate);
}

DatePickerField::~DatePickerField() = default;

void DatePickerField::setDate(const QDate& date)
{
    m_storedDate = date;
    showDate(date);
}

// An invalid date lifts the limit: selectDate() skips it and the calendar gets its wide range
// back. The stored date is not clamped again; a new limit applies from the next selection.
void DatePickerField::setMinimumDate(const QDate& date)
{
    m_minDate = date;
    if (date.isValid())
        m_calendar->setMinimumDate(date);
    else
        m_calendar->setMinimumDate(QDate(100, 1, 1));
}

void DatePickerField::setMaximumDate(const QDate& date)
{
    m_maxDate = date;
    if (date.isValid())
        m_calendar->setMaximumDate(date);
    else
        m_calendar->setMaximumDate(QDate(9999, 12, 31));
}

void DatePickerField::setFieldName(const QString& name)
{
    setAccessibleName(name);
    m_textField->setAccessibleName(name);
}

void DatePickerField::keepSuggestionsClearOf(QWidget* widget)
{
    m_textField->setSuggestionsKeepClearOf({widget});
}

bool DatePickerField::isCalendarShown() const { return m_popup->isVisible(); }

// With a minimum of 2024-03-10, picking 2024-03-05 stores, shows and emits 2024-03-10. The maximum
// is checked last, so it wins if the two limits cross.
void DatePickerField::selectDate(const QDate& date)
{
    QDate clamped = date;
    if (m_minDate.isValid() && clamped < m_minDate)
        clamped = m_minDate;
    if (m_maxDate.isValid() && clamped > m_maxDate)
        clamped = m_maxDate;
    m_storedDate = clamped;
    showDate(clamped);
    Q_EMIT dateCommitted(clamped);
}

void DatePickerField::showDate(const QDate& date)
{
    // Both widgets are muted while they are filled, so showing a date is not reported as input by
    // the user.
    const QSignalBlocker quiet(m_textField);
    m_textField->setText(canonicalText(date));
    const QSignalBlocker quietCalendar(m_calendar);
    m_calendar->setSelectedDate(date);
}

void DatePickerField::commitTypedText()
{
    const QString text = m_textField->text();
    // Text still in the stored form, such as "2024-03-05" for that day, is no edit; without this
    // check, merely leaving the field would emit dateCommitted().
    if (text == canonicalText(m_storedDate))
        return;
    const auto readings = m_parser->suggestions(text, m_now());
    // Text with no reading is replaced by the stored date, and nothing is emitted.
    if (readings.empty()) {
        showDate(m_storedDate);
        return;
    }
    // The first reading is taken, and it is clamped like any other pick.
    selectDate(readings.front().date.date());
}

void DatePickerField::toggleCalendar()
{
    if (m_popup->isVisible()) {
        m_popup->hide();
        return;
    }
    // Arrow keys can move the calendar's selection without committing it, so each opening starts
    // from the stored date again.
    m_calendar->setSelectedDate(m_storedDate);
    m_popup->adjustSize();
    // The popup is a window of its own and needs screen coordinates; this point is the button's
    // lower left corner.
    m_popup->move(m_calendarButton->mapToGlobal(QPoint(0, m_calendarButton->height())));
    m_popup->show();
}

} // namespace vorn
