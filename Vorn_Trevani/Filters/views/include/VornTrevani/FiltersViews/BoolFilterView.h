#pragma once
// The "True / False" filter of a boolean column: a box each for true, false
// and NULL (the NULL box only when the column holds NULLs). Every box ticked
// restricts nothing and yields no rule; otherwise the rule is IS_IN the
// ticked values (an empty list when nothing is ticked: no row is kept).
// A stored IS_IN rule pre-fills the boxes; otherwise all are ticked.
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

class QCheckBox;

namespace vorn {

class BoolFilterView : public BaseFilterView {
    Q_OBJECT

public:
    BoolFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] bool hasNulls() const noexcept { return m_hasNulls; }
    [[nodiscard]] QCheckBox* trueCheck() const noexcept { return m_trueCheck; }
    [[nodiscard]] QCheckBox* falseCheck() const noexcept { return m_falseCheck; }
    [[nodiscard]] QCheckBox* nullCheck() const noexcept { return m_nullCheck; }

private:
    bool m_hasNulls;
    QCheckBox* m_trueCheck;
    QCheckBox* m_falseCheck;
    QCheckBox* m_nullCheck;
};

} // namespace vorn
