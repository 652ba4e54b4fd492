#pragma once
// The merge-values sheet's state: the values being merged (a list picked in
// a value table, or a range picked on a chart) and the new value they
// become, typed or picked from the list.
//
// The new value is read as the column's type. Picking the "NULL" row merges
// into NULL; typing clears that choice. Text the type cannot read (letters
// in a number column, an empty text outside a text column) disables "Merge"
// and refusal() says why, so no value becomes NULL unseen.
//
// "Merge" appends one merge-values step with undo; the list form also
// reports "Merge Column Values".
//
// Main thread only.

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn {

class Document;

class MergeValuesSheetModel {
public:
    explicit MergeValuesSheetModel(MergeValuesItem item);

    [[nodiscard]] const MergeValuesItem& item() const noexcept { return m_item; }
    [[nodiscard]] bool isRange() const noexcept { return m_item.valueRange.has_value(); }
    [[nodiscard]] QString title() const;
    // The list's rows: "NULL" for a NULL value, else the value's text.
    [[nodiscard]] const std::vector<QString>& rows() const noexcept { return m_rows; }

    [[nodiscard]] const QString& text() const noexcept { return m_text; }
    void setText(const QString& text);
    void selectRow(size_t row);
    [[nodiscard]] std::optional<size_t> selectedRow() const noexcept { return m_selected; }
    [[nodiscard]] bool mergesIntoNull() const noexcept { return m_null; }

    // The value the merged values become (its inner none is NULL); none
    // while the text does not read as the column's type.
    [[nodiscard]] std::optional<OptionalDatabaseValue> newValue() const;
    [[nodiscard]] bool canMerge() const { return newValue().has_value(); }
    // Why "Merge" is disabled; none while it is enabled.
    [[nodiscard]] std::optional<QString> refusal() const;

    // Appends the step when the frame is still there and the value reads.
    // Answers whether it did.
    bool apply(Document& document) const;

private:
    MergeValuesItem m_item;
    std::vector<QString> m_rows;
    QString m_text;
    std::optional<size_t> m_selected;
    bool m_null = false;
};

} // namespace vorn
