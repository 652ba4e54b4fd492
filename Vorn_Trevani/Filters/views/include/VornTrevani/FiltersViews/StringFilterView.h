#pragma once
// The "Text" filter of a text column: a value typed in the filter-by-equal
// token field, completed from the column's distinct values, and under it
// the column's values as a checkbox list (the filter-by-values list), both
// editing one selection: the token picked selects that value alone, the
// boxes add or drop values (or all of them). The selection is the rule:
// IS_IN the ticked values, IS_NOT_IN the unticked ones, nothing while every
// value is ticked. While the user types, the list shows the values the
// field completes from, and a line under the field says how many of the
// column's values the typed text keeps (those equal to it). A stored IS_IN
// or IS_NOT_IN rule opens as its selection; an IS_IN of one value shows
// that value as the field's token.
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

#include <VornTrevani/Filters/ValueSelection.h>

class QLabel;
class QListView;

namespace vorn {

class FilterByEqualTokenField;
class FilterByValuesListModel;

class StringFilterView : public BaseFilterView {
    Q_OBJECT

public:
    StringFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] FilterByEqualTokenField* equalField() const noexcept { return m_equal; }
    [[nodiscard]] QLabel* matchCountLabel() const noexcept { return m_matchCountLabel; }
    [[nodiscard]] QListView* valuesList() const noexcept { return m_list; }
    [[nodiscard]] FilterByValuesListModel* valuesModel() const noexcept { return m_listModel; }
    [[nodiscard]] const ValueSelection& selection() const noexcept { return m_selection; }

private:
    void setSelection(const ValueSelection& selection);

    ValueSelection m_selection;
    FilterByEqualTokenField* m_equal;
    QLabel* m_matchCountLabel;
    FilterByValuesListModel* m_listModel;
    QListView* m_list;
};

} // namespace vorn
