#pragma once
// The filter of an array column: the column's value list (search, ticks,
// custom values, "Exclude selected") in a view of its own, so the panel can
// host array columns apart from plain values. Rule, reset and style are the
// list's.
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

namespace vorn {

class ValueCheckboxListView;

class ArrayFilterView : public BaseFilterView {
    Q_OBJECT

public:
    ArrayFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    void applyPanelStyle() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] ValueCheckboxListView* checkboxList() const noexcept { return m_checkboxList; }

private:
    ValueCheckboxListView* m_checkboxList;
};

} // namespace vorn
