#pragma once
// The read-only detail models of the steps that need no engine: each reads
// its own kind of step and lays it out as sections (see DetailForm.h). A
// fresh model, or one whose configure found no step of its kind, shows its
// empty state.
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <VornCore/Transforms/Transform.h>

#include <string>
#include <vector>

namespace vorn {

struct ValueRange;

// A filter step: "Filter Rules (n)", one line per rule — the column, the
// operator's case name, the compared values; "Filter" alone without rules.
class FilterDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Rule {
        QString column;
        QString comparisonOperator; // "GREATER_THAN_OR_EQUALS"
        DetailText values;          // "1, NULL, EMPTY"
    };
    [[nodiscard]] const std::vector<Rule>& rules() const noexcept { return m_rules; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    std::vector<Rule> m_rules;
};

// A sort step: "Sort", one line per key — the column and "↑ Ascending" or
// "↓ Descending".
class SortDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Descriptor {
        QString column;
        QString direction;
    };
    [[nodiscard]] const std::vector<Descriptor>& descriptors() const noexcept { return m_descriptors; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    std::vector<Descriptor> m_descriptors;
};

// The steps over a list of columns: drop duplicates (with its keep option),
// keep, delete, column order and reorder. The list is shown as stored.
class ColumnListDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    // One of dropDuplicates, keepColumns, deleteColumns, columnOrder, reorderColumns.
    explicit ColumnListDetailViewModel(TransformType kind);
    [[nodiscard]] TransformType kind() const noexcept { return m_kind; }
    [[nodiscard]] const QString& keep() const noexcept { return m_keep; }
    [[nodiscard]] const std::vector<QString>& columns() const noexcept { return m_columns; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    TransformType m_kind;
    QString m_keep;
    std::vector<QString> m_columns;
};

// A replace-values step: the column, then "Mappings (n)" of "from → to".
class ReplaceValuesDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Mapping {
        DetailText fromValue;
        DetailText toValue;
    };
    [[nodiscard]] const QString& column() const noexcept { return m_column; }
    [[nodiscard]] const std::vector<Mapping>& mappings() const noexcept { return m_mappings; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_column;
    std::vector<Mapping> m_mappings;
};

// The text of a value range after "Range: ": "1 to 10", the ends by their
// cell text. Shared by the merge and nullify views.
[[nodiscard]] QString valueRangeText(const ValueRange& range);

// A merge-values step: the column and what it merges into, then either the
// "Value Range" or "Source Values (n)".
class MergeValuesDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    [[nodiscard]] const QString& column() const noexcept { return m_column; }
    [[nodiscard]] const DetailText& toValue() const noexcept { return m_toValue; }
    [[nodiscard]] const std::optional<QString>& valueRange() const noexcept { return m_valueRange; }
    [[nodiscard]] const std::vector<DetailText>& values() const noexcept { return m_values; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_column;
    DetailText m_toValue;
    std::optional<QString> m_valueRange;
    std::vector<DetailText> m_values;
};

// A nullify step: the column, then the "Value Range" or "Values to Nullify (n)".
class NullifyDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    [[nodiscard]] const QString& column() const noexcept { return m_column; }
    [[nodiscard]] const std::optional<QString>& valueRange() const noexcept { return m_valueRange; }
    [[nodiscard]] const std::vector<DetailText>& valueSubset() const noexcept { return m_valueSubset; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_column;
    std::optional<QString> m_valueRange;
    std::vector<DetailText> m_valueSubset;
};

// One of the four string steps (capitalize, lowercase, uppercase, trim),
// titled after the kind it was made for; only a step of that kind loads.
class StringTransformDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    explicit StringTransformDetailViewModel(TransformType displayTransformType);
    [[nodiscard]] TransformType displayTransformType() const noexcept { return m_kind; }
    [[nodiscard]] const QString& sectionTitle() const noexcept { return m_sectionTitle; }
    [[nodiscard]] const QString& column() const noexcept { return m_column; }
    [[nodiscard]] const std::vector<QString>& valueSubset() const noexcept { return m_valueSubset; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    TransformType m_kind;
    QString m_sectionTitle;
    QString m_column;
    std::vector<QString> m_valueSubset;
};

// A cast step: "Cast Column" with the column and the target type's name
// ("Decimal(18, 3)", "Integer[]").
class ColumnCastDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    [[nodiscard]] const QString& column() const noexcept { return m_column; }
    [[nodiscard]] const QString& targetType() const noexcept { return m_targetType; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    QString m_column;
    QString m_targetType;
};

// A group-by step: "Grouping Columns (n)" and "Aggregates (n)", each only
// when it has entries; the date granularities are not shown.
class GroupByDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT
public:
    struct Aggregate {
        QString column;
        QString aggregation; // "Std Dev."
    };
    [[nodiscard]] const std::vector<QString>& groupingColumns() const noexcept { return m_groupingColumns; }
    [[nodiscard]] const std::vector<Aggregate>& aggregates() const noexcept { return m_aggregates; }
    [[nodiscard]] DetailForm form() const override;

private:
    void load() override;
    std::vector<QString> m_groupingColumns;
    std::vector<Aggregate> m_aggregates;
};

} // namespace vorn
