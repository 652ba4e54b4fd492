#pragma once
// The date filter of a date or timestamp column: rows on one day picked in
// a calendar field (exact; a timestamp keeps the whole day), rows between
// two days picked in calendar fields (range; the calendars cannot cross),
// rows on the day a typed expression names (lookup: "last friday",
// "christmas", "3 weeks ago", "2024-03-05"), read by the editor's date
// parser, with a line under the field saying how it was understood, or rows
// whose year, month or day is a typed number (parts). The mode is fixed at
// construction; the view opens in its neutral state (no pre-fill).
//
// Main thread only. `now` is the reference instant of the lookup (the
// current time unless a test gives another).

#include "VornTrevani/FiltersViews/BaseFilterView.h"

#include <VornEditor/Dates/DateInputParser.h>

#include <QDateTime>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace vorn {

class DatePickerField;
namespace editor {
class DateInputField;
}

class DateFilterView : public BaseFilterView {
    Q_OBJECT

public:
    enum class Mode { exact, range, lookup, parts };

    DateFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, Mode mode,
        std::function<QDateTime()> now = {}, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] Mode mode() const noexcept { return m_mode; }
    [[nodiscard]] DatePickerField* exactField() const noexcept { return m_exactField; }
    [[nodiscard]] QComboBox* partPopup() const noexcept { return m_partPopup; }
    [[nodiscard]] QLineEdit* partField() const noexcept { return m_partField; }
    [[nodiscard]] DatePickerField* fromField() const noexcept { return m_fromField; }
    [[nodiscard]] DatePickerField* toField() const noexcept { return m_toField; }
    [[nodiscard]] editor::DateInputField* lookupField() const noexcept { return m_lookupField; }
    [[nodiscard]] QLabel* lookupHint() const noexcept { return m_lookupHint; }
    // The instant the lookup's text (or its chosen suggestion) means; none
    // when it reads as nothing.
    [[nodiscard]] std::optional<QDateTime> resolvedLookupDate() const;

private:
    [[nodiscard]] const editor::DateInputParser& lookupParser() const;
    void updateHint();
    void linkRangeFields();

    Mode m_mode;
    std::function<QDateTime()> m_now;
    DatePickerField* m_exactField;
    QComboBox* m_partPopup;
    QLineEdit* m_partField;
    DatePickerField* m_fromField;
    DatePickerField* m_toField;
    editor::DateInputField* m_lookupField;
    QLabel* m_lookupHint;
    mutable std::optional<editor::DateInputParser> m_lookupParser;
};

} // namespace vorn
