/*
 * Builds the rule of a date or timestamp column from a single date, a year, month or day part, a
 * From and To range, or a typed phrase such as "yesterday". The constructor creates the controls
 * of all four modes but lays out and connects just those of its own mode, whose edits emit
 * changed. currentRule() reads the controls of that mode and passes their content to the matching
 * rule function. In lookup mode the hint and the rule both take the chosen suggestion, or else the
 * first one the parser offers. Today's date and the phrases are measured from one clock, m_now.
 */
#include "VornTrevani/FiltersViews/DateFilterView.h"

#include <VornTrevani/ControlsViews/DatePickerField.h>
#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornEditor/Dates/VornDateParser.h>
#include <VornEditor/Views/DateInputField.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vorn {

namespace {

editor::DateInputParser::Mode parserMode(CastableTypeId type)
{
    using Mode = editor::DateInputParser::Mode;
    // A type not listed here, plain dates included, is parsed as a date without a time.
    switch (type) {
    case CastableTypeId::Time: return Mode::time;
    case CastableTypeId::TimeTZ: return Mode::timeWithOffset;
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ: return Mode::timestamp;
    default: return Mode::date;
    }
}

// The label must have a parent: the parent's palette is read even when `color` is given, as the
// argument of value_or() is evaluated either way. The label's own palette would not do as a
// source, since earlier hints have changed it.
void setHint(QLabel* hint, const QString& text, QPalette::ColorRole role, std::optional<QColor> color = {})
{
    hint->setText(text);
    QPalette palette = hint->palette();
    palette.setColor(QPalette::WindowText, color.value_or(hint->parentWidget()->palette().color(role)));
    hint->setPalette(palette);
}

} // namespace

DateFilterView::DateFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
    Mode mode, std::function<QDateTime()> now, QWidget* parent)
    : BaseFilterView(reader, existingRule, parent)
    , m_mode(mode)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTime(); })
    , m_exactField(new DatePickerField(this))
    , m_partPopup(new QComboBox(this))
    , m_partField(new QLineEdit(this))
    , m_fromField(new DatePickerField(this))
    , m_toField(new DatePickerField(this))
    , m_lookupField(new editor::DateInputField(this))
    , m_lookupHint(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Controls of the other modes stay hidden children outside the layout, so reset() can touch
    // each field without asking for the mode. A mode must therefore show() what it lays out.
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_exactField, m_partPopup, m_partField, m_fromField, m_toField, m_lookupField, m_lookupHint})
        control->hide();
    if (mode == Mode::exact) {
        m_exactField->setDate(m_now().date());
        m_exactField->setFieldName(tr("Date"));
        QLabel* title = caption(tr("Show rows on:"), this);
        title->setBuddy(m_exactField);
        layout->addWidget(title);
        layout->addWidget(m_exactField);
        m_exactField->show();
        connect(m_exactField, &DatePickerField::dateCommitted, this, &BaseFilterView::changed);
    } else if (mode == Mode::parts) {
        m_partPopup->addItems({tr("Year"), tr("Month"), tr("Day")});
        layout->addWidget(caption(tr("Match by:"), this));
        layout->addWidget(labeledRow(tr("Part"), m_partPopup, this));
        layout->addWidget(labeledRow(tr("Value"), m_partField, this));
        m_partPopup->show();
        m_partField->show();
        // Index 0 is the part the popup starts on; the handler below is not connected yet when the
        // items are added, so the first placeholder is set by hand.
        m_partField->setPlaceholderText(datePartPlaceholder(0));
        connect(m_partPopup, &QComboBox::currentIndexChanged, this, [this](int index) {
            // With no placeholder for the index, the field keeps the one it had.
            if (const QString placeholder = datePartPlaceholder(index); !placeholder.isEmpty())
                m_partField->setPlaceholderText(placeholder);
            emit changed();
        });
        connect(m_partField, &QLineEdit::textChanged, this, &BaseFilterView::changed);
    } else if (mode == Mode::range) {
        const QDate today = m_now().date();
        m_fromField->setDate(today);
        m_toField->setDate(today);
        m_fromField->setFieldName(tr("From"));
        m_toField->setFieldName(tr("To"));
        // Typing a From date leaves the To field in sight.
        m_fromField->keepSuggestionsClearOf(m_toField);
        layout->addWidget(labeledRow(tr("From"), m_fromField, this));
        layout->addWidget(labeledRow(tr("To"), m_toField, this));
        m_fromField->show();
        m_toField->show();
        // Run once for the starting dates and again after each committed date, before changed is
        // emitted, so that the limits are up to date when the rule is read.
        linkRangeFields();
        for (DatePickerField* field : {m_fromField, m_toField}) {
            connect(field, &DatePickerField::dateCommitted, this, [this] {
                linkRangeFields();
                emit changed();
            });
        }
    } else {
        m_lookupField->setPlaceholderText(tr("e.g. \"christmas\", \"3 weeks ago\", \"yesterday\""));
        m_lookupField->setAccessibleName(tr("Date lookup"));
        // The field gets the same mode and clock as lookupParser(), so its suggestions and the
        // hint below it start from the same settings.
        m_lookupField->setMode(parserMode(this->reader().type().id));
        m_lookupField->setClock(m_now);
        QFont small = m_lookupHint->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        m_lookupHint->setFont(small);
        m_lookupHint->setWordWrap(true);
        layout->addWidget(caption(tr("Date lookup:"), this));
        layout->addWidget(m_lookupField);
        layout->addWidget(m_lookupHint);
        m_lookupField->show();
        m_lookupHint->show();
        updateHint();
        // textEdited covers the user's typing but not text set by code, so a picked suggestion
        // needs its own connection below. In both, the hint is refreshed before the change is
        // reported.
        connect(m_lookupField, &QLineEdit::textEdited, this, [this] {
            updateHint();
            emit changed();
        });
        connect(m_lookupField, &editor::DateInputField::suggestionSelected, this, [this] {
            updateHint();
            emit changed();
        });
    }
    layout->addStretch(1);
}

void DateFilterView::linkRangeFields()
{
    // Each field bounds the other: with From on 5 May and To on 9 May, To may not go before the
    // 5th nor From beyond the 9th. Equal dates are allowed and make a range of one day.
    m_toField->setMinimumDate(m_fromField->date());
    m_fromField->setMaximumDate(m_toField->date());
}

const editor::DateInputParser& DateFilterView::lookupParser() const
{
    // Built at first use and kept, so modes that never look up a phrase do not pay for it. The
    // column's type is read just this once.
    if (!m_lookupParser) {
        auto phrases = std::make_shared<const editor::VornDateParser>(editor::GregorianCalendar::current(), m_now);
        m_lookupParser.emplace(parserMode(reader().type().id), editor::GregorianCalendar::current(), std::move(phrases));
    }
    return *m_lookupParser;
}

std::optional<QDateTime> DateFilterView::resolvedLookupDate() const
{
    // A suggestion the user picked wins over parsing the text again, which could put another
    // reading first.
    if (const auto& chosen = m_lookupField->selectedSuggestion())
        return chosen->date;
    const QString text = m_lookupField->text();
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The clock is read at each call, so typed text is resolved against the time at which the rule
    // is asked for, not the time it was typed.
    const auto suggestions = lookupParser().suggestions(text, m_now());
    if (suggestions.empty())
        return std::nullopt;
    return suggestions.front().date;
}

void DateFilterView::updateHint()
{
    const QString text = m_lookupField->text();
    if (text.isEmpty()) {
        setHint(m_lookupHint, tr("Type a natural date expression."), QPalette::PlaceholderText);
        return;
    }
    std::vector<editor::DateInputSuggestion> suggestions;
    // The same preference as in resolvedLookupDate(); the two must stay in step, or the hint would
    // name a date the rule does not use.
    if (const auto& chosen = m_lookupField->selectedSuggestion())
        suggestions.push_back(*chosen);
    else
        suggestions = lookupParser().suggestions(text, m_now());
    if (suggestions.empty())
        setHint(m_lookupHint, tr("Could not interpret date."), QPalette::WindowText, QColor(0xff, 0x95, 0x00));
    else
        setHint(m_lookupHint, tr("Interpreted: %1").arg(suggestions.front().displayString), QPalette::Highlight);
}

std::optional<FilterRule> DateFilterView::currentRule() const
{
    const std::string& column = reader().name();
    switch (m_mode) {
    case Mode::exact: return exactDateRule(column, reader().type().id, m_exactField->date());
    case Mode::range: return dateRangeRule(column, m_fromField->date(), m_toField->date());
    case Mode::parts: return datePartRule(column, m_partPopup->currentIndex(), m_partField->text());
    case Mode::lookup: break;
    }
    // Reached in lookup mode alone, as the other modes return above. Blank or uninterpretable text
    // arrives here as an empty date.
    return dateLookupRule(column, reader().type().id, resolvedLookupDate());
}

void DateFilterView::reset()
{
    const QDate today = m_now().date();
    {
        const QSignalBlocker blocker(m_exactField);
        m_exactField->setDate(today);
    }
    {
        // The chosen part stays.
        const QSignalBlocker blocker(m_partField);
        m_partField->clear();
    }
    // The limits of the old range go first: with a range of 5 to 9 May and today the 20th, today
    // would lie beyond From's maximum. They are linked again once both fields hold today.
    m_fromField->clearMinimumDate();
    m_fromField->clearMaximumDate();
    m_toField->clearMinimumDate();
    m_toField->clearMaximumDate();
    m_fromField->setDate(today);
    m_toField->setDate(today);
    linkRangeFields();
    {
        const QSignalBlocker blocker(m_lookupField);
        m_lookupField->clear();
    }
    // The field was cleared with its signals blocked, so nothing else would replace the hint of
    // the old text.
    updateHint();
}

QWidget* DateFilterView::preferredFirstResponder() const
{
    switch (m_mode) {
    case Mode::lookup: return m_lookupField;
    case Mode::parts: return m_partField;
    case Mode::exact: return m_exactField;
    // A range names no field to start in, so the panel leaves the focus where it is.
    case Mode::range: break;
    }
    return nullptr;
}

} // namespace vorn
