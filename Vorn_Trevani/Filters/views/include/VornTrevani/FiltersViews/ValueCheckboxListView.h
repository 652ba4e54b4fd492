#pragma once
// The "Values" filter of a column: a search field over the column's distinct
// values, a list of them with a box each (a select-all row first, custom
// values after, each with its remove button, and an "Add custom value" row
// while the search names no value), and "Exclude selected". The decisions
// are ValueCheckboxListModel's; this view forwards clicks (Shift extends from
// the last clicked row, Space toggles the current row, Delete or the row's
// remove button removes a custom value) and the search.
//
// Main thread only.

#include "VornTrevani/FiltersViews/BaseFilterView.h"

class QCheckBox;
class QLineEdit;
class QListView;

namespace vorn {

class ValueCheckboxListModel;

class ValueCheckboxListView : public BaseFilterView {
    Q_OBJECT

public:
    ValueCheckboxListView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule,
        bool isDateColumn, QWidget* parent = nullptr);

    [[nodiscard]] std::optional<FilterRule> currentRule() const override;
    void reset() override;
    void applyPanelStyle() override;
    [[nodiscard]] QWidget* preferredFirstResponder() const override;

    [[nodiscard]] ValueCheckboxListModel& model() const noexcept { return *m_model; }
    [[nodiscard]] QLineEdit* searchField() const noexcept { return m_searchField; }
    [[nodiscard]] QListView* listView() const noexcept { return m_listView; }
    [[nodiscard]] QCheckBox* excludeCheck() const noexcept { return m_excludeCheck; }
    // Where a custom row's remove button is drawn, in the list's viewport.
    [[nodiscard]] QRect removeButtonRect(int row) const;

private:
    ValueCheckboxListModel* m_model;
    QLineEdit* m_searchField;
    QListView* m_listView;
    QCheckBox* m_excludeCheck;
};

} // namespace vorn
