/*
 * Edits a numeric filter in one of three modes: an exact value, a range slider or two typed
 * bounds. The constructor creates the controls for all modes, lays out those of the chosen one and
 * fills them from a stored rule that fits the mode. User edits send changed, and currentRule then
 * builds the rule from the controls as they stand.
 */
#include "VornTrevani/FiltersViews/NumberFilterView.h"

#include <VornTrevani/ControlsViews/RangeSliderControl.h>
#include <VornTrevani/Filters/TypedFilterRules.h>

#include <VornCore/Analyses/DistributionReader.h>

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace vorn {

namespace {

// Rounds for display: 3.14159 becomes "3.14" for a float column, and 41.7 becomes "42" for a
// whole-number one.
QString formatted(double value, bool isFloat)
{
    char text[64];
    std::snprintf(text, sizeof text, isFloat ? "%.2f" : "%.0f", value);
    return QString::fromLatin1(text);
}

} // namespace

NumberFilterView::NumberFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
    Mode mode, bool isFloat, QWidget* parent)
    : BaseFilterView(reader, existingRule, parent)
    , m_mode(mode)
    , m_isFloat(isFloat)
    , m_exactField(new QLineEdit(this))
    , m_slider(new RangeSliderControl(this))
    , m_minField(new QLineEdit(this))
    , m_maxField(new QLineEdit(this))
{
    if (const auto range = numericDataRange(*reader)) {
        m_dataMin = range->first;
        m_dataMax = range->second;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Fields of the other modes stay hidden and outside the layout, but they exist, so reset can
    // clear them without checking the mode.
    for (QLineEdit* field : {m_exactField, m_minField, m_maxField}) {
        field->hide();
        connect(field, &QLineEdit::textChanged, this, &BaseFilterView::changed);
    }
    m_slider->hide();
    switch (mode) {
    case Mode::exact:
        m_exactField->setPlaceholderText(isFloat ? tr("e.g. 3.14") : tr("e.g. 42"));
        m_exactField->setAccessibleName(tr("Value"));
        layout->addWidget(caption(tr("Show rows equal to:"), this));
        layout->addWidget(m_exactField);
        m_exactField->show();
        break;
    case Mode::rangeSlider:
        m_slider->setMinValue(m_dataMin);
        m_slider->setMaxValue(m_dataMax);
        m_slider->setFloat(isFloat);
        // The handles start at the ends of the data. This comes before the connection below, so
        // the setup is not announced as a user's change.
        m_slider->setValues(m_dataMin, m_dataMax);
        layout->addWidget(m_slider);
        m_slider->show();
        connect(m_slider, &RangeSliderControl::valuesChanged, this, &BaseFilterView::changed);
        break;
    case Mode::rangeManual:
        // The data's bounds appear as hints and not as text, so an untouched field still reads as
        // empty in currentRule.
        m_minField->setPlaceholderText(formatted(m_dataMin, isFloat));
        m_maxField->setPlaceholderText(formatted(m_dataMax, isFloat));
        layout->addWidget(labeledRow(tr("From"), m_minField, this));
        layout->addWidget(labeledRow(tr("To"), m_maxField, this));
        m_minField->show();
        m_maxField->show();
        break;
    }
    layout->addStretch(1);

    // Pre-fill from the stored rule.
    const std::optional<FilterRule>& rule = this->existingRule();
    if (!rule)
        return;
    const auto text = [](const OptionalDatabaseValue& value) {
        return value ? QString::fromStdString(value->toString()) : QString();
    };
    // A rule is shown here just when it has this mode's form. One of another kind, such as a
    // BETWEEN rule in exact mode, leaves the field empty.
    if (mode == Mode::exact && rule->comparisonOperator == ComparisonOperator::EQUALS && !rule->values.empty()) {
        // The field's textChanged also fires for setText, so without the blocker the filling would
        // be sent out as an edit.
        const QSignalBlocker blocker(m_exactField);
        m_exactField->setText(text(rule->values[0]));
    } else if (mode == Mode::rangeSlider) {
        const auto [lower, upper] = sliderBoundsFromRule(rule, m_dataMin, m_dataMax);
        m_slider->setValues(lower, upper);
    } else if (mode == Mode::rangeManual && rule->comparisonOperator == ComparisonOperator::BETWEEN && rule->values.size() == 2) {
        const QSignalBlocker blockMin(m_minField);
        const QSignalBlocker blockMax(m_maxField);
        m_minField->setText(text(rule->values[0]));
        m_maxField->setText(text(rule->values[1]));
    }
}

std::optional<FilterRule> NumberFilterView::currentRule() const
{
    const std::string& column = reader().name();
    switch (m_mode) {
    case Mode::exact: return exactNumberRule(column, m_exactField->text());
    case Mode::rangeSlider:
        return sliderRangeRule(column, m_slider->lowerValue(), m_slider->upperValue(), m_dataMin, m_dataMax);
    case Mode::rangeManual: return typedRangeRule(column, m_minField->text(), m_maxField->text());
    }
    // Reached just for a mode without a case above, since each case returns.
    return std::nullopt;
}

// Returns the controls to their unfiltered state: empty fields and a slider over the full data
// range. The blockers keep the clearing of the fields from sending changed once per field.
void NumberFilterView::reset()
{
    for (QLineEdit* field : {m_exactField, m_minField, m_maxField}) {
        const QSignalBlocker blocker(field);
        field->clear();
    }
    m_slider->setValues(m_dataMin, m_dataMax);
}

QWidget* NumberFilterView::preferredFirstResponder() const
{
    switch (m_mode) {
    case Mode::exact: return m_exactField;
    case Mode::rangeManual: return m_minField;
    // The slider mode has no text field to offer for the focus, so the result is null.
    case Mode::rangeSlider: break;
    }
    return nullptr;
}

} // namespace vorn
