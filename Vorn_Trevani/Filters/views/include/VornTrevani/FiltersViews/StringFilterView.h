#pragma once
// The "Text" filter of a text column: one value typed in a field, the rule
// IS_IN that text exactly as typed (no trimming, no case folding), and under
// the field how many of the column's distinct values that rule keeps, so the
// count never promises rows the filter drops. The count is refreshed when
// the user presses Return or leaves the field (it walks every distinct
// value); Apply follows every keystroke. A stored IS_IN rule pre-fills the
// field with its first value.
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

class QLabel;
class QLineEdit;

namespace vorn {

class StringFilterView : public BaseFilterView {
    Q_OBJECT

public:
    StringFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] QLineEdit* textField() const noexcept { return m_textField; }
    [[nodiscard]] QLabel* matchCountLabel() const noexcept { return m_matchCountLabel; }

private:
    void updateMatchCount();

    QLineEdit* m_textField;
    QLabel* m_matchCountLabel;
};

} // namespace vorn
