/*
 * Shows the settings of transform steps such as filter, sort, group by, value changes and column
 * lists. In each model load() fetches the step as its expected type, copies its fields into
 * display strings and emits changed(); form() then builds sections from those copies without going
 * back to the step. If the step is missing or of another type, load() returns before touching the
 * copies. The column-list and string models cover several step types each, using tables that map a
 * kind to its title and to a function reading the fields.
 */
#include "VornTrevani/StepDetails/StepDetailViewModels.h"

#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/LowercaseTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>
#include <VornCore/Values/ValueDisplayText.h>

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace vorn {

namespace {

QString text(const std::string& value) { return QString::fromStdString(value); }

// Converts a list of strings in order, keeping duplicates, so the counts shown in titles match the
// step's own list.
std::vector<QString> texts(const std::vector<std::string>& values)
{
    std::vector<QString> out;
    out.reserve(values.size());
    for (const std::string& value : values)
        out.push_back(text(value));
    return out;
}

// Each value keeps its styled runs, so null and empty values show as placeholders in the list.
std::vector<DetailText> cellTexts(const std::vector<OptionalDatabaseValue>& values)
{
    std::vector<DetailText> out;
    out.reserve(values.size());
    for (const OptionalDatabaseValue& value : values)
        out.push_back(cellValueText(value));
    return out;
}

// One row per name under the given title; callers add the count to the title themselves.
DetailSection nameSection(const QString& title, const std::vector<QString>& names)
{
    DetailSection section{title, {}};
    for (const QString& name : names)
        section.rows.push_back(DetailRow::name(name));
    return section;
}

// Like nameSection(), but takes styled text, so placeholders and symbols inside a value keep their
// look.
DetailSection valueSection(const QString& title, const std::vector<DetailText>& values)
{
    DetailSection section{title, {}};
    for (const DetailText& value : values)
        section.rows.push_back(DetailRow::line({{value, DetailTone::name}}));
    return section;
}

} // namespace

// --- Filter

void FilterDetailViewModel::load()
{
    const auto* filter = step<FilterTransform>();
    if (!filter)
        return;
    // The list is rebuilt from scratch, because configure() can load the same model more than
    // once.
    m_rules.clear();
    // The operator's case name is a view with a length, hence the explicit size. The rule's values
    // are joined into one text, so 1 and 2 read "1, 2".
    for (const FilterRule& rule : filter->rules)
        m_rules.push_back({text(rule.column), QString::fromUtf8(caseName(rule.comparisonOperator).data(),
                                                  static_cast<qsizetype>(caseName(rule.comparisonOperator).size())),
            joinedCellValues(rule.values)});
    emit changed();
}

DetailForm FilterDetailViewModel::form() const
{
    // A filter without rules shows a bare "Filter" heading, not "Filter Rules (0)".
    if (m_rules.empty())
        return {{tr("Filter"), {}}};
    DetailSection section{countedTitle(tr("Filter Rules"), m_rules.size()), {}};
    // One line per rule in reading order: column, operator, values.
    for (const Rule& rule : m_rules)
        section.rows.push_back(DetailRow::line({{rule.column, DetailTone::name},
            {rule.comparisonOperator, DetailTone::operatorLabel}, {rule.values, DetailTone::secondaryName}}));
    return {section};
}

// --- Sort

void SortDetailViewModel::load()
{
    const auto* sort = step<SortTransform>();
    if (!sort)
        return;
    m_descriptors.clear();
    // Only `forward` reads as ascending; any other order is shown as descending.
    for (const FrameSortDescriptor& descriptor : sort->descriptors)
        m_descriptors.push_back({text(descriptor.column),
            descriptor.order == SortOrder::forward ? tr("\u2191 Ascending") : tr("\u2193 Descending")});
    emit changed();
}

DetailForm SortDetailViewModel::form() const
{
    DetailSection section{tr("Sort"), {}};
    // Rows follow the order of the step's descriptors, and no count is added to the title.
    for (const Descriptor& descriptor : m_descriptors)
        section.rows.push_back(DetailRow::line(
            {{descriptor.column, DetailTone::name}, {descriptor.direction, DetailTone::secondaryLabel}}));
    return {section};
}

// --- Column lists

namespace {

// How a column-list kind shows its list.
enum class ColumnListForm {
    keepOption, // its keep option, then its columns (drop duplicates)
    names,      // its columns, counted in the title
    numbered,   // its columns numbered in order
};

// Each instance has the same signature, which lets the table below hold one per step type. The
// result points into the step and is valid only as long as the step is; it is null when the step
// is not a `Kind`.
template <class Kind>
const std::vector<std::string>* listedColumns(const Transform& step)
{
    const auto* kind = dynamic_cast<const Kind*>(&step);
    return kind ? &kind->columns : nullptr;
}

// The kinds this model is made for, one row each: the family is closed, and
// a kind outside it (which the factory never hands here) reads as reorder
// columns with nothing loaded, as it always has.
struct ColumnListKind {
    TransformType kind;
    // Holds the untranslated source text; form() passes it to tr() when the section is built.
    const char* title;
    ColumnListForm form;
    // Returns the step's columns, or null when the step's type does not belong to this row.
    const std::vector<std::string>* (*columns)(const Transform& step);
};

// The last row doubles as the fallback in form(), so Reorder Columns has to stay at the end. The
// context in each QT_TRANSLATE_NOOP must name the class whose tr() looks the title up, or the
// translation is not found.
constexpr std::array columnListKinds = {
    ColumnListKind {TransformType::dropDuplicates,
        QT_TRANSLATE_NOOP("vorn::ColumnListDetailViewModel", "Drop Duplicates"), ColumnListForm::keepOption,
        listedColumns<DropDuplicatesTransform>},
    ColumnListKind {TransformType::keepColumns, QT_TRANSLATE_NOOP("vorn::ColumnListDetailViewModel", "Keep Columns"),
        ColumnListForm::names, listedColumns<KeepColumnsTransform>},
    ColumnListKind {TransformType::deleteColumns,
        QT_TRANSLATE_NOOP("vorn::ColumnListDetailViewModel", "Delete Columns"), ColumnListForm::names,
        listedColumns<DeleteColumnsTransform>},
    ColumnListKind {TransformType::columnOrder, QT_TRANSLATE_NOOP("vorn::ColumnListDetailViewModel", "Column Order"),
        ColumnListForm::numbered, listedColumns<ColumnOrderTransform>},
    ColumnListKind {TransformType::reorderColumns,
        QT_TRANSLATE_NOOP("vorn::ColumnListDetailViewModel", "Reorder Columns"), ColumnListForm::numbered,
        listedColumns<ReorderColumnsTransform>},
};

// The row of `kind`; nullptr outside the family.
const ColumnListKind* columnListKind(TransformType kind)
{
    // A linear search over five rows; the result points into the static table, so callers may keep
    // it.
    const auto row = std::find_if(columnListKinds.begin(), columnListKinds.end(),
        [kind](const ColumnListKind& candidate) { return candidate.kind == kind; });
    return row != columnListKinds.end() ? &*row : nullptr;
}

} // namespace

ColumnListDetailViewModel::ColumnListDetailViewModel(TransformType kind)
    : m_kind(kind)
{
}

void ColumnListDetailViewModel::load()
{
    const ColumnListKind* row = columnListKind(m_kind);
    // Fetched as the base type, since the concrete type depends on the row; the row's own function
    // does the cast.
    const Transform* shown = step<Transform>();
    // Null in three cases: the kind has no row, there is no step, or the step is of another type
    // than the row expects. A model made for keepColumns that meets a delete step therefore loads
    // nothing.
    const std::vector<std::string>* columns = row && shown ? row->columns(*shown) : nullptr;
    if (!columns)
        return;
    // Only a drop duplicates step has a keep option; for the other kinds m_keep is left alone, and
    // form() does not read it for them.
    if (const auto* drop = dynamic_cast<const DropDuplicatesTransform*>(shown)) {
        // The keep option's texts are the step's own, not localised.
        m_keep = drop->keep == DropDuplicatesKeepOption::ANY ? QStringLiteral("Any (first occurrence)")
                                                             : QStringLiteral("None (remove all)");
    }
    // Copied into the model's own strings, so form() does not depend on the step staying alive.
    m_columns = texts(*columns);
    emit changed();
}

DetailForm ColumnListDetailViewModel::form() const
{
    // A kind outside the table takes the last row, which makes it a numbered list titled "Reorder
    // Columns".
    const ColumnListKind& row = columnListKind(m_kind) ? *columnListKind(m_kind) : columnListKinds.back();
    const QString title = tr(row.title);
    switch (row.form) {
    case ColumnListForm::keepOption: {
        DetailForm form{{title, {DetailRow::labelled(tr("Keep"), m_keep)}}};
        // The keep option is shown in any case, while the columns get a section of their own only
        // when the step names some.
        if (!m_columns.empty())
            form.push_back(nameSection(countedTitle(tr("Columns"), m_columns.size()), m_columns));
        return form;
    }
    case ColumnListForm::names:
        // Three columns to keep give "Keep Columns (3)"; none give the bare title with no rows.
        return {nameSection(m_columns.empty() ? title : countedTitle(title, m_columns.size()), m_columns)};
    case ColumnListForm::numbered:
        break;
    }
    DetailSection section{title, {}};
    // Numbers start at 1 while the index starts at 0: columns id and name read "1. id" and "2.
    // name". The column goes in last, so a "%1" in its name is not replaced.
    for (size_t i = 0; i < m_columns.size(); ++i)
        section.rows.push_back(DetailRow::name(tr("%1. %2").arg(i + 1).arg(m_columns[i])));
    return {section};
}

// --- Replace values

void ReplaceValuesDetailViewModel::load()
{
    const auto* replace = step<ReplaceValuesTransform>();
    if (!replace)
        return;
    m_column = text(replace->column);
    m_mappings.clear();
    // Both sides go through cellValueText(), so replacing null with empty text shows two different
    // placeholders, not two blanks.
    for (const ReplaceValuesMap& mapping : replace->mappings)
        m_mappings.push_back({cellValueText(mapping.fromValue), cellValueText(mapping.toValue)});
    emit changed();
}

DetailForm ReplaceValuesDetailViewModel::form() const
{
    DetailForm form{{tr("Replace Values"), {DetailRow::labelled(tr("Column"), m_column)}}};
    if (!m_mappings.empty()) {
        DetailSection section{countedTitle(tr("Mappings"), m_mappings.size()), {}};
        // Each mapping is one line, the old value, an arrow and the new value; the differing tones
        // set the new value apart.
        for (const Mapping& mapping : m_mappings)
            section.rows.push_back(DetailRow::line({{mapping.fromValue, DetailTone::name},
                {tr("\u2192"), DetailTone::arrow}, {mapping.toValue, DetailTone::accentName}}));
        form.push_back(std::move(section));
    }
    return form;
}

// --- Merge values and nullify

QString valueRangeText(const ValueRange& range)
{
    // A free function has no tr() of its own, so QObject's is used. Both ends are filled in by one
    // arg() call, so a "%2" in the start text is kept as it is; 10 and 20 read "10 to 20".
    return QObject::tr("%1 to %2").arg(text(summaryText(range.start)), text(summaryText(range.end)));
}

void MergeValuesDetailViewModel::load()
{
    const auto* merge = step<MergeValuesTransform>();
    if (!merge)
        return;
    m_column = text(merge->column);
    m_toValue = cellValueText(merge->toValue);
    // A step's range takes precedence over its list of values. Each branch clears the other
    // member, so a model loaded again does not keep a range or values from the step before.
    if (merge->valueRange) {
        m_valueRange = valueRangeText(*merge->valueRange);
        m_values.clear();
    } else {
        m_valueRange.reset();
        m_values = cellTexts(merge->values);
    }
    emit changed();
}

DetailForm MergeValuesDetailViewModel::form() const
{
    DetailForm form{{tr("Merge Values"),
        {DetailRow::labelled(tr("Column"), m_column), DetailRow::labelled(tr("Merge Into"), m_toValue)}}};
    // At most one of the two sections follows: the range if there is one, otherwise the values if
    // there are any.
    if (m_valueRange)
        form.push_back({tr("Value Range"), {DetailRow::line({{tr("Range: %1").arg(*m_valueRange), DetailTone::plain}})}});
    else if (!m_values.empty())
        form.push_back(valueSection(countedTitle(tr("Source Values"), m_values.size()), m_values));
    return form;
}

void NullifyDetailViewModel::load()
{
    const auto* nullify = step<NullifyTransform>();
    if (!nullify)
        return;
    m_column = text(nullify->column);
    // The same either-or as for merged values: a range empties the subset, and a subset resets the
    // range.
    if (nullify->valueRange) {
        m_valueRange = valueRangeText(*nullify->valueRange);
        m_valueSubset.clear();
    } else {
        m_valueRange.reset();
        m_valueSubset = cellTexts(nullify->valueSubset);
    }
    emit changed();
}

DetailForm NullifyDetailViewModel::form() const
{
    DetailForm form{{tr("Nullify Values"), {DetailRow::labelled(tr("Column"), m_column)}}};
    // With neither a range nor any values, the form is just the column row.
    if (m_valueRange)
        form.push_back({tr("Value Range"), {DetailRow::line({{tr("Range: %1").arg(*m_valueRange), DetailTone::plain}})}});
    else if (!m_valueSubset.empty())
        form.push_back(valueSection(countedTitle(tr("Values to Nullify"), m_valueSubset.size()), m_valueSubset));
    return form;
}

// --- String steps and casts

namespace {

// A string step's column and value subset, when `step` is a `Kind`.
struct StringStepFields {
    // The two pointers are set together or both left null, so testing `column` is enough before
    // using either. They point into the step and must not be kept beyond it.
    const std::string* column = nullptr;
    const std::vector<std::string>* valueSubset = nullptr;
};

// One instance per string step type, all with the same signature so that they fit the table below.
// A step of another type returns both pointers null.
template <class Kind>
StringStepFields stringStepFields(const Transform& step)
{
    StringStepFields fields;
    if (const auto* kind = dynamic_cast<const Kind*>(&step)) {
        fields.column = &kind->column;
        fields.valueSubset = &kind->valueSubset;
    }
    return fields;
}

// The four string kinds, one row each (a closed family: a kind outside it,
// which the factory never hands here, is titled "String Transform" and
// loads nothing).
struct StringKind {
    TransformType kind;
    const char* title;
    // Reads the fields from a step of this row's type and gives null pointers for any other.
    StringStepFields (*fields)(const Transform& step);
};

// Each row ties a kind to its title and its reader; a row whose reader is for another step type
// would make load() ignore the steps of that kind.
constexpr std::array stringKinds = {
    StringKind {TransformType::capitalize, QT_TRANSLATE_NOOP("vorn::StringTransformDetailViewModel", "Capitalize"),
        stringStepFields<CapitalizeTransform>},
    StringKind {TransformType::lowercase, QT_TRANSLATE_NOOP("vorn::StringTransformDetailViewModel", "Lowercase"),
        stringStepFields<LowercaseTransform>},
    StringKind {TransformType::uppercase, QT_TRANSLATE_NOOP("vorn::StringTransformDetailViewModel", "Uppercase"),
        stringStepFields<UppercaseTransform>},
    StringKind {TransformType::trim, QT_TRANSLATE_NOOP("vorn::StringTransformDetailViewModel", "Trim"),
        stringStepFields<TrimTransform>},
};

// Returns null for a kind without a row, which both the constructor and load() check for.
const StringKind* stringKind(TransformType kind)
{
    const auto row = std::find_if(stringKinds.begin(), stringKinds.end(),
        [kind](const StringKind& candidate) { return candidate.kind == kind; });
    return row != stringKinds.end() ? &*row : nullptr;
}

} // namespace

StringTransformDetailViewModel::StringTransformDetailViewModel(TransformType displayTransformType)
    : m_kind(displayTransformType)
{
    const StringKind* row = stringKind(m_kind);
    // The title depends only on the kind, so it is set once here and is there before any step is
    // loaded.
    m_sectionTitle = row ? tr(row->title) : tr("String Transform");
}

void StringTransformDetailViewModel::load()
{
    // The kind the view was made for decides; another string step stays out.
    const StringKind* row = stringKind(m_kind);
    const Transform* shown = step<Transform>();
    StringStepFields fields;
    // Without a row or a step the fields keep their null defaults, and the check below ends the
    // load.
    if (row && shown)
        fields = row->fields(*shown);
    // Also stops a step of another string type: a model made for trim that meets an uppercase step
    // keeps its old contents and emits nothing.
    if (!fields.column)
        return;
    m_column = text(*fields.column);
    // `valueSubset` can be dereferenced without its own test, because it is set whenever `column`
    // is.
    m_valueSubset = texts(*fields.valueSubset);
    emit changed();
}

DetailForm StringTransformDetailViewModel::form() const
{
    DetailForm form{{m_sectionTitle, {DetailRow::labelled(tr("Column"), m_column)}}};
    // An empty subset adds no section, so the form then names only the column.
    if (!m_valueSubset.empty())
        form.push_back(nameSection(countedTitle(tr("Value Subset"), m_valueSubset.size()), m_valueSubset));
    return form;
}

void ColumnCastDetailViewModel::load()
{
    const auto* cast = step<ColumnCastTransform>();
    if (!cast)
        return;
    m_column = text(cast->column);
    // The type is shown by its own description, copied as text.
    m_targetType = text(cast->toType.description());
    emit changed();
}

DetailForm ColumnCastDetailViewModel::form() const
{
    // One section with two fixed rows; before a step is loaded they are there with empty values.
    return {{tr("Cast Column"),
        {DetailRow::labelled(tr("Column"), m_column), DetailRow::labelled(tr("Target Type"), m_targetType)}}};
}

// --- Group by

void GroupByDetailViewModel::load()
{
    const auto* groupBy = step<GroupByTransform>();
    if (!groupBy)
        return;
    // Assigned as a whole, while the aggregates are appended one by one and so need clearing
    // first.
    m_groupingColumns = texts(groupBy->groupingColumns);
    m_aggregates.clear();
    for (const GroupByAggregateItem& item : groupBy->groupingAggregates) {
        // The raw name is a view, so it is converted with its length and copied into a QString.
        const std::string_view name = rawValue(item.aggregation);
        m_aggregates.push_back({text(item.column), QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))});
    }
    emit changed();
}

DetailForm GroupByDetailViewModel::form() const
{
    DetailForm form;
    // Each section appears only if it has entries, so a step that groups without aggregates shows
    // only its columns, and a model with nothing loaded gives a form with no sections.
    if (!m_groupingColumns.empty())
        form.push_back(nameSection(countedTitle(tr("Grouping Columns"), m_groupingColumns.size()), m_groupingColumns));
    if (!m_aggregates.empty()) {
        DetailSection section{countedTitle(tr("Aggregates"), m_aggregates.size()), {}};
        // The column comes first and the aggregation follows as a badge, one line per aggregate,
        // so a column aggregated twice has two lines.
        for (const Aggregate& aggregate : m_aggregates)
            section.rows.push_back(
                DetailRow::line({{aggregate.column, DetailTone::name}, {aggregate.aggregation, DetailTone::badge}}));
        form.push_back(std::move(section));
    }
    return form;
}

} // namespace vorn
